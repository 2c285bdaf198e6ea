/*
 * Writes and reads the low-level pieces of the format over bytes in memory, with multi-byte
 * integers lowest byte first. The writing half appends to one growing vector, so records land in
 * call order and the caller has to choose an order that a reader accepts. The reading half moves
 * one cursor forward over bytes it does not own, and checks the space left before it touches them.
 * Tag bytes are tested before they are cast to an enum, so code that switches on the result meets
 * only defined values. The name tables supply the wording of error messages.
 */
#include "core/nrbf.h"

#include <cstring>

namespace vemra::nrbf {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a new record type without a name.
std::string_view RecordTypeName(RecordType t) {
    switch (t) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an unchecked byte.
    return "?";
}

std::string_view PrimitiveTypeName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "?";
}

// The codes run from 1 to 18 with a hole at 4, so 0, 4 and 19 are refused. Null (17) and String
// (18) pass here; SkipPrimitive is what turns them away. Keep this in step with the enum.
bool IsValidPrimitiveType(uint8_t t) {
    return t >= 1 && t <= 18 && t != 4;
}

// --- Writer ---

void Writer::I32(int32_t v) {
    // Going through unsigned makes the shifts simple for negative values too: 1 becomes 01 00 00
    // 00 and -1 becomes FF FF FF FF.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
}

void Writer::String(std::string_view s) {
    // The limit is the largest signed 32-bit length, which Reader::String enforces from its side
    // as well.
    if (s.size() > 0x7FFFFFFFu) throw NrbfError("string too long");
    auto n = static_cast<uint32_t>(s.size());
    // The test comes last so that an empty string still writes its one length byte, 00. A length
    // of 200 gives C8 01: the low seven bits (72) with the continue bit set, then the remaining 1.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        U8(n ? static_cast<uint8_t>(b | 0x80) : b);
    } while (n);
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void Writer::SerializationHeader(int32_t root_id, int32_t header_id, int32_t major, int32_t minor) {
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    I32(root_id);
    I32(header_id);
    I32(major);
    I32(minor);
}

void Writer::BinaryLibrary(int32_t library_id, std::string_view name) {
    U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
    I32(library_id);
    String(name);
}

void Writer::ClassWithMembersAndTypes(int32_t object_id, std::string_view name,
                                      std::span<const MemberInfo> members, int32_t library_id) {
    // The member data goes out in columns, not member by member: all names, then all binary types,
    // then all primitive types. An Int32 member followed by a Boolean array gives the two names,
    // then 00 07, then 08 01.
    U8(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    I32(object_id);
    String(name);
    I32(static_cast<int32_t>(members.size()));
    for (const MemberInfo& m : members) String(m.name);
    for (const MemberInfo& m : members) U8(static_cast<uint8_t>(m.binary_type));
    // Other binary types need different extra data at this point, or none, so they throw. The part
    // of the record already appended stays in the buffer, which is then of no use as a stream.
    for (const MemberInfo& m : members) {
        if (m.binary_type == BinaryType::Primitive || m.binary_type == BinaryType::PrimitiveArray)
            U8(static_cast<uint8_t>(m.primitive_type));
        else
            throw NrbfError("member " + std::string(m.name) + " is not primitive");
    }
    I32(library_id);
}

void Writer::MemberReference(int32_t id_ref) {
    U8(static_cast<uint8_t>(RecordType::MemberReference));
    I32(id_ref);
}

// The element type is written once, after the length, and the elements follow without tags. Three
// values take 1 + 4 + 4 + 1 + 12 = 22 bytes.
void Writer::ArraySinglePrimitive(int32_t object_id, std::span<const int32_t> values) {
    U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    I32(object_id);
    I32(static_cast<int32_t>(values.size()));
    U8(static_cast<uint8_t>(PrimitiveType::Int32));
    for (int32_t v : values) I32(v);
}

void Writer::ArraySinglePrimitive(int32_t object_id, std::span<const bool> values) {
    U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    I32(object_id);
    I32(static_cast<int32_t>(values.size()));
    U8(static_cast<uint8_t>(PrimitiveType::Boolean));
    for (bool v : values) Bool(v);
}

// --- Reader ---

void Reader::Need(std::size_t n) const {
    // Comparing with what is left, rather than adding n to the position, cannot wrap around for a
    // huge n. The cursor never passes the end, so remaining() does not wrap either.
    if (n > remaining())
        throw NrbfError("stream cut at offset " + std::to_string(pos_) + ": " + std::to_string(n) +
                        " more bytes needed, " + std::to_string(remaining()) + " left");
}

uint8_t Reader::U8() {
    Need(1);
    return data_[pos_++];
}

int16_t Reader::I16() {
    Need(2);
    // The two bytes are joined as unsigned and only then reinterpreted: FE FF gives 0xFFFE, which
    // is -2.
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(v);
}

int32_t Reader::I32() {
    Need(4);
    uint32_t v = 0;
    // Starts at the highest byte so that each shift makes room for the next lower one. The
    // accumulator is unsigned, so a set top bit is no overflow.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
    pos_ += 4;
    return static_cast<int32_t>(v);
}

int64_t Reader::I64() {
    Need(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
    pos_ += 8;
    return static_cast<int64_t>(v);
}

bool Reader::Bool() {
    // Kept before the read moves the cursor, so that the message names the offending byte and not
    // the one after it. The tag readers below do the same.
    std::size_t at = pos_;
    uint8_t b = U8();
    if (b > 1)
        throw NrbfError("invalid Boolean byte " + std::to_string(b) + " at offset " +
                        std::to_string(at));
    return b == 1;
}

std::string Reader::String() {
    std::size_t at = pos_;
    uint32_t len = 0;
    for (int i = 0;; ++i) {
        uint8_t b = U8();
        // The fifth group starts at bit 28, so only its low three bits fit a 31-bit length. The
        // mask also covers the continue bit, which means the loop cannot go past five bytes.
        if (i == 4 && (b & 0xF8) != 0)
            throw NrbfError("invalid string length at offset " + std::to_string(at));
        // Groups arrive lowest first: C8 01 gives 72 + (1 << 7) = 200.
        len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    // Must come before the string is built; a length larger than the rest of the stream then
    // throws without allocating for it.
    Need(len);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), len);
    pos_ += len;
    return s;
}

RecordType Reader::Record() {
    std::size_t at = pos_;
    uint8_t b = U8();
    // The record codes have a gap from 18 to 20, so an upper bound alone would let undefined
    // values through.
    if (b > 22 || (b >= 18 && b <= 20))
        throw NrbfError("unknown record type " + std::to_string(b) + " at offset " +
                        std::to_string(at));
    return static_cast<RecordType>(b);
}

StreamHeader Reader::Header() {
    StreamHeader h{};
    // The reads must stay in this order, the one in which Writer::SerializationHeader writes the
    // values.
    h.root_id = I32();
    h.header_id = I32();
    h.major_version = I32();
    h.minor_version = I32();
    return h;
}

BinaryType Reader::ReadBinaryType() {
    std::size_t at = pos_;
    uint8_t b = U8();
    if (b > 7)
        throw NrbfError("unknown binary type " + std::to_string(b) + " at offset " +
                        std::to_string(at));
    return static_cast<BinaryType>(b);
}

PrimitiveType Reader::ReadPrimitiveType() {
    std::size_t at = pos_;
    uint8_t b = U8();
    if (!IsValidPrimitiveType(b))
        throw NrbfError("unknown primitive type " + std::to_string(b) + " at offset " +
                        std::to_string(at));
    return static_cast<PrimitiveType>(b);
}

BinaryArrayType Reader::ReadBinaryArrayType() {
    std::size_t at = pos_;
    uint8_t b = U8();
    if (b > 5)
        throw NrbfError("unknown binary array type " + std::to_string(b) + " at offset " +
                        std::to_string(at));
    return static_cast<BinaryArrayType>(b);
}

void Reader::SkipPrimitive(PrimitiveType t) {
    auto skip = [this](std::size_t n) {
        Need(n);
        pos_ += n;
    };
    switch (t) {
        case PrimitiveType::Boolean:
            // Goes through Bool() so that a byte other than 0 or 1 throws even when the value is
            // not wanted.
            Bool();
            return;
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            skip(1);
            return;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            skip(2);
            return;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            skip(4);
            return;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            skip(8);
            return;
        case PrimitiveType::Decimal:
            // A Decimal is stored as length-prefixed text; reading it and dropping the result
            // moves the cursor past it.
            String();
            return;
        case PrimitiveType::Char: {
            // One UTF-8 encoded character.
            uint8_t lead = U8();
            // The high bits of the first byte tell how many bytes follow. For E2, the top four
            // bits are 14, so two more are skipped. A byte that cannot start a character, such as
            // 80, gets the marker 99.
            std::size_t extra = lead < 0x80         ? 0
                                : (lead >> 5) == 6  ? 1
                                : (lead >> 4) == 14 ? 2
                                : (lead >> 3) == 30 ? 3
                                                    : 99;
            // U8 has already stepped over the first byte, hence the minus one.
            if (extra == 99)
                throw NrbfError("invalid UTF-8 Char at offset " + std::to_string(pos_ - 1));
            skip(extra);
            return;
        }
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
    }
    throw NrbfError("primitive type " + std::string(PrimitiveTypeName(t)) +
                    " has no untyped value");
}

}  // namespace vemra::nrbf

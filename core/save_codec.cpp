/*
 * Turns a UserStatus into base64 text around a binary object stream, and back. The encoder writes
 * one fixed layout: header, library, class record, then the arrays in field order. The decoder is
 * looser about order: it goes record by record, stores scalars at once, sets array references and
 * array contents aside, and joins the two at the message end. The field table drives both
 * directions, so changing it changes which streams are accepted. Decoding errors travel as
 * exceptions inside the decoder and leave the public functions as an error text.
 */
#include "core/save_codec.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/base64.h"
#include "core/nrbf.h"

namespace vemra {

namespace {

using nrbf::BinaryType;
using nrbf::NrbfError;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// The ids the encoder hands out. The decoder does not expect these numbers; it takes the ids a
// stream declares and checks that they agree with each other.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstArrayId = 3;
constexpr std::string_view kClassName = "UserStatus";

// Anything that is not Int32 counts as Boolean here and in the readers and writers below, so a
// third field type would need a change in each of them.
PrimitiveType PrimitiveOf(const UserStatus::Field& f) {
    return f.type == UserStatus::FieldType::Int32 ? PrimitiveType::Int32 : PrimitiveType::Boolean;
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// The longest array that any field can hold. ReadArrayValues uses it to decide whether an array's
// contents are worth storing.
std::size_t MaxFieldLength() {
    std::size_t n = 0;
    for (const auto& f : UserStatus::Fields()) n = std::max(n, f.length);
    return n;
}

// Bytes of one element of a primitive array, for the types of fixed width; 0 for
// the others (Char, Decimal, String, Null), which an array cannot be skipped over.
std::size_t ElementBytes(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

// One array object of the stream, held until the root's references are resolved.
// Only arrays a member could take keep their values; any other is read past, and
// a reference to it is an error.
struct ArrayObject {
    PrimitiveType type;
    // Kept apart from the vectors because an array that was read past has a length but no stored
    // values; Finish needs the real length for its checks.
    std::size_t length = 0;
    // At most one of the two vectors is filled, depending on the type.
    std::vector<int32_t> ints;
    std::vector<bool> bools;
};

class StatusDecoder {
public:
    // An instance decodes one stream only, since the cursor, the ids seen and the partial status
    // carry over. The bytes are not copied and must outlive it.
    explicit StatusDecoder(std::span<const uint8_t> bytes) : r_(bytes) {}

    UserStatus Decode() {
        if (r_.AtEnd()) throw NrbfError("empty stream");
        if (r_.Record() != RecordType::SerializedStreamHeader)
            throw NrbfError("stream does not begin with a serialization header");
        nrbf::StreamHeader header = r_.Header();
        // The encoder writes 1 and 0 here; any other pair is refused before a record is
        // interpreted.
        if (header.major_version != 1 || header.minor_version != 0)
            throw NrbfError("unsupported format version " + std::to_string(header.major_version) +
                            "." + std::to_string(header.minor_version));
        // Leaves by the return at the message end or by an exception. Each pass consumes at least
        // the tag byte, so a stream without an end record runs out and throws.
        for (;;) {
            std::size_t at = r_.offset();
            RecordType rt = r_.Record();
            switch (rt) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembers:
                    ReadRoot(rt);
                    break;
                case RecordType::ArraySinglePrimitive:
                    ReadArraySinglePrimitive();
                    break;
                case RecordType::BinaryArray:
                    ReadBinaryArray();
                    break;
                case RecordType::MessageEnd:
                    // The message end is the first point at which the root and all arrays have
                    // been seen, so the checks that span records wait until here.
                    return Finish(header);
                default:
                    throw NrbfError(std::string(nrbf::RecordTypeName(rt)) + " record at offset " +
                                    std::to_string(at) + " does not belong in a UserStatus stream");
            }
        }
    }

private:
    void ClaimId(int32_t id) {
        // The root object and the arrays share one set of ids. insert reports false for an id
        // already present, including that of an array nobody refers to.
        if (!object_ids_.insert(id).second)
            throw NrbfError("object id " + std::to_string(id) + " used twice");
    }

    void ReadLibrary() {
        int32_t id = r_.I32();
        // Has to be read even though the text is dropped, or the cursor would stop in the middle
        // of the record.
        r_.String();  // the name is the writer's choice
        if (!library_ids_.insert(id).second)
            throw NrbfError("library id " + std::to_string(id) + " used twice");
    }

    void CheckLibrary(int32_t id) {
        // Only libraries read so far are known, so the library record has to come before the class
        // record that names it.
        if (!library_ids_.count(id))
            throw NrbfError("class record names unknown library id " + std::to_string(id));
    }

    void ReadRoot(RecordType rt) {
        if (have_root_) throw NrbfError("more than one class record");
        have_root_ = true;
        // The four class records differ in two ways. The typed ones declare the member types up
        // front and store bare scalars, while the others tag each value. The non-system ones also
        // carry a library id.
        const bool typed = rt == RecordType::ClassWithMembersAndTypes ||
                           rt == RecordType::SystemClassWithMembersAndTypes;
        const bool has_library =
            rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers;

        root_id_ = r_.I32();
        ClaimId(root_id_);
        std::string name = r_.String();
        if (name != kClassName)
            throw NrbfError("root class is " + Quote(name) + ", not " + Quote(kClassName));
        int32_t count = r_.I32();
        auto fields = UserStatus::Fields();
        // An exact count, together with the refusal of unknown and repeated names below, means
        // that each field appears once. No field can be left at its initial value.
        if (count != static_cast<int32_t>(fields.size()))
            throw NrbfError("UserStatus record has " + std::to_string(count) + " members, not " +
                            std::to_string(fields.size()));

        // Stream order of the members may differ from ours: match them by name.
        std::vector<const UserStatus::Field*> order;
        order.reserve(fields.size());
        std::array<bool, UserStatus::kFieldCount> seen{};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string member = r_.String();
            // Usually in our order; otherwise look the name up.
            const UserStatus::Field* f =
                fields[i].name == member ? &fields[i] : UserStatus::FindField(member);
            if (!f) throw NrbfError("unknown member " + Quote(member));
            // The subtraction gives an index only as long as FindField returns a pointer into the
            // same table as Fields().
            auto index = static_cast<std::size_t>(f - fields.data());
            if (seen[index]) throw NrbfError("member " + Quote(member) + " twice");
            seen[index] = true;
            order.push_back(f);
        }

        if (typed) {
            std::vector<BinaryType> kinds;
            kinds.reserve(order.size());
            // The kinds of all members come before the first primitive type, so they are collected
            // here and compared in the second loop.
            for (std::size_t i = 0; i < order.size(); ++i) kinds.push_back(r_.ReadBinaryType());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const UserStatus::Field& f = *order[i];
                BinaryType want = f.is_array ? BinaryType::PrimitiveArray : BinaryType::Primitive;
                if (kinds[i] != want)
                    throw NrbfError("member " + Quote(f.name) + " is not declared as " +
                                    (f.is_array ? "a primitive array" : "a primitive"));
                // Read only after the kind has been confirmed: for other kinds the stream holds
                // something else at this place.
                PrimitiveType pt = r_.ReadPrimitiveType();
                if (pt != PrimitiveOf(f))
                    throw NrbfError("member " + Quote(f.name) + " is declared " +
                                    std::string(nrbf::PrimitiveTypeName(pt)) + ", not " +
                                    std::string(nrbf::PrimitiveTypeName(PrimitiveOf(f))));
            }
        }
        // The id sits between the member declarations and the values. Skipping it would shift the
        // reading of each value by four bytes.
        if (has_library) CheckLibrary(r_.I32());

        for (const UserStatus::Field* f : order) {
            if (f->is_array) {
                // The array may come later in the stream, so only the field and the wanted id are
                // noted for now.
                references_.push_back({f, ReadReference(*f)});
            } else if (typed) {
                // The declared type was checked above, and the value follows without a tag.
                ReadScalar(*f);
            } else {
                // Without declarations each scalar is a small record of its own. An Int32 of 5
                // reads 08 08 05 00 00 00: record tag, primitive type, value.
                RecordType vt = r_.Record();
                if (vt != RecordType::MemberPrimitiveTyped)
                    throw NrbfError("member " + Quote(f->name) + " holds a " +
                                    std::string(nrbf::RecordTypeName(vt)) + " record, not a value");
                PrimitiveType pt = r_.ReadPrimitiveType();
                if (pt != PrimitiveOf(*f))
                    throw NrbfError("member " + Quote(f->name) + " holds " +
                                    std::string(nrbf::PrimitiveTypeName(pt)) + ", not " +
                                    std::string(nrbf::PrimitiveTypeName(PrimitiveOf(*f))));
                ReadScalar(*f);
            }
        }
    }

    void ReadScalar(const UserStatus::Field& f) {
        // A scalar is handled as a view with one element, so scalars and arrays go through the
        // same accessors.
        if (f.type == UserStatus::FieldType::Int32)
            f.Ints(status_)[0] = r_.I32();
        else
            f.Bools(status_)[0] = r_.Bool();
    }

    int32_t ReadReference(const UserStatus::Field& f) {
        RecordType vt = r_.Record();
        // Tested apart from the other record types so that a null array gets its own message;
        // arrays are never optional.
        if (vt == RecordType::ObjectNull) throw NrbfError("member " + Quote(f.name) + " is null");
        if (vt != RecordType::MemberReference)
            throw NrbfError("member " + Quote(f.name) + " holds a " +
                            std::string(nrbf::RecordTypeName(vt)) + " record, not a reference");
        int32_t id = r_.I32();
        if (id <= 0)
            throw NrbfError("member " + Quote(f.name) + " refers to object id " + std::to_string(id) +
                            "; a reference names a positive id");
        return id;
    }

    // Common tail of both array kinds: checks before anything is allocated. An
    // array no member can take (another type, another length) is only read past:
    // the format allows records nobody references.
    void ReadArrayValues(int32_t id, int32_t length, PrimitiveType type) {
        // Claimed before the contents are judged, so that a repeated id throws even if the array
        // would only be read past.
        ClaimId(id);
        if (length < 0)
            throw NrbfError("array " + std::to_string(id) + " has length " + std::to_string(length));
        // The sign has been checked by now; a length of -1 would otherwise turn into an enormous
        // count.
        auto n = static_cast<std::size_t>(length);
        const std::size_t width = ElementBytes(type);
        if (width == 0)
            throw NrbfError("array " + std::to_string(id) + " holds " +
                            std::string(nrbf::PrimitiveTypeName(type)) +
                            "; a UserStatus has only Int32 and Boolean arrays");
        // A claimed length of 1,000,000 Int32 values asks for 4,000,000 bytes here, so a short
        // stream throws before reserve is reached.
        r_.Need(n * width);
        ArrayObject a{type, n, {}, {}};
        // Length is only capped here. An array that is too short for its field is still stored,
        // and is refused in Finish if a member refers to it.
        const bool usable = (type == PrimitiveType::Int32 || type == PrimitiveType::Boolean) &&
                            n <= MaxFieldLength();
        if (!usable) {
            // Moves the cursor over the contents without interpreting them, so Boolean bytes in a
            // skipped array are not checked for 0 or 1.
            for (std::size_t i = 0; i < n * width; ++i) r_.U8();
        } else if (type == PrimitiveType::Int32) {
            a.ints.reserve(n);
            for (std::size_t i = 0; i < n; ++i) a.ints.push_back(r_.I32());
        } else {
            a.bools.reserve(n);
            for (std::size_t i = 0; i < n; ++i) a.bools.push_back(r_.Bool());
        }
        // The id is new, because ClaimId has already refused duplicates, so emplace does insert.
        arrays_.emplace(id, std::move(a));
    }

    void ReadArraySinglePrimitive() {
        int32_t id = r_.I32();
        int32_t length = r_.I32();
        PrimitiveType type = r_.ReadPrimitiveType();
        ReadArrayValues(id, length, type);
    }

    void ReadBinaryArray() {
        int32_t id = r_.I32();
        nrbf::BinaryArrayType kind = r_.ReadBinaryArrayType();
        int32_t rank = r_.I32();
        const bool single =
            kind == nrbf::BinaryArrayType::Single || kind == nrbf::BinaryArrayType::SingleOffset;
        // With a rank of 1 there is exactly one length to read next; more dimensions would bring
        // more lengths and shift what follows.
        if (!single || rank != 1)
            throw NrbfError("array " + std::to_string(id) + " is not a single-dimensional array");
        int32_t length = r_.I32();
        // The start index is in the stream only for the offset kind. The && keeps it from being
        // read for a plain array, where those bytes are already the element type.
        if (kind == nrbf::BinaryArrayType::SingleOffset && r_.I32() != 0)
            throw NrbfError("array " + std::to_string(id) + " does not start at index 0");
        // The primitive type byte that follows exists in this form only for an array of
        // primitives, so the kind is settled first.
        if (r_.ReadBinaryType() != BinaryType::Primitive)
            throw NrbfError("array " + std::to_string(id) + " does not hold primitives");
        PrimitiveType type = r_.ReadPrimitiveType();
        ReadArrayValues(id, length, type);
    }

    UserStatus Finish(const nrbf::StreamHeader& header) {
        // The end record must be the last byte, so data appended to an otherwise valid stream
        // makes it fail.
        if (!r_.AtEnd())
            throw NrbfError(std::to_string(r_.remaining()) + " bytes after the message end");
        if (!have_root_) throw NrbfError("stream holds no UserStatus object");
        // The header comes before the class record, so its root id could not be compared earlier.
        if (header.root_id != root_id_)
            throw NrbfError("header names root object " + std::to_string(header.root_id) +
                            ", the UserStatus object is " + std::to_string(root_id_));
        // Resolving by id lets arrays stand before or after the root. Two members may name the
        // same array, and each then gets its own copy of the values.
        for (const auto& [field, id] : references_) {
            auto it = arrays_.find(id);
            if (it == arrays_.end())
                throw NrbfError("member " + Quote(field->name) + " refers to missing object " +
                                std::to_string(id));
            ArrayObject& a = it->second;
            if (a.type != PrimitiveOf(*field))
                throw NrbfError("member " + Quote(field->name) + " refers to a " +
                                std::string(nrbf::PrimitiveTypeName(a.type)) + " array");
            std::size_t len = a.length;
            // Once type and length both match the field, the array was within the cap and its
            // values were stored. The copies below therefore fill the field exactly and cannot run
            // past it.
            if (len != field->length)
                throw NrbfError("member " + Quote(field->name) + " has " + std::to_string(len) +
                                " elements, not " + std::to_string(field->length));
            if (a.type == PrimitiveType::Int32)
                std::copy(a.ints.begin(), a.ints.end(), field->Ints(status_).begin());
            else
                std::copy(a.bools.begin(), a.bools.end(), field->Bools(status_).begin());
        }
        return status_;
    }

    nrbf::Reader r_;
    // Built up in place while records are read, and handed out only when Finish has passed all its
    // checks.
    UserStatus status_{UserStatus::NoDraw{}};
    // Object ids and library ids are tracked separately, so an object and a library may carry the
    // same number.
    std::set<int32_t> object_ids_;
    std::set<int32_t> library_ids_;
    bool have_root_ = false;
    int32_t root_id_ = 0;
    std::vector<std::pair<const UserStatus::Field*, int32_t>> references_;
    std::map<int32_t, ArrayObject> arrays_;
};

}  // namespace

std::vector<uint8_t> EncodeSaveStream(const UserStatus& status) {
    auto fields = UserStatus::Fields();
    std::vector<nrbf::MemberInfo> members;
    members.reserve(fields.size());
    for (const auto& f : fields)
        members.push_back({f.name, f.is_array ? BinaryType::PrimitiveArray : BinaryType::Primitive,
                           PrimitiveOf(f)});

    nrbf::Writer w;
    // Only spares regrowth of the buffer; a longer stream still fits.
    w.Reserve(2048);
    // The first id has to be that of the class record below, since the decoder compares the two.
    w.SerializationHeader(kRootId, -1, 1, 0);
    w.BinaryLibrary(kLibraryId, kSaveLibraryName);
    w.ClassWithMembersAndTypes(kRootId, kClassName, members, kLibraryId);
    // References are numbered 3, 4, 5 and so on in field order, before the arrays they name exist
    // in the stream.
    int32_t next_id = kFirstArrayId;
    for (const auto& f : fields) {
        if (f.is_array) {
            w.MemberReference(next_id++);
        } else if (f.type == UserStatus::FieldType::Int32) {
            w.I32(f.Ints(status)[0]);
        } else {
            w.Bool(f.Bools(status)[0]);
        }
    }
    // Starts again at the same number, and the loop must pick the same fields in the same order.
    // The first array field was given reference 3 and its values are now written as array 3; any
    // difference between the loops would tie fields to the wrong arrays.
    next_id = kFirstArrayId;
    for (const auto& f : fields) {
        if (!f.is_array) continue;
        if (f.type == UserStatus::FieldType::Int32)
            w.ArraySinglePrimitive(next_id++, f.Ints(status));
        else
            w.ArraySinglePrimitive(next_id++, f.Bools(status));
    }
    w.MessageEnd();
    return w.Take();
}

std::string EncodeSaveText(const UserStatus& status) {
    return Base64Encode(EncodeSaveStream(status));
}

SaveDecodeResult DecodeSaveStream(std::span<const uint8_t> bytes) {
    // Base64 turns four characters into three bytes, so this is the text limit in bytes: each
    // 4,000 characters allowed there permit 3,000 bytes here. It also covers callers that pass a
    // stream directly.
    if (bytes.size() > kMaxSaveTextBytes / 4 * 3)
        return {std::nullopt, "save stream of " + std::to_string(bytes.size()) +
                                  " bytes is longer than any save"};
    // Catches std::exception and not just NrbfError, so a failed allocation is also returned as an
    // error text. No partly filled status gets out.
    try {
        return {StatusDecoder(bytes).Decode(), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

SaveDecodeResult DecodeSaveText(std::string_view text) {
    if (text.empty()) return {std::nullopt, "empty save text"};
    // Far beyond any real save (a few kilobytes): not worth decoding.
    if (text.size() > kMaxSaveTextBytes)
        return {std::nullopt, "save text of " + std::to_string(text.size()) +
                                  " characters is longer than any save"};
    std::vector<uint8_t> bytes;
    std::string error;
    // The base64 error is passed on unchanged, and the stream decoder runs only on text that
    // decoded completely.
    if (!Base64Decode(text, bytes, error)) return {std::nullopt, error};
    return DecodeSaveStream(bytes);
}

}  // namespace vemra

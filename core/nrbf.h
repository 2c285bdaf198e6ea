#pragma once
// Building blocks of the published binary object-graph format (MS-NRBF): the
// enumerations, a byte writer with one method per record we emit, and a bounded
// reader that throws NrbfError instead of reading past its input.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemra::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

std::string_view RecordTypeName(RecordType t);
std::string_view PrimitiveTypeName(PrimitiveType t);
bool IsValidPrimitiveType(uint8_t t);

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MemberInfo {
    std::string_view name;
    BinaryType binary_type;
    PrimitiveType primitive_type;  // for Primitive and PrimitiveArray members
};

class Writer {
public:
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    void Reserve(std::size_t n) { bytes_.reserve(n); }

    void U8(uint8_t v) { bytes_.push_back(v); }
    void I32(int32_t v);
    void Bool(bool v) { U8(v ? 1 : 0); }
    // LengthPrefixedString: 7-bit length groups, then the UTF-8 bytes.
    void String(std::string_view s);

    void SerializationHeader(int32_t root_id, int32_t header_id, int32_t major, int32_t minor);
    void BinaryLibrary(int32_t library_id, std::string_view name);
    // The record only; the member values follow it.
    void ClassWithMembersAndTypes(int32_t object_id, std::string_view name,
                                  std::span<const MemberInfo> members, int32_t library_id);
    void MemberReference(int32_t id_ref);
    void ArraySinglePrimitive(int32_t object_id, std::span<const int32_t> values);
    void ArraySinglePrimitive(int32_t object_id, std::span<const bool> values);
    void MessageEnd() { U8(static_cast<uint8_t>(RecordType::MessageEnd)); }

private:
    std::vector<uint8_t> bytes_;
};

struct StreamHeader {
    int32_t root_id;
    int32_t header_id;
    int32_t major_version;
    int32_t minor_version;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }
    // Throws unless n more bytes are there.
    void Need(std::size_t n) const;

    uint8_t U8();
    int16_t I16();
    int32_t I32();
    int64_t I64();
    // Only 0 and 1 are booleans; anything else is a damaged stream.
    bool Bool();
    std::string String();
    // A record kind the format defines; anything else throws.
    RecordType Record();
    StreamHeader Header();
    BinaryType ReadBinaryType();
    PrimitiveType ReadPrimitiveType();
    BinaryArrayType ReadBinaryArrayType();
    // Skips one untyped primitive value of the given type.
    void SkipPrimitive(PrimitiveType t);

private:
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace vemra::nrbf

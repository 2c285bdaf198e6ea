/*
 * Turns a UserStatus into an editable description of a save stream and then into bytes. FromStatus
 * fills a TStream with members and arrays, a test changes fields of it, and Build writes the
 * records in order through ByteSink. Build does not compare ids, counts or types with each other,
 * so a contradiction put into the description reaches the decoder unchanged.
 */
#pragma once
// Builds save streams record by record from a plain description, so tests can
// write the variants and damages that our encoder never produces.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save_codec.h"
#include "core/user_status.h"

namespace vemra::test {

using Bytes = std::vector<uint8_t>;

struct ByteSink {
    Bytes b;
    void U8(uint8_t v) { b.push_back(v); }
    void I32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    // A length of 300 is written as AC 02: the low seven bits with the high bit set, then the
    // rest. An empty string still gets one zero byte.
    void Lps(const std::string& s) {  // 7-bit length groups, then the bytes
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t low = n & 0x7F;
            n >>= 7;
            U8(n ? static_cast<uint8_t>(low | 0x80) : low);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
    }
};

constexpr uint8_t kPrimitive = 0, kPrimitiveArray = 7;
constexpr uint8_t kBool = 1, kInt32 = 8, kInt64 = 9;
// Lies outside the int32_t range, so no object id can be mistaken for it.
constexpr int64_t kNullRef = INT64_MIN;  // a null record in place of a reference

struct TMember {
    std::string name;
    uint8_t binary_type;
    uint8_t prim_type;
    // Wider than the stored types and not checked, so a Boolean can be given the value 2.
    int64_t value;  // the value, or the referenced id for an array
};

struct TArray {
    uint8_t record = 15;  // 15 ArraySinglePrimitive, 7 BinaryArray (single)
    int32_t id;
    uint8_t prim_type;
    std::vector<int64_t> values;
};

struct TStream {
    int32_t header_root_id = 1, header_id = -1, major = 1, minor = 0;
    std::vector<std::pair<int32_t, std::string>> libraries{{2, std::string(kSaveLibraryName)}};
    uint8_t class_record = 5;  // 5 typed with library, 4 typed system, 3 untyped, 2 untyped system
    int32_t object_id = 1;
    std::string class_name = "UserStatus";
    // Set only to make the written count disagree with the list.
    std::optional<int32_t> member_count;  // default: members.size()
    int32_t library_ref = 2;
    std::vector<TMember> members;
    std::vector<TArray> arrays;
    bool arrays_first = false;
    Bytes trailing;

    // Throws on an unknown name, so a misspelt one cannot leave the stream unchanged unnoticed.
    // The reference is valid until members is resized.
    TMember& Member(const std::string& name) {
        for (auto& m : members)
            if (m.name == name) return m;
        throw std::logic_error("no member " + name);
    }
    TArray& Array(int32_t id) {
        for (auto& a : arrays)
            if (a.id == id) return a;
        throw std::logic_error("no array");
    }
};

inline TStream FromStatus(const UserStatus& s) {
    TStream t;
    // The defaults use 1 for the root and 2 for the library.
    int32_t next_id = 3;
    for (const auto& f : UserStatus::Fields()) {
        uint8_t prim = f.type == UserStatus::FieldType::Int32 ? kInt32 : kBool;
        std::vector<int64_t> values;
        for (std::size_t i = 0; i < f.length; ++i)
            values.push_back(prim == kInt32 ? int64_t{f.Ints(s)[i]} : int64_t{f.Bools(s)[i]});
        if (f.is_array) {
            t.members.push_back({std::string(f.name), kPrimitiveArray, prim, next_id});
            t.arrays.push_back({15, next_id, prim, values});
            ++next_id;
        } else {
            t.members.push_back({std::string(f.name), kPrimitive, prim, values[0]});
        }
    }
    return t;
}

inline void PutValue(ByteSink& o, uint8_t prim, int64_t v) {
    // Writes the low byte as it is and does not reduce it to 0 or 1, which lets invalid Boolean
    // bytes through.
    if (prim == kBool || prim == 2)
        o.U8(static_cast<uint8_t>(v));
    else if (prim == kInt64) {
        o.I32(static_cast<int32_t>(v));
        o.I32(static_cast<int32_t>(v >> 32));
    } else
        o.I32(static_cast<int32_t>(v));
}

inline void PutArrays(ByteSink& o, const TStream& t) {
    for (const auto& a : t.arrays) {
        o.U8(a.record);
        o.I32(a.id);
        if (a.record == 7) {
            o.U8(0);  // Single
            // One dimension, followed by its length. Here the length precedes the element type
            // codes.
            o.I32(1);
            o.I32(static_cast<int32_t>(a.values.size()));
            o.U8(kPrimitive);
            o.U8(a.prim_type);
        } else {
            o.I32(static_cast<int32_t>(a.values.size()));
            o.U8(a.prim_type);
        }
        for (int64_t v : a.values) PutValue(o, a.prim_type, v);
    }
}

inline Bytes Build(const TStream& t) {
    ByteSink o;
    o.U8(0);
    o.I32(t.header_root_id);
    o.I32(t.header_id);
    o.I32(t.major);
    o.I32(t.minor);
    for (const auto& [id, name] : t.libraries) {
        o.U8(12);
        o.I32(id);
        o.Lps(name);
    }
    if (t.arrays_first) PutArrays(o, t);
    const bool typed = t.class_record == 5 || t.class_record == 4;
    o.U8(t.class_record);
    o.I32(t.object_id);
    o.Lps(t.class_name);
    o.I32(t.member_count.value_or(static_cast<int32_t>(t.members.size())));
    for (const auto& m : t.members) o.Lps(m.name);
    if (typed) {
        for (const auto& m : t.members) o.U8(m.binary_type);
        // Primitive members and primitive arrays both have a type code as additional info, so each
        // member gets exactly one byte.
        for (const auto& m : t.members) o.U8(m.prim_type);
    }
    if (t.class_record == 5 || t.class_record == 3) o.I32(t.library_ref);
    for (const auto& m : t.members) {
        // The declared type decides the form. An array member redeclared as a scalar is written
        // inline, with its reference id as the value.
        if (m.binary_type == kPrimitiveArray) {
            if (m.value == kNullRef) {
                o.U8(10);
            } else {
                o.U8(9);
                o.I32(static_cast<int32_t>(m.value));
            }
        } else {
            // Without type tables a scalar has to bring its own type: record 8, then the type
            // code, then the value.
            if (!typed) {
                o.U8(8);
                o.U8(m.prim_type);
            }
            PutValue(o, m.prim_type, m.value);
        }
    }
    if (!t.arrays_first) PutArrays(o, t);
    o.U8(11);
    o.b.insert(o.b.end(), t.trailing.begin(), t.trailing.end());
    return o.b;
}

}  // namespace vemra::test

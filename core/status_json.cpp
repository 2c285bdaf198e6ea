/*
 * Converts records to and from JSON by walking the field table of UserStatus, so one pair of
 * element routines serves both kinds of field, a scalar being element 0. Parsing writes into a
 * scratch record, which is assigned to the caller's only after every check has passed. Errors
 * travel upward as strings, empty for success, and gain the field name and index on the way.
 */
#include "core/status_json.h"

#include <cstdint>
#include <limits>

namespace vemra {

namespace {

using Field = UserStatus::Field;

Json ElementToJson(const Field& f, const UserStatus& s, std::size_t i) {
    if (f.type == UserStatus::FieldType::Int32) return f.Ints(s)[i];
    // The cast fixes the JSON type as boolean, which StatusFromJson insists on; a number here
    // would not read back.
    return static_cast<bool>(f.Bools(s)[i]);
}

Json FieldToJson(const Field& f, const UserStatus& s) {
    if (!f.is_array) return ElementToJson(f, s, 0);
    Json a = Json::array();
    for (std::size_t i = 0; i < f.length; ++i) a.push_back(ElementToJson(f, s, i));
    return a;
}

std::string PluralTypeName(const Field& f) {
    return f.type == UserStatus::FieldType::Int32 ? "integers" : "booleans";
}

// One element from JSON; "" or what was wrong.
std::string ElementFromJson(const Field& f, const Json& v, bool lenient_bools, UserStatus& s,
                            std::size_t i) {
    if (f.type == UserStatus::FieldType::Int32) {
        // True for signed and unsigned integers but not for floating-point numbers, so 3.0 is
        // refused.
        if (!v.is_number_integer()) return "expected an integer";
        // Large unsigned values are compared as uint64_t: read as int64_t, 18446744073709551615
        // would turn into -1 and pass the range test.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return "integer out of range";
        } else {
            auto n = v.get<int64_t>();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                return "integer out of range";
        }
        f.Ints(s)[i] = static_cast<int32_t>(v.get<int64_t>());
        return {};
    }
    if (v.is_boolean()) {
        f.Bools(s)[i] = v.get<bool>();
        return {};
    }
    // The integer test keeps out 0.0 and 1.0, which would compare equal to 0 and 1. Other
    // integers, such as 2, fall through to the error.
    if (lenient_bools && v.is_number_integer() && (v == 0 || v == 1)) {
        f.Bools(s)[i] = v == 1;
        return {};
    }
    return lenient_bools ? "expected a boolean (true/false or 1/0)" : "expected a boolean";
}

std::string FieldFromJson(const Field& f, const Json& v, bool lenient_bools, UserStatus& s) {
    std::string name(f.name);
    if (!f.is_array) {
        std::string e = ElementFromJson(f, v, lenient_bools, s, 0);
        return e.empty() ? e : "field " + name + ": " + e;
    }
    if (!v.is_array())
        return "field " + name + ": expected an array of " + std::to_string(f.length) + " " +
               PluralTypeName(f);
    // An exact match is needed before the loop: a shorter array would be indexed past its end, and
    // a longer one would lose elements unnoticed.
    if (v.size() != f.length)
        return "field " + name + ": expected " + std::to_string(f.length) + " elements, got " +
               std::to_string(v.size());
    // Stops at the first bad element with the earlier ones already written to s, so callers pass a
    // record they can throw away.
    for (std::size_t i = 0; i < f.length; ++i) {
        std::string e = ElementFromJson(f, v[i], lenient_bools, s, i);
        if (!e.empty()) return "field " + name + "[" + std::to_string(i) + "]: " + e;
    }
    return {};
}

// "" when index fits the field (scalars take no index).
std::string CheckIndex(const Field& f, std::optional<int> index) {
    // No index is valid for an array too: it then means the whole field.
    if (!index) return {};
    if (!f.is_array) return "field " + std::string(f.name) + " is not an array";
    // The sign is tested first, because the cast would make -1 a huge number. For length 4,
    // indexes 0 to 3 pass.
    if (*index < 0 || static_cast<std::size_t>(*index) >= f.length)
        return "index " + std::to_string(*index) + " out of range for " + std::string(f.name) +
               " (length " + std::to_string(f.length) + ")";
    return {};
}

}  // namespace

Json StatusToJson(const UserStatus& status) {
    Json j = Json::object();
    for (const Field& f : UserStatus::Fields()) j[std::string(f.name)] = FieldToJson(f, status);
    return j;
}

std::string StatusFromJson(const Json& json, UserStatus& out) {
    if (!json.is_object()) return "expected a JSON object with the record's fields";
    // The loop below sets every listed field or returns, so no starting value of such a field
    // reaches out.
    UserStatus s{UserStatus::NoDraw{}};
    for (const Field& f : UserStatus::Fields()) {
        auto it = json.find(std::string(f.name));
        if (it == json.end()) return "missing field " + std::string(f.name);
        std::string e = FieldFromJson(f, *it, false, s);
        if (!e.empty()) return e;
    }
    // All known fields are present by now, so this pass only looks for extra keys. A record with
    // both faults therefore reports the missing field.
    for (const auto& item : json.items())
        if (!UserStatus::FindField(item.key())) return "unknown field " + item.key();
    out = s;
    return {};
}

Json ProfileSummaryJson(const UserProfile& profile) {
    Json slots = Json::array();
    for (int i = 0; i < 2; ++i) {
        const auto& slot = profile.user_status_slot[static_cast<std::size_t>(i)];
        // InitialLoad puts a record in both slots even when the stored text does not decode, so
        // after it an unused slot shows a step count, not null.
        slots.push_back(slot ? Json(slot->step_count) : Json(nullptr));
    }
    return Json{{"is_disable_save", profile.is_disable_save},
                {"previous_stage_id", profile.previous_stage_id},
                {"quick_saves", profile.list_quick_status.size()},
                {"slots", slots}};
}

Json ConfigToJson(const UserConfig& config) {
    return Json{{"master_volume", config.master_volume},
                {"language_code", config.language_code},
                {"ending_achievement", config.ending_achievement},
                {"tips_mask_cleared", config.tips_mask_cleared},
                {"captions", config.captions},
                {"text_size", config.text_size}};
}

std::string SetStatusField(UserStatus& status, std::string_view name, std::optional<int> index,
                           const Json& value) {
    const Field* f = UserStatus::FindField(name);
    if (!f) return "unknown field " + std::string(name);
    if (std::string e = CheckIndex(*f, index); !e.empty()) return e;
    UserStatus copy = status;  // a rejected array write must not leave half of it
    std::string e;
    if (index) {
        e = ElementFromJson(*f, value, true, copy, static_cast<std::size_t>(*index));
        // ElementFromJson knows neither name nor index, so they are added here; FieldFromJson in
        // the other branch adds its own.
        if (!e.empty()) e = "field " + std::string(name) + "[" + std::to_string(*index) + "]: " + e;
    } else {
        e = FieldFromJson(*f, value, true, copy);
    }
    if (e.empty()) status = copy;
    return e;
}

std::string GetStatusField(const UserStatus& status, std::string_view name,
                           std::optional<int> index, Json& out) {
    const Field* f = UserStatus::FindField(name);
    if (!f) return "unknown field " + std::string(name);
    if (std::string e = CheckIndex(*f, index); !e.empty()) return e;
    // Assigned only after both checks, so out keeps its old value on an error.
    out = index ? ElementToJson(*f, status, static_cast<std::size_t>(*index))
                : FieldToJson(*f, status);
    return {};
}

}  // namespace vemra

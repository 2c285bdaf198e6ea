#pragma once
// The record, profile and settings as JSON, and field access by name, for the
// save tool and the headless runner. Field names are those of UserStatus::Fields().
#include <optional>
#include <string>
#include <string_view>

#include "core/user_config.h"
#include "core/user_profile.h"
#include "core/user_status.h"
#include "engine/json.h"

namespace vemra {

// Every member in declaration order; arrays as JSON arrays, booleans as true/false.
Json StatusToJson(const UserStatus& status);
// Reads a whole record: every member must be present with its JSON type (arrays
// of the exact length) and nothing else may be. Returns "" or the first error,
// naming the field; out is left unchanged on error.
std::string StatusFromJson(const Json& json, UserStatus& out);

// is_disable_save, previous_stage_id, quick_saves (length of the quick-save list)
// and slots (step counts of the two slot records, null while a slot is empty).
Json ProfileSummaryJson(const UserProfile& profile);
// Every settings field.
Json ConfigToJson(const UserConfig& config);

// Runner access. index selects an array element; without it an array reads as a
// whole and is written from a JSON array of its length. Booleans accept true/false
// and 1/0. Each returns "" or an error message (unknown field, bad index, wrong type).
std::string SetStatusField(UserStatus& status, std::string_view name, std::optional<int> index,
                           const Json& value);
std::string GetStatusField(const UserStatus& status, std::string_view name,
                           std::optional<int> index, Json& out);

}  // namespace vemra

#pragma once
// The save text: standard Base64 of the binary object-graph stream (MS-NRBF) of
// one UserStatus. These functions report errors instead of logging; the profile
// logs them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/user_status.h"

namespace vemra {

// The display name of the library that declares UserStatus, as written in the
// stream's library record. Readers ignore it.
inline constexpr std::string_view kSaveLibraryName =
    "vemra, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A save text longer than this is rejected before it is decoded; a real one is
// under 3 kB.
inline constexpr std::size_t kMaxSaveTextBytes = 1 << 20;

// Throws std::exception on failure (nothing in a record can make it fail today,
// but callers treat it as fallible).
std::vector<uint8_t> EncodeSaveStream(const UserStatus& status);
std::string EncodeSaveText(const UserStatus& status);

struct SaveDecodeResult {
    std::optional<UserStatus> status;  // set on success
    std::string error;                 // what was wrong, on failure
};

// Strict and bounded: accepts any valid stream of one UserStatus (any object and
// library ids, arrays in any order and as any array record that can hold them,
// typed or untyped class records) and nothing else. Never throws.
SaveDecodeResult DecodeSaveStream(std::span<const uint8_t> bytes);
SaveDecodeResult DecodeSaveText(std::string_view text);

}  // namespace vemra

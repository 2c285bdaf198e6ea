#pragma once
// The settings record: survives new games, stored apart from the game state.
#include <array>
#include <cstdint>

#include "core/config.h"

namespace vemra {

class UserConfig {
public:
    static constexpr int MAX_MASTER_VOLUME = 5;

    int32_t master_volume = MAX_MASTER_VOLUME;
    int32_t language_code = 10;
    std::array<bool, Config::NUMBER_OF_ENDING> ending_achievement{};  // by end type, E = 0
    std::array<bool, Config::NUM_OF_TIPS> tips_mask_cleared{};        // by stage id

    UserConfig() = default;
    // An ordinary copy copies everything. The menu's "what did the player change"
    // copy is SettingsCopy(): volume and language only, fresh all-false flags, so
    // it never carries ending or tip flags that the menu itself cannot change.
    UserConfig(const UserConfig&) = default;
    UserConfig& operator=(const UserConfig&) = default;
    static UserConfig SettingsCopy(const UserConfig& other);

    // True when volume and language agree; the flags are deliberately ignored
    // (the menu saves on close only when one of those two changed).
    bool Equals(const UserConfig& other) const {
        return master_volume == other.master_volume && language_code == other.language_code;
    }
};

}  // namespace vemra

#pragma once
// The settings record: survives new games, stored apart from the game state.
#include <array>
#include <cstdint>

#include "core/config.h"

namespace vemra {

class UserConfig {
public:
    static constexpr int MAX_MASTER_VOLUME = 5;
    // Text sizes: 0 normal, then larger steps up to the largest.
    static constexpr int TEXT_SIZE_COUNT = 3;

    int32_t master_volume = MAX_MASTER_VOLUME;
    int32_t language_code = 10;
    std::array<bool, Config::NUMBER_OF_ENDING> ending_achievement{};  // by end type, E = 0
    std::array<bool, Config::NUM_OF_TIPS> tips_mask_cleared{};        // by stage id
    bool captions = false;      // a line of words for sounds the screen does not show
    int32_t text_size = 0;      // 0 to TEXT_SIZE_COUNT - 1

    UserConfig() = default;
    // An ordinary copy copies everything. The menu's "what did the player change"
    // copy is SettingsCopy(): the menu's own settings only, fresh all-false flags, so
    // it never carries ending or tip flags that the menu itself cannot change.
    UserConfig(const UserConfig&) = default;
    UserConfig& operator=(const UserConfig&) = default;
    static UserConfig SettingsCopy(const UserConfig& other);

    // True when the settings the menu changes agree; the ending and tip flags are
    // deliberately ignored (the menu saves on close only when one of those changed).
    bool Equals(const UserConfig& other) const {
        return master_volume == other.master_volume && language_code == other.language_code &&
               captions == other.captions && text_size == other.text_size;
    }
};

}  // namespace vemra

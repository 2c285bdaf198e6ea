/*
 * Copies the four settings that Equals compares and leaves the ending and tip flags at their
 * defaults.
 */
#include "core/user_config.h"

namespace vemra {

UserConfig UserConfig::SettingsCopy(const UserConfig& other) {
    UserConfig copy;
    copy.master_volume = other.master_volume;
    copy.language_code = other.language_code;
    copy.captions = other.captions;
    copy.text_size = other.text_size;
    return copy;
}

}  // namespace vemra

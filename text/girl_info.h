#pragma once
// What the dialogs show and play for a girl: her display name and the effect
// clips of her rescue and death voices (0 = silent). Accepts the meta ids for the
// doll that replaces Kanamori (8) and the sore Utsunomiya (9) where the rules do.
#include <array>
#include <memory>
#include <string>

#include "core/config.h"

namespace vemra {

class GirlInfo {
public:
    static GirlInfo& Instance();
    static void ResetInstance();

    // By girl id. Names are fixed; only the doll's name is localized.
    std::array<std::string, Girl::MAX_GIRL_COUNT> girl_name = {
        "A.KAKO", "K.UTSUNOMIYA", "R.AKUTSU", "N.AGATSUMA",
        "E.TANAKA", "K.YAGAMI", "LADY", "KANAMORI",
    };
    std::array<int, Girl::MAX_GIRL_COUNT> girl_voice_rescue = {0, 126, 100, 83, 57, 86, 127, 129};
    std::array<int, Girl::MAX_GIRL_COUNT> girl_voice_dead = {0, 125, 49, 148, 131, 0, 21, 0};

    // 9: Utsunomiya's name; 8: the doll's name in the current language; else by girl
    // id. An id outside 0 to 9 has no name ("").
    std::string GetName(int meta_id) const;
    // 9: 85; 8: 0; Agatsuma before the syringe was driven in: 149; else by girl id.
    // An id outside 0 to 9 is silent (0).
    int GetRescueVoice(int meta_id) const;
    // By girl id; silent (0) outside 0 to 7.
    int GetDeadlyVoice(int girl_id) const;

    // Agatsuma's rescue voice until the syringe is driven in.
    static constexpr int AGATSUMA_VOICE_BEFORE_INJECTION = 149;
    static constexpr int UTSUNOMIYA_SORE_VOICE_RESCUE = 85;

private:
    static std::unique_ptr<GirlInfo>& instance();
};

}  // namespace vemra

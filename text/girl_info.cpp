/*
 * Answers name and voice lookups from fixed tables, with the exceptions decided before the table
 * is read. The single instance is made at first use, and ResetInstance destroys it, so a reference
 * from Instance must not be kept across a reset.
 */
#include "text/girl_info.h"

#include "core/user_profile.h"
#include "text/system_lang.h"
#include "text/text_tags.h"

namespace vemra {

namespace {
bool IsGirl(int id) { return id >= 0 && id < Girl::MAX_GIRL_COUNT; }
}  // namespace

std::unique_ptr<GirlInfo>& GirlInfo::instance() {
    static std::unique_ptr<GirlInfo> info;
    return info;
}

GirlInfo& GirlInfo::Instance() {
    auto& info = instance();
    if (!info) info = std::make_unique<GirlInfo>();
    return *info;
}

void GirlInfo::ResetInstance() { instance().reset(); }

// The meta ids 8 and 9 lie beyond the tables and must be handled before IsGirl rejects them.
std::string GirlInfo::GetName(int meta_id) const {
    if (meta_id == Girl::META_UTSUNOMIYA_SORE) return girl_name[Girl::UTSUNOMIYA];
    if (meta_id == Girl::META_KANAMORI_DOLL)
        return SystemLang::Instance().GetCharacterText(text_tag::CHARNAME_K16,
                                                       UserProfile::Instance().GetLanguageCode());
    return IsGirl(meta_id) ? girl_name[meta_id] : std::string();
}

int GirlInfo::GetRescueVoice(int meta_id) const {
    if (meta_id == Girl::META_UTSUNOMIYA_SORE) return UTSUNOMIYA_SORE_VOICE_RESCUE;
    if (meta_id == Girl::META_KANAMORI_DOLL) return 0;
    // Once the syringe is in, she falls through to her table entry, 83.
    if (meta_id == Girl::AGATSUMA && !UserProfile::Instance().user_status.syringe_injected)
        return AGATSUMA_VOICE_BEFORE_INJECTION;
    return IsGirl(meta_id) ? girl_voice_rescue[meta_id] : 0;
}

// Knows no meta ids: 8 and 9 are silent here.
int GirlInfo::GetDeadlyVoice(int girl_id) const {
    return IsGirl(girl_id) ? girl_voice_dead[girl_id] : 0;
}

}  // namespace vemra

/*
 * Paints the hearts by combining three small setters (face, corner mark, background) into four
 * looks: held, dead, rescued and lost. The virtual SetInit, SetDead and SetRescue choose the
 * sprites and pass them to the Show functions, so a subclass decides only which picture fits. That
 * choice reads the player's record at the moment of the call, and a later change of the record
 * shows only after the next call. Fades run as tweens on the background image, and every look sets
 * its starting colour through SetBackground before it starts one.
 */
#include "ui/girl_heart.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/tween.h"

namespace vemra {

VEMRA_REGISTER(GirlHeartController) {
    t.field("imgFace", &GirlHeartController::imgFace);
    t.field("spRescued", &GirlHeartController::spRescued);
    t.field("spDetain", &GirlHeartController::spDetain);
    t.field("goDead", &GirlHeartController::goDead);
    t.field("imgMark", &GirlHeartController::imgMark);
    t.field("spMarkHeld", &GirlHeartController::spMarkHeld);
    t.field("spMarkRescued", &GirlHeartController::spMarkRescued);
    t.field("spMarkLost", &GirlHeartController::spMarkLost);
    t.method("SetDead", &GirlHeartController::SetDead);
    t.method("SetRescue", &GirlHeartController::SetRescue);
    t.method("SetInit", &GirlHeartController::SetInit);
}

VEMRA_REGISTER(UtsunomiyaHeartController) {
    t.base<GirlHeartController>();
    t.field("spAltRescued", &UtsunomiyaHeartController::spAltRescued);
    t.field("spAltDetain", &UtsunomiyaHeartController::spAltDetain);
    t.field("spAltLost", &UtsunomiyaHeartController::spAltLost);
}

VEMRA_REGISTER(AkutsuHeartController) {
    t.base<GirlHeartController>();
    t.field("spAltLost", &AkutsuHeartController::spAltLost);
}

VEMRA_REGISTER(AgatsumaHeartController) {
    t.base<GirlHeartController>();
    t.field("spAltRescued", &AgatsumaHeartController::spAltRescued);
    t.field("spAltDetain", &AgatsumaHeartController::spAltDetain);
}

VEMRA_REGISTER(LadyHeartController) {
    t.base<GirlHeartController>();
    t.field("spAltLost", &LadyHeartController::spAltLost);
}

VEMRA_REGISTER(K16HeartController) {
    t.base<GirlHeartController>();
    t.field("spAltFace", &K16HeartController::spAltFace);
    t.field("spAltLost", &K16HeartController::spAltLost);
}

VEMRA_REGISTER(GirlThumb) { t.field("spThumb", &GirlThumb::spThumb); }

namespace {
// Fetched anew on each call and never kept, so the hearts follow whatever record the profile holds
// now.
const UserStatus& Record() { return UserProfile::Instance().user_status; }
}  // namespace

// ---- base ----

void GirlHeartController::SetFace(const SpriteRef& face) {
    if (Image* img = imgFace.get()) img->sprite = face;
}

void GirlHeartController::SetMark(const SpriteRef& mark) {
    Image* img = imgMark.get();
    if (!img) return;
    img->sprite = mark;
    // Sets the active state both ways, so a mark hidden by ShowDead comes back with the next look
    // that has a sprite.
    img->gameObject().SetActive(mark != nullptr);
}

void GirlHeartController::SetBackground(Color32 c) {
    Image* bg = background();
    if (!bg) return;
    // A colour tween still running (a rescue a moment ago) would paint over this.
    Tweens::Kill(bg);
    bg->color = c;
}

bool GirlHeartController::IsLostDimension() { return Record().lost_dimension; }

void GirlHeartController::ShowInit(const SpriteRef& face) {
    // Undoes ShowDead. ShowRescue and ShowLost leave goDead as it is, so a heart that was dead has
    // to pass through here before it shows another state.
    if (GameObject* d = goDead.get()) d->SetActive(false);
    SetFace(face);
    SetMark(spMarkHeld);
    SetBackground(kHeld);
}

void GirlHeartController::ShowDead(const SpriteRef& face) {
    if (GameObject* d = goDead.get()) d->SetActive(true);
    SetFace(face);
    SetMark(nullptr);  // the death mark says it
    SetBackground(kDead);
}

void GirlHeartController::ShowRescue(const SpriteRef& face) {
    SetFace(face);
    SetMark(spMarkRescued);
    // Has to come before the tint: SetBackground kills the tweens on this image, and in the other
    // order it would stop the fade to kRescued and leave the flash colour standing.
    SetBackground(kRescueFlash);
    if (Image* bg = background()) Tweens::Tint(Handle<Graphic>(bg), kRescued, kRescueFadeTime);
}

void GirlHeartController::ShowLost(const SpriteRef& lost_face) {
    SetFace(lost_face);
    SetMark(spMarkLost);
    // The fade starts from the rescued colour even if ShowRescue never ran. InQuad makes it slow
    // at first: after 2.5 of the 5 seconds only a quarter of the way is done, so green and blue
    // are at 96 of their 128.
    SetBackground(kRescued);
    if (Image* bg = background())
        Tweens::Tint(Handle<Graphic>(bg), kLost, kLostFadeTime).SetEase(Ease::InQuad);
}

void GirlHeartController::SetInit() { ShowInit(spDetain); }
void GirlHeartController::SetDead() { ShowDead(spDetain); }
void GirlHeartController::SetRescue() { ShowRescue(spRescued); }

// ---- Utsunomiya: acid sores from an exposure of 6 ----

bool UtsunomiyaHeartController::IsSore() const {
    // Strictly greater: an exposure equal to the constant still shows the unhurt face.
    return Record().expose_acid_to_body > Config::ACID_EXPOSE_SORE;
}

void UtsunomiyaHeartController::SetInit() { ShowInit(IsSore() ? spAltDetain : spDetain); }
void UtsunomiyaHeartController::SetDead() { ShowDead(IsSore() ? spAltDetain : spDetain); }

void UtsunomiyaHeartController::SetRescue() {
    const SpriteRef& rescued = IsSore() ? spAltRescued : spRescued;
    if (!IsLostDimension()) {
        ShowRescue(rescued);
        return;
    }
    SetFace(rescued);
    ShowLost(spAltLost);
}

// ---- Akutsu and Lady: only the lost ending differs ----

void AkutsuHeartController::SetRescue() {
    // The record is asked here, at the rescue, so the flag has to be set before SetRescue is
    // called.
    if (IsLostDimension()) ShowLost(spAltLost);
    else ShowRescue(spRescued);
}

void LadyHeartController::SetRescue() {
    if (IsLostDimension()) ShowLost(spAltLost);
    else ShowRescue(spRescued);
}

// ---- Agatsuma: the syringe ----

bool AgatsumaHeartController::IsInjected() const { return Record().syringe_injected; }

void AgatsumaHeartController::SetInit() { ShowInit(IsInjected() ? spAltDetain : spDetain); }
void AgatsumaHeartController::SetDead() { ShowDead(IsInjected() ? spAltDetain : spDetain); }
// The lost dimension is not asked about here: this heart shows the rescued look in that ending
// too.
void AgatsumaHeartController::SetRescue() { ShowRescue(IsInjected() ? spAltRescued : spRescued); }

// ---- Kanamori: her second form ----

void K16HeartController::SetRescue() {
    const SpriteRef& rescued = Record().is_k16 ? spAltFace : spRescued;
    if (!IsLostDimension()) {
        ShowRescue(rescued);
        return;
    }
    SetFace(rescued);
    // One lost face serves both forms; is_k16 matters only for the rescued face.
    ShowLost(spAltLost);
}

// ---- portraits ----

void GirlThumb::Awake() { RegisterInstance(this); }
void GirlThumb::OnDestroy() { ClearInstance(this); }

SpriteRef GirlThumb::GetThumb(int thumb_id) const {
    // The limit is the table as loaded, so with eight sprites id 7 still has a picture and id 8
    // gives nullptr.
    if (thumb_id < 0 || thumb_id >= static_cast<int>(spThumb.size())) return nullptr;
    return spThumb[thumb_id];
}

}  // namespace vemra

/*
 * Drives the title screen from the profile. Start picks the artwork for the language, offers
 * Continue if there is progress, and starts the sound loop. Either button sets is_transition and
 * then passes through a chain of timed callbacks, ending in a fade to black and the title
 * manager's LoadScene. Start also resets the profile and works the shutter, while Continue leaves
 * the profile alone and blinks its button first.
 */
#include "ui/title_controller.h"

#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/sprite_library.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "sound/audio_manager.h"
#include "ui/title_manager.h"

namespace vemra {

VEMRA_REGISTER(TitleController) {
    t.field("goStart", &TitleController::goStart);
    t.field("goContinue", &TitleController::goContinue);
    t.field("animShutter", &TitleController::animShutter);
    t.field("goNowLoading", &TitleController::goNowLoading);
    t.field("srSubj", &TitleController::srSubj);
    t.field("goFade", &TitleController::goFade);
    t.field("scTitle", &TitleController::scTitle);
    t.method("OnClickStart", &TitleController::OnClickStart);
    t.method("OnClickContinue", &TitleController::OnClickContinue);
}

namespace {

// The sprite of a sheet whose own name (the last part of its path) is name.
SpriteRef FindInSheet(const std::vector<SpriteRef>& sheet, std::string_view name) {
    for (const SpriteRef& s : sheet) {
        std::string_view path = s->name;
        auto slash = path.rfind('/');
        // With no slash the whole path is the name; otherwise "a/b_1" is compared as "b_1".
        if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == name) return s;
    }
    return nullptr;
}

void SetButtonSprite(const Handle<GameObject>& button, const SpriteRef& sprite) {
    // A sheet without the wanted sprite leaves the button's existing picture in place.
    if (!sprite) return;
    if (GameObject* o = button.get())
        if (auto* img = o->GetComponent<Image>()) img->sprite = sprite;
}

}  // namespace

void TitleController::Start() {
    ApplyArtwork();
    // Any step taken counts as a stored game. This relies on the profile having been loaded, which
    // TitleManager does in Awake.
    if (UserProfile::Instance().GetUserStatus().step_count > 0)
        if (GameObject* o = goContinue.get()) o->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        if (AudioLoop* loop = audio->GetAudioLoop_acid_shower()) loop->PlayLoop(1);
}

void TitleController::ApplyArtwork() {
    const std::string root = "vemra/sprite/" + UserProfile::Instance().GetLanguageCode();
    auto sheet = SpriteLibrary::LoadAll(root + "/vmtitle_select_text");
    SetButtonSprite(goStart, FindInSheet(sheet, "vmtitle_select_text_0"));
    SetButtonSprite(goContinue, FindInSheet(sheet, "vmtitle_select_text_1"));
    if (SpriteRenderer* sr = srSubj.get())
        if (SpriteRef s = SpriteLibrary::Get(root + "/title_subj")) sr->sprite = s;
}

void TitleController::OnClickStart() {
    if (is_transition) return;
    // Nothing in this class sets the flag back, so a second tap on either button cannot start
    // another chain.
    is_transition = true;
    // The reset comes before the main scene is asked for, so the new game does not load with the
    // old progress.
    UserProfile::Instance().reset();
    if (AudioManager* audio = AudioManager::Instance()) {
        if (AudioLoop* loop = audio->GetAudioLoop_acid_shower()) loop->FadeOutLoop(FADE_TIME);
        audio->PlaySound(0);
    }
    if (Animator* anim = animShutter.get()) anim->SetTrigger("on");
    // The engine has one clock and no time scale, so this delay is never slowed.
    Tweens::DelayedCall(
        SHUTTER_DELAY,
        [this] {
            if (GameObject* o = goNowLoading.get()) o->SetActive(true);
            // The load is asked for about 0.6 s after the tap: 0.1 s of delay, then the 0.5 s
            // fade.
            FadeBlack(FADE_TIME, [this] { LoadMainScene(); });
        },
        this);
}

void TitleController::OnClickContinue() {
    if (is_transition) return;
    is_transition = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeSound(FADE_TIME);
    auto then = [this] {
        if (GameObject* o = goNowLoading.get()) o->SetActive(true);
        FadeBlack(FADE_TIME, [this] { LoadMainScene(); });
    };
    Image* img = goContinue ? goContinue->GetComponent<Image>() : nullptr;
    // Without an image there is nothing to blink, but the rest of the chain must still run or the
    // game would never load.
    if (!img) {
        then();
        return;
    }
    img->color.a = 1;
    // Three fades from opaque to clear, 0.1 s each, put the fade to black about 0.3 s after the
    // tap.
    Tweens::Fade(Handle<Graphic>(img), 0, BLINK_TIME)
        .SetLoops(BLINK_COUNT, LoopType::Restart)
        .OnComplete(then);
}

void TitleController::FadeBlack(float wait, std::function<void()> then) {
    Image* img = goFade.get();
    // A missing fade image skips the wait, not the follow-up, so the scene change still happens.
    if (!img) {
        if (then) then();
        return;
    }
    // An earlier fade on the same image would work against this one, so it is stopped first; the
    // image is then made clear before it is switched on, so that no solid frame shows.
    Tweens::Kill(img);
    img->color = Color::Clear();
    img->gameObject().SetActive(true);
    Tweens::Fade(Handle<Graphic>(img), 1, wait).OnComplete(std::move(then));
}

void TitleController::LoadMainScene() {
    if (TitleManager* m = scTitle.get()) m->LoadScene();
}

}  // namespace vemra

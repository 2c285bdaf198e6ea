/*
 * Pages through a strip of tutorial pictures and fades itself out when closed. Start gives the
 * page images the sprites of the player's language; the arrow handlers slide the strip, change
 * page_no and have UpdateArrows redraw from it. CurrentPage also reads page_no, to find the
 * picture that OnButtonClose fades and whose tween OnDisable stops. The object is destroyed when
 * that fade completes, and OnDisable calls OnClose.
 */
#include "ui/tutorial_controller.h"

#include <string>

#include "core/user_profile.h"
#include "engine/sprite_library.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(TutorialController) {
    t.field("rectContents", &TutorialController::rectContents);
    t.field("goButton_L", &TutorialController::goButton_L);
    t.field("goButton_R", &TutorialController::goButton_R);
    t.field("imgPage", &TutorialController::imgPage);
    t.field("imgYesNoButton", &TutorialController::imgYesNoButton);
    t.field("page_no", &TutorialController::page_no);
    t.field("textPageCounter", &TutorialController::textPageCounter);
    t.method("OnButtonLeft", &TutorialController::OnButtonLeft);
    t.method("OnButtonRight", &TutorialController::OnButtonRight);
    t.method("OnButtonClose", &TutorialController::OnButtonClose);
}

void TutorialController::Start() {
    auto sheet = SpriteLibrary::LoadAll("vemra/sprite/" + UserProfile::Instance().GetLanguageCode() + "/tutorial");
    for (size_t i = 0; i < imgPage.size(); ++i) {
        // Image i takes the sprite whose name is "tutorial_i", alone or after a '/':
        // "ja/tutorial_3" fits image 3, "mytutorial_3" does not.
        const std::string name = "tutorial_" + std::to_string(i);
        for (const SpriteRef& s : sheet)
            if (s->name.size() >= name.size() && s->name.compare(s->name.size() - name.size(), name.size(), name) == 0 &&
                (s->name.size() == name.size() || s->name[s->name.size() - name.size() - 1] == '/'))
                if (Image* img = imgPage[i].get()) img->sprite = s;
    }
    UpdateArrows();
}

void TutorialController::Scroll(float dx) {
    RectTransform* rect = rectContents.get();
    if (rect && Tweens::IsTweening(rect)) {
        // A quick second tap finishes the slide under way instead of stacking on it.
        Tweens::Complete(rect);
    } else if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(PAGE_SCROLL_SOUND);
    }
    // The offset is relative, so the slide before must have reached its end: two steps right from
    // 0 give -160, then -320.
    if (rect) Tweens::AnchorPosX(Handle<RectTransform>(rect), dx, PAGE_SCROLL_TIME).SetRelative();
}

void TutorialController::OnButtonRight() {
    // Page 9 still moves on to 10; page 10 stays.
    if (page_no <= MAX_NUM_PAGE - 1) {
        Scroll(-PAGE_SCROLL_WIDTH);
        ++page_no;
    }
    UpdateArrows();
}

void TutorialController::OnButtonLeft() {
    if (page_no >= 2) {
        Scroll(PAGE_SCROLL_WIDTH);
        --page_no;
    }
    UpdateArrows();
}

void TutorialController::UpdateArrows() {
    if (GameObject* l = goButton_L.get()) l->SetActive(page_no > 1);
    if (GameObject* r = goButton_R.get()) r->SetActive(page_no < MAX_NUM_PAGE);
    if (Text* t = textPageCounter.get())
        t->text = std::to_string(page_no) + " / " + std::to_string(MAX_NUM_PAGE);
}

Image* TutorialController::CurrentPage() const {
    // Pages are numbered from 1; their images from 0.
    int i = page_no - 1;
    // imgPage is filled from outside, so it may hold fewer images than MAX_NUM_PAGE.
    if (i < 0 || i >= static_cast<int>(imgPage.size())) return nullptr;
    return imgPage[static_cast<size_t>(i)].get();
}

void TutorialController::OnButtonClose() {
    // With the arrows gone, they can't change page_no during the fade, and CurrentPage keeps
    // naming the fading picture.
    if (GameObject* l = goButton_L.get()) l->SetActive(false);
    if (GameObject* r = goButton_R.get()) r->SetActive(false);
    for (const auto& b : imgYesNoButton)
        if (Image* img = b.get()) Tweens::Fade(Handle<Graphic>(img), 0, CLOSE_FADE_TIME);
    Handle<GameObject> self(&gameObject());
    Image* page = CurrentPage();
    // Without a picture there is no fade whose completion could destroy the object, so it goes at
    // once.
    if (!page) {
        Destroy(&gameObject());
        return;
    }
    Tweens::Fade(Handle<Graphic>(page), 0, CLOSE_FADE_TIME).OnComplete([self] {
        if (GameObject* o = self.get()) Destroy(o);
    });
}

void TutorialController::OnDisable() {
    if (RectTransform* rect = rectContents.get()) Tweens::Kill(rect);
    for (const auto& b : imgYesNoButton)
        if (Image* img = b.get()) Tweens::Kill(img);
    if (Image* page = CurrentPage()) Tweens::Kill(page);
    // Calls a copy, so a callback that replaces or clears OnClose doesn't destroy the function
    // while it runs.
    if (auto fn = OnClose) fn();
}

}  // namespace vemra

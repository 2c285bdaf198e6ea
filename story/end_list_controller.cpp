/*
 * Fills the endings window when it starts: subject pictures for the current language, an image for
 * each ending achieved, and frames that slide in. The lists are used from index 1, so entry 0 is
 * left alone. Closing destroys the object, and OnDestroy then tells the opener through OnClose.
 */
#include "story/end_list_controller.h"

#include <string>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/sprite_library.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace vemra {

VEMRA_REGISTER(EndListController) {
    t.field("rectFrame", &EndListController::rectFrame);
    t.field("goTypeImages", &EndListController::goTypeImages);
    t.field("imgSubjects", &EndListController::imgSubjects);
    t.field("is_attached", &EndListController::is_attached);
    t.field("goEmptyNote", &EndListController::goEmptyNote);
    t.method("OnCloseWindow", &EndListController::OnCloseWindow);
}

namespace {

template <class T>
T* At(const std::vector<Handle<T>>& v, int i) {
    // An index out of range gives nullptr just as an empty handle does, so short lists are allowed
    // and callers test once.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}

// Start and resting x of a frame, and the seconds before it moves.
struct Slide {
    float from, to, delay;
};
// Frames 1 to 4 come in from alternate sides.
constexpr Slide kSlides[] = {{-130, -44, 0.0f}, {130, 44, 0.1f}, {-130, -44, 0.1f}, {130, 44, 0.0f}};

}  // namespace

void EndListController::Localize() {
    auto sheet = SpriteLibrary::LoadAll("vemra/sprite/" + UserProfile::Instance().GetLanguageCode() + "/ed_text");
    for (int k = 1; k <= 4; ++k) {
        // Subjects count from 1 and sprites from 0: image 1 takes the sprite whose name ends in
        // "/ed_text_0".
        const std::string name = "/ed_text_" + std::to_string(k - 1);
        Image* img = At(imgSubjects, k);
        if (!img) continue;
        for (const SpriteRef& s : sheet)
            if (s->name.size() >= name.size() && s->name.compare(s->name.size() - name.size(), name.size(), name) == 0)
                img->sprite = s;
    }
}

void EndListController::Start() {
    Localize();
    is_attached = true;
    const UserProfile& profile = UserProfile::Instance();
    bool any = false;
    for (int k = Config::END_TYPE_A; k <= Config::END_TYPE_D; ++k)
        if (profile.GetEndingAchievement(k)) {
            any = true;
            // The ending type is itself the index, so the list must follow the order of the type
            // constants.
            if (GameObject* o = At(goTypeImages, k)) o->SetActive(true);
        }
    if (GameObject* note = goEmptyNote.get()) note->SetActive(!any);
    for (int k = 1; k <= 4; ++k) {
        RectTransform* frame = At(rectFrame, k);
        if (!frame) continue;
        const Slide& s = kSlides[k - 1];
        // Placed at its start now, or it would stand at its old place during the delay. Frame 2
        // waits 0.1 seconds at 130, then goes to 44; y is kept.
        frame->SetAnchoredPosition({s.from, frame->anchoredPosition().y});
        Tweens::AnchorPosX(Handle<RectTransform>(frame), s.to, FRAME_SLIDE_TIME)
            .SetEase(Ease::OutBounce)
            .SetDelay(s.delay);
    }
}

void EndListController::OnCloseWindow() {
    is_attached = false;
    Destroy(&gameObject());
}

void EndListController::OnDisable() {
    // The window can close while frames are still sliding.
    for (const auto& f : rectFrame)
        if (RectTransform* r = f.get()) Tweens::Kill(r);
}

void EndListController::OnDestroy() {
    // OnClose is emptied before the call, so it runs at most once, however the object came to be
    // destroyed.
    if (auto fn = std::exchange(OnClose, nullptr)) fn();
}

}  // namespace vemra

/*
 * Rebuilds the stall from the saved status and handles its three clicks: curtain, chain and girl.
 * While she lives, three facts decide the picture: whether she is sore, whether she is gone, and
 * whether the chain is cut. The spray has two versions, one falling on her and one on the bare
 * place, and the code swaps them when she leaves the shower. Cutting the chain of an unburned girl
 * moves the spray at once; a burned one stays under it until she is rescued.
 */
#include "stages/8f/_8f_acid_shower_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_8f_acid_shower_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_8f_acid_shower_controller, goCurtain, goChain, goAcidShower, goAcidShower_nogirl, goSmoke, spBody,
                 goGirl, goGirl_dead, goGirl_release, goBlood_melting, goShelf, goArrow_Right);
    VEMRA_METHODS(_8f_acid_shower_controller, OnClickCurtain, OnClickChain, OnClickGirl);
}

namespace {

AudioLoop* ShowerLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_acid_shower() : nullptr;
}

// Strictly above the limit: an exposure equal to it still leaves her unburned.
bool Sore(const UserStatus& s) { return s.expose_acid_to_body > Config::ACID_EXPOSE_SORE; }

// Riding a pod counts as gone even when girl_rescued is not set.
bool Gone(const UserStatus& s) {
    return s.girl_rescued[Girl::UTSUNOMIYA] || s.pod_ride_girl == Girl::UTSUNOMIYA;
}

void SetSprite(const Handle<GameObject>& o, const std::vector<SpriteRef>& sprites, std::size_t i) {
    GameObject* object = o.get();
    if (!object || i >= sprites.size()) return;
    if (auto* sr = object->GetComponent<SpriteRenderer>()) sr->sprite = sprites[i];
}

void StopAnimator(const Handle<GameObject>& o) {
    if (GameObject* object = o.get())
        if (auto* anim = object->GetComponent<Animator>()) anim->SetEnabled(false);
}

bool Showing(const Handle<GameObject>& o) {
    const GameObject* object = o.get();
    return object && object->activeSelf();
}

}  // namespace

void _8f_acid_shower_controller::_Start() {
    const UserStatus& s = Status();
    if (s.drain_acid_pool) {
        if (s.acid_pool_drain_level > 0) {
            // A burned girl released from the chain still stays under the spray, so a cut chain
            // empties the place only if she is not sore.
            const bool empty_place = Gone(s) || (s.cut_shower_chain && !Sore(s));
            Show(empty_place ? goAcidShower_nogirl : goAcidShower);
            if (AudioLoop* loop = ShowerLoop()) loop->PlayLoop(1);
        }
        // The smoke depends only on the drain flag, so it stays once the level is 0.
        Show(goSmoke);
    }
    if (s.shower_curtain_open) {
        Trigger(goCurtain, "init");
        EnableCollider(goCurtain, false);
    }
    if (s.cut_shower_chain) ShowOneOf(goChain, 1);
    if (s.girl_dead[Girl::UTSUNOMIYA]) {
        Hide(goGirl);
        if (s.pod_ride_girl != Girl::UTSUNOMIYA) Show(goGirl_dead);
    } else {
        // Drawn even if she has since been taken away.
        if (Sore(s)) Show(goBlood_melting);
        if (Gone(s)) {
            // Taken away, chained or not: nobody stands under the shower.
            Hide(goGirl);
        } else if (s.cut_shower_chain) {
            Hide(goGirl);
            Show(goGirl_release);
            if (Sore(s))
                ShowReleasedBurned();
            else
                Trigger(goGirl_release, "init");
        } else if (Sore(s)) {
            SetSprite(goGirl, spBody, 0);
        }
    }
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_BOTTOM) {
        ShowOneOf(goShelf, 1);
        Show(goArrow_Right);
    }
}

void _8f_acid_shower_controller::_Destroy() {
    if (AudioLoop* loop = ShowerLoop(); loop && loop->IsLoopPlaying()) loop->FadeOutLoop(LOOP_FADE_TIME);
}

void _8f_acid_shower_controller::ShowReleasedBurned() {
    // Stopped first so that the animator cannot put its own sprite back over the burned one.
    StopAnimator(goGirl_release);
    SetSprite(goGirl_release, spBody, 1);
}

void _8f_acid_shower_controller::SprayOnEmptyPlace() {
    // No spray on her means no acid is falling or it has already moved, so nothing may be shown.
    if (!Showing(goAcidShower)) return;
    Hide(goAcidShower);
    Show(goAcidShower_nogirl);
}

void _8f_acid_shower_controller::OnClickCurtain() {
    UserStatus& s = Status();
    if (s.shower_curtain_open) return;
    Trigger(goCurtain, "on");
    EnableCollider(goCurtain, false);
    s.shower_curtain_open = true;
}

void _8f_acid_shower_controller::OnClickChain() {
    UserStatus& s = Status();
    // The cutter stays in hand: it is only selected, never used up.
    if (s.cut_shower_chain || s.girl_dead[Girl::UTSUNOMIYA] || SelectedItem() != Item::CHAIN_CUTTER) return;
    s.cut_shower_chain = true;
    PlaySound(SOUND_CHAIN_CUT);
    ShowOneOf(goChain, 1);
    Hide(goGirl);
    Show(goGirl_release);
    if (Sore(s)) {
        ShowReleasedBurned();
        // Burned, she keeps the spray on her, as _Start() also draws it.
        return;
    }
    Trigger(goGirl_release, "on");
    SprayOnEmptyPlace();
}

void _8f_acid_shower_controller::OnClickGirl() {
    const int meta = Sore(Status()) ? Girl::META_UTSUNOMIYA_SORE : Girl::UTSUNOMIYA;
    AskRescue<_8f_acid_shower_controller>(*this, Girl::UTSUNOMIYA, meta, [](_8f_acid_shower_controller& room) {
        Hide(room.goGirl_release);
        // Matters for a burned girl; for an unburned one the spray moved when the chain was cut
        // and this does nothing.
        room.SprayOnEmptyPlace();
    });
}

}  // namespace vemra

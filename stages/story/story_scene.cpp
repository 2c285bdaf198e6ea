/*
 * Wraps engine calls for the scene scripts, so that an empty handle or a missing renderer,
 * animator, sound manager or game controller makes a call do nothing or return an empty TweenRef.
 * Fades and tints hand back their tween, which a routine can wait on or leave running. DoSeaWave
 * starts loops that do not end by themselves; KillTweensUnder stops them when called on a tree
 * that holds the blocks. IdleTimer needs its caller to keep its two numbers between frames.
 */
#include "stages/story/story_scene.h"

#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/random.h"
#include "sound/audio_manager.h"
#include "ui/front_end_hud.h"

namespace vemra::story {

SpriteRenderer* Picture(const Handle<GameObject>& object) {
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

TweenRef FadeFrom(const Handle<GameObject>& fade, Color colour, float seconds, Ease ease) {
    SpriteRenderer* sr = Picture(fade);
    if (!sr) return {};
    fade->SetActive(true);
    // Opaque whatever alpha the caller passed, so the fade starts from full cover.
    colour.a = 1;
    sr->color = colour;
    return Tweens::Fade(Handle<SpriteRenderer>(sr), 0, seconds).SetEase(ease);
}

TweenRef FadeTo(const Handle<GameObject>& fade, Color colour, float seconds, Ease ease) {
    SpriteRenderer* sr = Picture(fade);
    if (!sr) return {};
    // Stops a fade still running on this picture, which would otherwise go on writing the alpha
    // that is set next.
    Tweens::Kill(sr);
    colour.a = 0;
    sr->color = colour;
    fade->SetActive(true);
    return Tweens::Fade(Handle<SpriteRenderer>(sr), 1, seconds).SetEase(ease);
}

void Cover(const Handle<GameObject>& fade) {
    SpriteRenderer* sr = Picture(fade);
    if (!sr) return;
    fade->SetActive(true);
    sr->color.a = 1;
}

void SetTint(const Handle<GameObject>& object, Color colour) {
    if (SpriteRenderer* sr = Picture(object)) sr->color = colour;
}

TweenRef TintTo(const Handle<GameObject>& object, Color colour, float seconds, Ease ease) {
    SpriteRenderer* sr = Picture(object);
    return sr ? Tweens::Tint(Handle<SpriteRenderer>(sr), colour, seconds).SetEase(ease) : TweenRef{};
}

TweenRef AlphaTo(const Handle<GameObject>& object, float alpha, float seconds, Ease ease) {
    SpriteRenderer* sr = Picture(object);
    return sr ? Tweens::Fade(Handle<SpriteRenderer>(sr), alpha, seconds).SetEase(ease) : TweenRef{};
}

void SetBool(const Handle<GameObject>& object, std::string_view name, bool value) {
    if (!object) return;
    if (auto* anim = object->GetComponent<Animator>()) anim->SetBool(std::string(name), value);
}

void FlipX(const Handle<GameObject>& object, bool flipped) {
    if (SpriteRenderer* sr = Picture(object)) sr->flipX = flipped;
}

AudioSource* OwnSource() {
    AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetAudioSource() : nullptr;
}

TweenRef OwnSourceVolume(float from, float to, float seconds) {
    AudioSource* source = OwnSource();
    if (!source) return {};
    // Set before the tween is made, so that it starts at from and not at the current volume.
    source->SetVolume(from);
    return Tweens::Fade(Handle<AudioSource>(source), to, seconds).SetEase(Ease::Linear);
}

void StopOwnSource() {
    if (AudioSource* source = OwnSource()) source->Stop();
}

void ChangeImmediately(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id);
}

void KillTweensUnder(GameObject& root) {
    root.Visit([](GameObject& o) {
        // Tweens may be bound to the object, as moves and the sea sequences are, or to its
        // renderer, as fades and tints are, so both are killed.
        Tweens::Kill(&o);
        if (auto* sr = o.GetComponent<SpriteRenderer>()) Tweens::Kill(sr);
    });
}

namespace {

constexpr float RISE_TIME = 4, SINK_TIME = 6;
constexpr float BLOCK0_RISE_Y = 40, BLOCK0_SINK_Y = 120;
constexpr float SHORE_WET_ALPHA = 68 / 255.0f, SHORE_DRY_ALPHA = 0.25f;
constexpr int SOUND_WAVE = 133;

}  // namespace

void DoSeaWave(const std::vector<Handle<GameObject>>& blocks, const Handle<SpriteRenderer>& shore,
               const WaveHeights& heights, bool keep_volume) {
    // The bound of 5 protects heights, which has four entries and is read at i - 1. Fewer blocks
    // are fine, and an empty handle is skipped without shifting the heights of the others.
    for (size_t i = 0; i < blocks.size() && i < 5; ++i) {
        const Handle<GameObject>& block = blocks[i];
        if (!block) continue;
        SequenceRef seq = Tweens::Sequence();
        // The target ties the whole sequence to its block, so that killing the block's tweens ends
        // it; -1 loops without end.
        seq.SetTarget(block).SetLoops(-1);
        if (i == 0) {
            // Runs at the start of every loop. A loop lasts 4 + 6 = 10 seconds, and only block 0
            // plays the sound, so one wave is heard per swell.
            seq.AppendCallback([shore, keep_volume] {
                if (AudioManager* audio = AudioManager::Instance()) {
                    if (keep_volume) audio->PlaySoundKeepVolume(SOUND_WAVE);
                    else audio->PlaySound(SOUND_WAVE);
                }
                // About 0.27 alpha while the block rises; at the turn the shore jumps to opaque,
                // then fades to 0.25 as the block sinks.
                if (shore) shore->color = {1, 1, 1, SHORE_WET_ALPHA};
            });
            seq.Append(Tweens::LocalMoveY(block, BLOCK0_RISE_Y, RISE_TIME).SetEase(Ease::InOutQuad));
            seq.AppendCallback([shore] {
                if (shore) shore->color = Color::White();
            });
            seq.Append(Tweens::LocalMoveY(block, BLOCK0_SINK_Y, SINK_TIME).SetEase(Ease::InOutQuad));
            // Join runs the fade alongside the sinking move; Append would put it after and
            // lengthen block 0's loop against the others.
            if (shore) seq.Join(Tweens::Fade(shore, SHORE_DRY_ALPHA, SINK_TIME).SetEase(Ease::Linear));
        } else {
            // With WAVES_SHORE, block 1 takes entry 0: to 70 in four seconds, then to 120 in six.
            const Vec2 ab = heights[i - 1];
            seq.Append(Tweens::LocalMoveY(block, ab.x, RISE_TIME).SetEase(Ease::InOutQuad));
            seq.Append(Tweens::LocalMoveY(block, ab.y, SINK_TIME).SetEase(Ease::InOutQuad));
        }
    }
}

void IdleTimer::Begin() {
    time = 0;
    wait = Random::Range(0.5f, 1.0f);
}

bool IdleTimer::Tick(float dt) {
    time += dt;
    // A time equal to the wait does not fire yet. The excess is dropped: with a wait of 0.5, 0.49
    // + 0.02 fires and restarts from 0, not 0.01.
    if (time <= wait) return false;
    time = 0;
    wait = Random::Range(0.2f, 1.0f);
    return true;
}

void RecordEnding(const Component& from, int type) {
    UserProfile& profile = UserProfile::Instance();
    profile.DeleteQuickSave();
    FrontEndHud::InterceptInput(from, false);
    profile.SetEndingAchievement(type, true);
    // Saved last, so that the ending just marked is part of what is written.
    profile.save_config();
}

void ShowEndingPanel(const Component& from, int type) { FrontEndHud::ShowGameOver(from, type); }

}  // namespace vemra::story

/*
 * Plays the shore as three memories in turn: the family's ball game, the child alone with the
 * cans, and the bodies. Figures are made clear in _Start and faded in and out by Play, which
 * starts moves through Kick and WalkTo and keeps time with its own waits. Those helpers return at
 * once, so each wait must be long enough for the moves begun before it.
 */
#include "stages/story/ep3_3_controller.h"

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_3_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep3_3_controller, goFade, goSeaBlock, srSeaShore, goAgatsumaChild, goAgatsumaDad, goAgatsumaMum,
                 goBall, goDrugCan, goSmoke, goBodies, goChild2, goBody_mum, goBody_dad, goCredit,
                 animAgatsuma_upper, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

namespace {

// Alpha 0, so a figure can be switched on unseen and then faded in with the tint kept.
constexpr Color MEMORY_TINT = Color32{68, 102, 136, 0};

void FadeAll(const std::vector<Handle<GameObject>>& objects, float alpha, float seconds, Ease ease) {
    for (const auto& o : objects) AlphaTo(o, alpha, seconds, ease);
}

}  // namespace

void ep3_3_controller::Awake() { Cover(goFade); }

void ep3_3_controller::_Start() {
    OwnSourceVolume(0, 1, 3);
    // Tinted before the Show calls below, or the family would flash up in full colour.
    for (const auto& o : Family()) SetTint(o, MEMORY_TINT);
    for (const auto& o : Bodies()) SetTint(o, MEMORY_TINT);
    for (const auto& can : goDrugCan) SetTint(can, WHITE_CLEAR);
    for (const auto& o : Family()) Show(o);
    DoSeaWave(goSeaBlock, srSeaShore, WAVES_SHORE, true);
    StartRoutine(*this, Play());
}

void ep3_3_controller::Kick(const Handle<GameObject>& who, Vec2 force) {
    Trigger(who, "kick");
    Handle<GameObject> ball = goBall;
    // The push comes KICK_DELAY after the animation starts, and is dropped if the ball or its body
    // is gone by then.
    Tweens::DelayedCall(
        KICK_DELAY,
        [ball, force] {
            if (auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr) body->AddForce(force);
        },
        goBall);
}

// Starts the walk and returns; on arrival it stops the figure and then runs the optional
// follow-up.
void ep3_3_controller::WalkTo(const Handle<GameObject>& who, float x, float seconds, std::function<void()> then) {
    Trigger(who, "walk");
    Tweens::LocalMoveX(who, x, seconds).SetEase(Ease::Linear).OnComplete([who, then] {
        Trigger(who, "stop");
        if (then) then();
    });
}

Routine ep3_3_controller::Play() {
    FadeFrom(goFade, Color::Black(), 3, Ease::InQuad);
    co_await Wait(5);
    Show(goCredit);
    FadeAll(Family(), 1, 3, Ease::InQuad);
    co_await Wait(3);
    Kick(goAgatsumaChild, CHILD_KICK);
    co_await Wait(3);
    // The walk takes 1 of the 3 seconds waited below, which leaves 2 for the kick and the ball.
    WalkTo(goAgatsumaDad, 36, 1, [this] { Kick(goAgatsumaDad, DAD_KICK); });
    co_await Wait(3);
    // Both walk at the same time, but only the child kicks on arrival.
    WalkTo(goAgatsumaChild, -46, 1, [this] { Kick(goAgatsumaChild, CHILD_KICK); });
    WalkTo(goAgatsumaDad, 54, 1);
    co_await Wait(3);
    WalkTo(goAgatsumaDad, 50, 0.5f, [this] { Kick(goAgatsumaDad, DAD_KICK); });
    co_await Wait(3);
    WalkTo(goAgatsumaChild, -33, 0.5f);
    FadeAll(Family(), 0, 3, Ease::OutQuad);
    co_await Wait(3);

    Show(At(goDrugCan, 2));
    FadeAll(goDrugCan, 1, 3, Ease::InQuad);
    // Only the child is faded back in; the parents stay clear.
    AlphaTo(goAgatsumaChild, 1, 3, Ease::InQuad);
    co_await Wait(3);
    WalkTo(goAgatsumaChild, -43, 0.5f);
    co_await Wait(1);
    WalkTo(goAgatsumaChild, -33, 0.5f, [this] { Kick(goAgatsumaChild, CHILD_KICK); });
    co_await Wait(5);
    WalkTo(goAgatsumaChild, -43, 0.5f);
    co_await Wait(1);
    FlipX(goAgatsumaChild, true);
    WalkTo(goAgatsumaChild, -120, 1);
    co_await Wait(5);
    FadeAll(goDrugCan, 0, 3, Ease::OutQuad);
    AlphaTo(goBall, 0, 3, Ease::OutQuad);
    co_await Wait(1);
    if (auto* smoke = goSmoke ? goSmoke->GetComponent<ParticleSystem>() : nullptr) smoke->Stop();
    // With the second before it this makes 4, so the 3-second fade of cans and ball is over before
    // the bodies appear.
    co_await Wait(3);

    Show(goBodies);
    FadeAll(Bodies(), 1, 3, Ease::InQuad);
    co_await Wait(1);
    Trigger(goChild2, "shake");
    Trigger(goBody_mum, "Default");
    co_await Wait(4);
    Trigger(goChild2, "east");
    Handle<GameObject> child = goChild2, dad = goBody_dad;
    // Two steps of 0.6 seconds, across and then down. The father's trigger waits for the end at
    // 1.2, well inside the 5-second wait.
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(goChild2, 40, 0.6f))
        .AppendCallback([child] { Trigger(child, "front"); })
        .Append(Tweens::LocalMoveY(goChild2, -39.5f, 0.6f))
        .AppendCallback([child, dad] {
            Trigger(child, "shake");
            Trigger(dad, "Default");
        })
        .SetTarget(goChild2);
    co_await Wait(5);
    int order = 100;
    // The first body gets 100 and those after it 101, so the first is drawn behind the others.
    for (const auto& body : Bodies()) {
        if (SpriteRenderer* sr = Picture(body)) sr->sortingOrder = order;
        order = 101;
    }
    if (AudioSource* source = OwnSource()) Tweens::Fade(Handle<AudioSource>(source), 0, 3).SetEase(Ease::Linear);
    FadeTo(goFade, Color::White(), 3, Ease::InQuad);
    // The bodies lose their blue tint in the same 3 seconds as the screen turns white and the
    // sound fades.
    for (const auto& body : Bodies()) TintTo(body, Color::White(), 3, Ease::InQuad);
    co_await Wait(3);
    StopOwnSource();
    ChangeImmediately(next_stage_id);
}

// Some walk callbacks hold this controller, so their tweens must not outlive it.
void ep3_3_controller::OnDisable() { KillTweensUnder(gameObject()); }

}  // namespace vemra

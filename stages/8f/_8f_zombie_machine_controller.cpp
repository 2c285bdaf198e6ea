/*
 * Opens the capsule by lever and keeps its contents out of reach until then. The lever saves the
 * open state and Tanaka's crawl position at once, without waiting for the animations; _Start()
 * later rebuilds the room from those fields. ZombieCapsuleEvent carries the opening on:
 * OnEndOpen() sets the girl moving, and a separate call triggers the vomit with its sound.
 */
#include "stages/8f/_8f_zombie_machine_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "stages/8f/zombie_tanaka.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_8f_zombie_machine_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_8f_zombie_machine_controller, animLever, animGlassShield, goGirl_Tanaka, goVomit, goGirl_crawl,
                 animMonitor, colDataDisk, goShelf, goArrow_Left);
    VEMRA_METHODS(_8f_zombie_machine_controller, OnClickLever, OnClickGirl_Tanaka);
}

VEMRA_REGISTER(ZombieCapsuleEvent) {
    VEMRA_FIELDS(ZombieCapsuleEvent, animGirl, animVomit);
    VEMRA_METHODS(ZombieCapsuleEvent, PlaySound, OnEndOpen, Vomit);
}

namespace {

// For a handle to the collider itself; room::EnableCollider() takes the object that carries it.
void EnableCollider(const Handle<Collider2D>& c, bool on) {
    if (Collider2D* collider = c.get()) collider->SetEnabled(on);
}

}  // namespace

void _8f_zombie_machine_controller::_Start() {
    const UserStatus& s = Status();
    // Behind the glass neither she nor the disk can be reached.
    EnableCollider(colDataDisk, false);
    room::EnableCollider(goGirl_Tanaka, false);
    if (s.zombie_capsule_open) {
        Trigger(animGlassShield, "init");
        Trigger(animMonitor, "error");
        if (!s.IsAcquisitionItem(Item::DATA_DISK)) EnableCollider(colDataDisk, true);
        if (GameObject* girl = goGirl_Tanaka.get(); girl && girl->activeSelf()) {
            room::EnableCollider(goGirl_Tanaka, true);
            Trigger(goGirl_Tanaka, "init");
            Show(goVomit);
        }
    }
    if (s.tanaka_crawl_pos != Config::TANAKA_CRAWL_NONE) {
        // Must follow the block above: hiding her sooner would make activeSelf() false there and
        // leave out the vomit.
        Hide(goGirl_Tanaka);
        if (s.tanaka_crawl_pos == Config::TANAKA_CRAWL_ROOM) Show(goGirl_crawl);
    }
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_BOTTOM) {
        ShowOneOf(goShelf, 1);
        Show(goArrow_Left);
    }
}

void _8f_zombie_machine_controller::OnClickLever() {
    Trigger(animLever, "on");
    UserStatus& s = Status();
    // The lever moves on each pull, but the capsule opens only once.
    if (s.zombie_capsule_open) return;
    Trigger(animGlassShield, "on");
    Trigger(animMonitor, "error");
    room::EnableCollider(goGirl_Tanaka, true);
    s.zombie_capsule_open = true;
    // Takes effect in _Start(): if the position is unchanged on the next visit, she is out of the
    // capsule and crawling in this room.
    s.tanaka_crawl_pos = Config::TANAKA_CRAWL_ROOM;
    s.step_zombie_capsule_opened = s.step_count;
    EnableCollider(colDataDisk, true);
}

void _8f_zombie_machine_controller::OnClickGirl_Tanaka() { TapZombieTanaka(); }

// Qualified, since the bare name would call this method again without end.
void ZombieCapsuleEvent::PlaySound(int nSound) { room::PlaySound(nSound); }

void ZombieCapsuleEvent::OnEndOpen() { Trigger(animGirl, "on"); }

void ZombieCapsuleEvent::Vomit() {
    Trigger(animVomit, "on");
    room::PlaySound(SOUND_VOMIT);
}

}  // namespace vemra

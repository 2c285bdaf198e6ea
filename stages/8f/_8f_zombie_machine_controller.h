#pragma once
// 8F zombie machine: Tanaka sealed in a capsule that has turned her. Its lever opens
// the glass; she slumps out and starts her crawl towards the roof, and the data
// disk in the machine's slot can be taken. The medicine purifies her.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class Animator;
class Collider2D;

class _8f_zombie_machine_controller : public StageObject {
    VEMRA_COMPONENT(_8f_zombie_machine_controller)
public:
    Handle<Animator> animLever;
    Handle<Animator> animGlassShield;
    Handle<GameObject> goGirl_Tanaka;  // in the capsule, with an animator and a collider
    Handle<GameObject> goVomit;
    Handle<GameObject> goGirl_crawl;   // out on the floor, crawling
    Handle<Animator> animMonitor;
    Handle<Collider2D> colDataDisk;
    std::vector<Handle<GameObject>> goShelf;  // [0] in place, [1] moved with the shaft at the bottom
    Handle<GameObject> goArrow_Left;

    void OnClickLever();
    void OnClickGirl_Tanaka();

protected:
    void _Start() override;
};

// The capsule's opening clip calls these.
class ZombieCapsuleEvent : public Component {
    VEMRA_COMPONENT(ZombieCapsuleEvent)
public:
    Handle<Animator> animGirl;
    Handle<Animator> animVomit;

    static constexpr int SOUND_VOMIT = 89;

    void PlaySound(int nSound);
    void OnEndOpen();
    void Vomit();
};

}  // namespace vemra

#pragma once
// Items lying in the rooms. Tapping one offers it through the HUD's acquire
// dialog; the dialog's Yes takes it into the inventory and calls OnAcquire. Some
// can be put back at a place in their room (OnClickItemStore, reached through an
// ItemPutBackPlace on the place's object); the subclasses add what picking up or
// putting back each special item changes in the record.
#include "engine/registry.h"

namespace vemra {

class BatteryIndicatorController;

class ItemController : public Component {
    VEMRA_COMPONENT(ItemController)
public:
    int item_id = 0;

    // A taken item never shows again in its room.
    virtual void Init();
    // Taken: the object goes.
    virtual void OnAcquire();
    // Bound to a tap on the item.
    void ClickItem();

protected:
    void Start() override { Init(); }
    // The selected inventory item is this object's item.
    bool IsOwnItemSelected() const;
    static void PlaySe(int nSound);
};

// Put back where it was taken, so it deactivates instead of going.
class ReplaceItemController : public ItemController {
    VEMRA_COMPONENT(ReplaceItemController)
public:
    void OnAcquire() override;
    void OnClickItemStore();
    // The put-back sound of an item, or 0 for none.
    static int StoreSound(int item_id);
};

class BloodTubController : public ReplaceItemController {
    VEMRA_COMPONENT(BloodTubController)
public:
    void OnAcquire() override;
};

class BatteryItemController : public ItemController {
    VEMRA_COMPONENT(BatteryItemController)
public:
    Handle<BatteryIndicatorController> scIndicator;  // optional
    Handle<GameObject> goScissorsOnWall;             // optional
    void OnAcquire() override;
};

// The new blackout cover on the roof solar panel. Taking it off while the shaft
// hangs one level low (powered and cabled) lifts the shaft; putting it on while the
// shaft is at normal height lowers it.
class BlackoutItemNewController : public ItemController {
    VEMRA_COMPONENT(BlackoutItemNewController)
public:
    Handle<GameObject> goSolarPanel;
    Handle<GameObject> goBase;  // shaken while the shaft moves
    static constexpr float COVERING_WAIT = 1.0f;
    static constexpr float SHAFT_SOUND_DELAY = 1.0f;
    static constexpr float SHAFT_SOUND_VOLUME = 0.5f;
    static constexpr float SHAKE_TIME = 3.2f;
    static constexpr int SHAKE_FLASHES = 60;
    // Half a design unit, shaken 60 times while the shaft moves: a rumble.
    static constexpr float SHAKE_DEPTH = -0.5f;

    void OnAcquire() override;
    void OnClickItemStore();
    void MoveShaft();
    // Called from the cover's animations.
    void PlaySound(int nSound) { PlaySe(nSound); }

protected:
    void OnDisable() override;
};

class BlackoutItemOldController : public ItemController {
    VEMRA_COMPONENT(BlackoutItemOldController)
public:
    void OnAcquire() override;
    void OnClickItemStore();
    // Called from the cover's animations.
    void PlaySound(int nSound) { PlaySe(nSound); }
};

class ItemBallController : public ItemController {
    VEMRA_COMPONENT(ItemBallController)
public:
    void Init() override {}  // the rooms decide where the ball shows
    void OnAcquire() override;
};

class ItemChaincutterController : public ItemController {
    VEMRA_COMPONENT(ItemChaincutterController)
public:
    void OnAcquire() override;
    void OnClickItemStore();
};

class ItemController_DistortedKey : public ItemController {
    VEMRA_COMPONENT(ItemController_DistortedKey)
public:
    void Init() override {}  // the 6F press room decides
    void OnAcquire() override;
};

class ItemScissorsController : public ItemController {
    VEMRA_COMPONENT(ItemScissorsController)
public:
    void OnAcquire() override;
};

class ScissorsController : public ItemController {
    VEMRA_COMPONENT(ScissorsController)
public:
    Handle<GameObject> goBloodSplash;
    void OnAcquire() override;
};

// The place an item is put back at (a socket, a stand, a table): its tap hands
// the put-back to the item, which may be inactive while it is carried.
class ItemPutBackPlace : public Component {
    VEMRA_COMPONENT(ItemPutBackPlace)
public:
    Handle<ItemController> scItem;
    void OnClickItemStore();
};

}  // namespace vemra

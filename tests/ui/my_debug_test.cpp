/*
 * Checks that adding MyDebug puts the game into an advanced state, with items in the inventory and
 * doors and machines already enabled, and that the listed scene files do not mention it.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_manager.h"
#include "sound/audio_manager.h"
#include "tests/ui/front_end_fixture.h"
#include "ui/my_debug.h"

namespace vemra {
namespace {

using MyDebugTest = FrontEndTest;

// The audio manager, inventory and hud are created first and given a frame, so they are in place
// when MyDebug is added and fills them during the next frame.
TEST_F(MyDebugTest, SetsUpTheDeepStateWhenAddedToAScene) {
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    GameObject* inv_object = GameObject::Create("Inventory");
    auto* inv = inv_object->AddComponent<InventoryController>();
    inv_object->AddComponent<ItemManager>();
    Instantiate("ui/hud");
    engine.RunFrames(1);
    GameObject::Create("Debug")->AddComponent<MyDebug>();
    engine.RunFrames(1);
    EXPECT_EQ(CountLines("DEBUG"), 1);
    EXPECT_TRUE(inv->IsSlotIn(Item::AGATSUMA_KEY_1));
    EXPECT_TRUE(inv->IsSlotIn(Item::RENATURATION));
    const UserStatus& s = UserProfile::Instance().GetUserStatus();
    EXPECT_TRUE(s.maingate_open && s.backyard_door_unlock && s.central_shaft_cable &&
                s.telepod_server_connect && s.enable_ev_cargo);
    EXPECT_EQ(s.central_shaft_pos, 1);
    EXPECT_EQ(s.telepod_marker_4f, 3);
    EXPECT_EQ(s.telepod_marker_7f, 3);
    EXPECT_EQ(s.tanaka_crawl_pos, 3);
}

TEST(MyDebugScenes, NoShippedSceneCarriesIt) {
    for (const char* scene : {"scenes/title.json", "scenes/main.json", "ui/hud.json"}) {
        auto text = Resources::LoadText(scene);
        // A file that cannot be loaded stops the test here; otherwise a wrong path would look like
        // a scene without the component.
        ASSERT_TRUE(text) << scene;
        EXPECT_EQ(text->find("MyDebug"), std::string::npos) << scene;
    }
}

}  // namespace
}  // namespace vemra

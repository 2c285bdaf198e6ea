// The eighth floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates; and the two girls' clocks (the acid
// on Utsunomiya, Tanaka's crawl) as steps are taken in other rooms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sound/audio_loop.h"
#include "text/girl_info.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

class EighthFloorTest : public RoomTest {
protected:
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    bool ColliderOn(std::string_view path) const {
        GameObject* o = Obj(path);
        auto* c = o ? o->GetComponent<Collider2D>() : nullptr;
        return c && c->enabled();
    }
    AudioLoop* shower() { return audio->GetAudioLoop_acid_shower(); }
    static std::string Clip(int n) {
        char name[16];
        std::snprintf(name, sizeof name, "se_%03d", n);
        return name;
    }
    SpriteRef SpriteOf(std::string_view path) { return Comp<SpriteRenderer>(path)->sprite; }
    static SpriteRef Named(const char* name) { return SpriteLibrary::Get(name); }
    // Leaves by the arrow, as a player does: one step.
    void Walk(std::string_view arrow, int to) {
        Tap(arrow);
        Wait(0.5f);
        ASSERT_EQ(status().current_stage_id, to) << arrow;
    }
    // The record written out as a save and read back, as a loaded game has it.
    void SaveAndReload() {
        const std::string saved = UserProfile::Instance().CreateSaveData();
        ASSERT_FALSE(saved.empty());
        status() = UserProfile::DecodeUserStatus(saved);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) gc->ProceedStep();
    }
};

// ---- central: the key hole ----

TEST_F(EighthFloorTest, TheGoldenKeyJoinsTheServersAndTheStreamRunsOnlyWithTheShaftLow) {
    struct Case {
        int shaft, key;
        const char* holder;
        bool stream;
    };
    for (const Case c : {Case{Config::MAIN_SHAFT_LEVEL_LOW, Item::GOLDEN_KEY_1, "Base Layer.plugging", true},
                         Case{Config::MAIN_SHAFT_LEVEL_NORMAL, Item::GOLDEN_KEY_2, "Base Layer.lowering", false},
                         Case{Config::MAIN_SHAFT_LEVEL_BOTTOM, Item::GOLDEN_KEY_3, "Base Layer.lowering", false}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft);
        Fresh();
        status().central_shaft_pos = c.shaft;
        Enter(71);
        EXPECT_EQ(Shown("base/connector_left"), c.shaft == Config::MAIN_SHAFT_LEVEL_LOW);
        EXPECT_EQ(Shown("base/connector_right"), c.shaft == Config::MAIN_SHAFT_LEVEL_LOW);
        Hold(Item::BALL);
        Tap("base/keyhole");
        EXPECT_FALSE(status().server_inter_connect);
        Hold(c.key);
        const int keys_before = EffectsStarted(Clip(87));
        Tap("base/keyhole");
        EXPECT_TRUE(status().server_inter_connect);
        EXPECT_EQ(status().item_status[c.key], 2);
        EXPECT_FALSE(Holds(c.key));
        EXPECT_EQ(EffectsStarted(Clip(87)), keys_before + 1);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/cable_holder"), c.holder);
        Wait(0.6f);
        EXPECT_FALSE(Shown("base/stream"));  // the plug is still on its way
        Wait(0.3f);
        EXPECT_EQ(Shown("base/stream"), c.stream);

        // A second golden key stays in hand.
        Hold(Item::GOLDEN_KEY_1 == c.key ? Item::GOLDEN_KEY_2 : Item::GOLDEN_KEY_1);
        Tap("base/keyhole");
        EXPECT_TRUE(Holds(Item::GOLDEN_KEY_1 == c.key ? Item::GOLDEN_KEY_2 : Item::GOLDEN_KEY_1));
    }
}

TEST_F(EighthFloorTest, TheCentralRoomShowsTheLinkByTheShaftsHeightOnEachVisit) {
    struct Case {
        int shaft;
        bool connected;
        const char* holder;
        bool stream;
    };
    for (const Case c : {Case{0, false, "Base Layer.up", false}, Case{1, false, "Base Layer.up", false},
                         Case{1, true, "Base Layer.plugged", true}, Case{0, true, "Base Layer.dangling", false},
                         Case{2, true, "Base Layer.dangling", false}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " connected " << c.connected);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().server_inter_connect = c.connected;
        Enter(71);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/cable_holder"), c.holder);
        EXPECT_EQ(Shown("base/stream"), c.stream);
    }
    // Connected with the shaft at its height, then lowered: the next visit streams.
    Fresh();
    Enter(71);
    Hold(Item::GOLDEN_KEY_2);
    Tap("base/keyhole");
    Wait(1);
    EXPECT_FALSE(Shown("base/stream"));
    status().central_shaft_pos = Config::MAIN_SHAFT_LEVEL_LOW;
    Walk("arrows/way/down", 61);
    Enter(71);
    EXPECT_TRUE(Shown("base/stream"));
}

// ---- west stairs: the scissors' place ----

TEST_F(EighthFloorTest, TheScissorsAreLaidOnTheStandWithAkutsusBloodIfSheDied) {
    for (const bool akutsu_dead : {false, true}) {
        SCOPED_TRACE(akutsu_dead ? "Akutsu dead" : "Akutsu alive");
        Fresh();
        status().girl_dead[Girl::AKUTSU] = akutsu_dead;
        Enter(72);
        EXPECT_FALSE(Shown("base/stand/scissors"));
        Hold(Item::CHAIN_CUTTER);
        Tap("base/stand");
        EXPECT_FALSE(Shown("base/stand/scissors"));
        EXPECT_TRUE(Holds(Item::CHAIN_CUTTER));
        Hold(Item::SCISSORS);
        Tap("base/stand");
        EXPECT_TRUE(status().set_west_scissors);
        EXPECT_EQ(status().item_status[Item::SCISSORS], 0);
        EXPECT_FALSE(Holds(Item::SCISSORS));
        EXPECT_EQ(EffectsStarted(Clip(45)), 1);
        EXPECT_TRUE(Shown("base/stand/scissors"));
        EXPECT_EQ(Shown("base/stand/scissors/blood"), akutsu_dead);

        Walk("arrows/way/right", 73);
        Enter(72);
        EXPECT_TRUE(Shown("base/stand/scissors"));
        EXPECT_TRUE(ColliderOn("base/stand/scissors"));
        EXPECT_EQ(Shown("base/stand/scissors/blood"), akutsu_dead);

        // Taken up again, they are off the stand.
        Tap("base/stand/scissors");
        Press(Window("ItemInfo"), "OnClickYes");
        EXPECT_TRUE(Holds(Item::SCISSORS));
        EXPECT_FALSE(status().set_west_scissors);
        Enter(73);
        Enter(72);
        EXPECT_FALSE(Shown("base/stand/scissors"));
    }
}

}  // namespace
}  // namespace vemra

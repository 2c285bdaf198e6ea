// The third floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "sound/audio_loop.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Pose() looks at these paths and no others, so a new pose for her must be added here or it goes
// unnoticed and Pose() still answers "". The order here is also the order of names in a joined
// answer.
constexpr const char* kAgatsumaPoses[] = {"base/girl_bind", "base/girl_dead", "base/girl_free", "base/girl_escape",
                                          "base/girl_injured", "base/girl_free_dead"};

class ThirdFloorTest : public RoomTest {
protected:
    AudioLoop* stream() { return audio->GetAudioLoop_blood_stream(); }
    // False covers two cases, a collider that is switched off and a path without one. The key's
    // collider is therefore also checked for true, once the cover is off.
    bool ColliderOn(std::string_view path) {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Which of Agatsuma's poses shows; "" for none.
    std::string Pose() const {
        std::string pose;
        // Poses showing together are joined, as in "base/girl_bind + base/girl_dead". Such a
        // string equals no single path, so a comparison with one pose also proves that the others
        // are hidden.
        for (const char* p : kAgatsumaPoses)
            if (Shown(p)) pose += pose.empty() ? p : std::string(" + ") + p;
        return pose;
    }
    // The tap only starts the change of room, and the half second lets it finish. Nothing is
    // checked here, so callers compare current_stage_id themselves.
    void GoTo(const char* arrow) {
        Tap(arrow);
        Wait(0.5f);
    }
};

// ---- big syringe: Agatsuma ----


TEST_F(ThirdFloorTest, HandleDrivesTheNeedleInOnceAndTheBloodStartsToRun) {
    Enter(23);
    EXPECT_FALSE(ColliderOn("base/key"));  // under the cover
    // The tap itself writes both flags to the record and uncovers the key. Needle, sound, pose and
    // stream follow over the next seconds.
    Tap("base/handle");
    EXPECT_TRUE(status().syringe_expanded);
    EXPECT_TRUE(status().syringe_injected);
    EXPECT_EQ(EffectsStarted("se_030"), 1);
    EXPECT_EQ(TriggerState("base/gear"), "Base Layer.turning");
    EXPECT_TRUE(ColliderOn("base/key"));

    // The waits add up from the tap. At 1.4 s nothing has happened, at 1.55 s the needle's sound
    // has started but she is still merely bound, at 1.65 s she is pained and the needle is full,
    // and at 2.55 s the stream runs. Changing one wait shifts the later checks.
    Wait(1.4f);
    EXPECT_EQ(EffectsStarted("se_029"), 0);
    EXPECT_FALSE(Shown("base/needle/blood"));
    Wait(0.15f);
    EXPECT_EQ(EffectsStarted("se_029"), 1);
    EXPECT_EQ(TriggerState("base/girl_bind"), "Base Layer.bound");
    Wait(0.1f);
    EXPECT_EQ(TriggerState("base/girl_bind"), "Base Layer.pained");
    EXPECT_TRUE(Shown("base/needle/blood"));
    EXPECT_FALSE(Shown("base/blood_stream"));
    EXPECT_FALSE(stream()->IsLoopPlaying());
    Wait(0.9f);
    EXPECT_TRUE(Shown("base/blood_stream"));
    EXPECT_TRUE(stream()->IsLoopPlaying());
    EXPECT_FLOAT_EQ(stream()->GetAudioSource()->volume(), 1);
    // Needle and cover have each moved 20 to the left, from -12.5 and from 34. SyringeRoomTest
    // expects the same end positions when the room is entered with the syringe expanded, so the
    // movement and the restored room have to agree.
    EXPECT_NEAR(Obj("base/needle")->position().x, -32.5f, 0.01f);
    EXPECT_NEAR(Obj("base/needle")->position().y, -26.0f, 0.01f);
    EXPECT_NEAR(Obj("base/cover")->position().x, 14.0f, 0.01f);
    // 540 degrees is one and a half turns. The rotation is compared without folding it into 0 to
    // 360, so a further turn would show up as a different number.
    EXPECT_NEAR(Obj("base/handle")->localRotation(), 540.0f, 0.5f);

    // A turned handle stays put.
    Tap("base/handle");
    // This sound counted 1 right after the first tap and is expected to count 0 now, so
    // EffectsStarted is no running total over the test. Zero means that the second tap started
    // nothing.
    EXPECT_EQ(EffectsStarted("se_030"), 0);
    // Long enough to pass the 1.4 to 1.55 s after a tap in which the needle's sound would come if
    // the handle had turned again.
    Wait(1.6f);
    EXPECT_EQ(EffectsStarted("se_029"), 0);
    EXPECT_NEAR(Obj("base/handle")->localRotation(), 540.0f, 0.5f);
    EXPECT_EQ(TriggerState("base/gear"), "Base Layer.turned");
    // Taps and waiting are not steps. Walking through an arrow is what raises the count, as the
    // central stairs test shows.
    EXPECT_EQ(status().step_count, 1);
}

TEST_F(ThirdFloorTest, TurningMarksTheBloodOnlyOfATubStandingOnThe2FPlate) {
    struct Case {
        int location, type_before, type_after;
    };
    // On the 2F plate the type becomes KID whether it was 1 or 0 before. At locations 1 and 0 the
    // tub keeps the type it had.
    for (const Case c : {Case{Config::BLOOD_TUB_LOCATION_2F, 1, Config::BLOOD_TUB_TYPE_KID}, Case{1, 1, 1},
                         Case{0, 0, 0}, Case{Config::BLOOD_TUB_LOCATION_2F, 0, Config::BLOOD_TUB_TYPE_KID}}) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.type_before);
        // The rows share one scene, so the record starts anew in each pass. With syringe_expanded
        // left over from the row before, the handle would count as turned and the tap would do
        // nothing.
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().blood_tub_location = c.location;
        status().blood_tub_type = c.type_before;
        Enter(23);
        Tap("base/handle");
        // Read straight after the tap, without a wait: the tub is marked when the handle turns,
        // not when the needle arrives about 1.5 s later.
        EXPECT_EQ(status().blood_tub_type, c.type_after);
        EXPECT_EQ(status().blood_tub_location, c.location);
    }
    // Freed first, the turn draws no blood and marks no tub.
    status() = UserStatus(UserStatus::NoDraw{});
    status().step_count = 1;
    status().blood_tub_location = Config::BLOOD_TUB_LOCATION_2F;
    status().free_agatsuma = true;
    Enter(23);
    Tap("base/handle");
    EXPECT_FALSE(status().syringe_injected);
    // The type was not set after the reset, so MUM is what a new record holds. KID here would mean
    // that the turn had marked the tub.
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_MUM);
}

TEST_F(ThirdFloorTest, RopesGiveOnlyToTheScissorsAndCuttingFirstSparesHer) {
    Enter(23);
    Hold(Item::HAMMER);
    Tap("base/rope_0");
    EXPECT_FALSE(status().free_agatsuma);
    EXPECT_EQ(EffectsStarted("se_062"), 0);

    Hold(Item::SCISSORS);
    // One cut on either rope removes both. This test cuts rope_1, the tests below cut rope_0.
    Tap("base/rope_1");
    EXPECT_TRUE(status().free_agatsuma);
    EXPECT_TRUE(Holds(Item::SCISSORS));
    // Scissors are not spent: they stay selected with status 1, while the hammer goes to 2 when it
    // breaks the vase.
    EXPECT_EQ(status().item_status[Item::SCISSORS], 1);
    EXPECT_EQ(EffectsStarted("se_062"), 1);
    EXPECT_FALSE(Shown("base/rope_0"));
    EXPECT_FALSE(Shown("base/rope_1"));
    EXPECT_TRUE(Shown("base/rope_cut"));
    EXPECT_EQ(Pose(), "base/girl_free");
    EXPECT_FALSE(Shown("base/blood_floor"));

    // Turned afterwards, the needle meets nobody: she only steps out of its way.
    Tap("base/handle");
    EXPECT_TRUE(status().syringe_expanded);
    EXPECT_FALSE(status().syringe_injected);
    EXPECT_EQ(Pose(), "base/girl_escape");
    // Three seconds pass both the moment of the injection, about 1.5 s, and the start of the
    // stream, before 2.55 s, so a late effect would be caught.
    Wait(3);
    EXPECT_EQ(EffectsStarted("se_029"), 0);
    EXPECT_FALSE(Shown("base/needle/blood"));
    EXPECT_FALSE(Shown("base/blood_stream"));
    EXPECT_FALSE(stream()->IsLoopPlaying());

    // Going out and back builds the pose from the record: free and expanded but not injected gives
    // girl_escape.
    Enter(21);
    Enter(23);
    EXPECT_EQ(Pose(), "base/girl_escape");
    EXPECT_FALSE(Shown("base/blood_floor"));
}

TEST_F(ThirdFloorTest, CuttingHerLooseWhileSheBleedsStopsTheStream) {
    Enter(23);
    Tap("base/handle");
    // The stream has to be running before the cut, and it starts no later than 2.55 s after the
    // tap.
    Wait(2.6f);
    ASSERT_TRUE(stream()->IsLoopPlaying());
    Hold(Item::SCISSORS);
    Tap("base/rope_0");
    EXPECT_TRUE(status().free_agatsuma);
    EXPECT_EQ(Pose(), "base/girl_injured");
    EXPECT_TRUE(Shown("base/blood_floor"));
    // The cut does not hide the stream at once. It stays in view while its sound fades, and both
    // are gone by 1.1 s.
    EXPECT_TRUE(Shown("base/blood_stream"));
    Wait(0.5f);
    // From a volume of 1, a fade of about a second is near 0.5 by now. The bound of 0.7 leaves
    // room for a few frames either way.
    EXPECT_LT(stream()->GetAudioSource()->volume(), 0.7f);
    Wait(0.6f);
    EXPECT_FALSE(Shown("base/blood_stream"));
    EXPECT_FALSE(stream()->IsLoopPlaying());
}

TEST_F(ThirdFloorTest, CutLooseAfterSheBledOutSheFallsDead) {
    // Written by hand instead of walking until she has bled out. Blood level, death and both
    // syringe flags together make the room open on girl_dead.
    status().syringe_expanded = true;
    status().syringe_injected = true;
    status().body_blood_level = 0;
    status().girl_dead[Girl::AGATSUMA] = true;
    Enter(23);
    EXPECT_EQ(Pose(), "base/girl_dead");
    EXPECT_FALSE(Shown("base/blood_stream"));
    Hold(Item::SCISSORS);
    Tap("base/rope_0");
    EXPECT_TRUE(Shown("base/blood_floor"));
    // The floor's blood shows at once, but the fall comes between 0.15 and 0.25 s after the cut,
    // with its sound and the new pose together.
    Wait(0.15f);
    EXPECT_EQ(EffectsStarted("se_081"), 0);
    EXPECT_EQ(Pose(), "base/girl_dead");
    Wait(0.1f);
    EXPECT_EQ(EffectsStarted("se_081"), 1);
    EXPECT_EQ(Pose(), "base/girl_free_dead");
    // Lying dead, she is no one to take along.
    Tap("base/girl_free_dead");
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
}

// One row of the table: what the record holds on entry, from expanded to pod, then what the room
// has to show, from pose to floor_blood.
struct SyringeRoomCase {
    const char* what;
    bool expanded, injected, free;
    int blood;
    bool dead, rescued;
    // The girl who rode the pod, -1 for none. A 3 takes Agatsuma out of the room, a 6 leaves her
    // there.
    int pod;
    const char* pose;
    bool stream, needle_blood, floor_blood;
};

class SyringeRoomTest : public ThirdFloorTest, public ::testing::WithParamInterface<SyringeRoomCase> {};

TEST_P(SyringeRoomTest, ReEnteringShowsWhatTheRecordSays) {
    const SyringeRoomCase c = GetParam();
    status().syringe_expanded = c.expanded;
    status().syringe_injected = c.injected;
    status().free_agatsuma = c.free;
    status().body_blood_level = c.blood;
    status().girl_dead[Girl::AGATSUMA] = c.dead;
    status().girl_rescued[Girl::AGATSUMA] = c.rescued;
    status().pod_ride_girl = c.pod;
    Enter(23);
    // A single frame and no longer wait: the room has to open in its final state and not play the
    // injection again.
    engine.RunFrames(1);
    EXPECT_EQ(Pose(), c.pose);
    EXPECT_EQ(Shown("base/blood_stream"), c.stream);
    EXPECT_EQ(stream()->IsLoopPlaying(), c.stream);
    EXPECT_EQ(Shown("base/needle/blood"), c.needle_blood);
    EXPECT_EQ(Shown("base/blood_floor"), c.floor_blood);
    EXPECT_EQ(Shown("base/rope_0"), !c.free);
    EXPECT_EQ(Shown("base/rope_1"), !c.free);
    EXPECT_EQ(Shown("base/rope_cut"), c.free);
    EXPECT_EQ(ColliderOn("base/key"), c.expanded);
    const float needle_x = c.expanded ? -32.5f : -12.5f;
    EXPECT_NEAR(Obj("base/needle")->position().x, needle_x, 0.01f);
    EXPECT_NEAR(Obj("base/cover")->position().x, c.expanded ? 14.0f : 34.0f, 0.01f);
    // Her bound pose is the one showing only while she is injected, alive and still tied, so its
    // animation state is checked for those rows alone.
    if (c.injected && !c.free && !c.dead) {
        EXPECT_EQ(TriggerState("base/girl_bind"), "Base Layer.pained");
    }
}

// The rows fix the borders. The stream runs at a blood level of 60 and 58 but not at 57, while the
// needle stays full. Blood lies on the floor only when she is both injected and free: "freed, then
// turned" has none, "freed injured" has it.
INSTANTIATE_TEST_SUITE_P(
    Syringe, SyringeRoomTest,
    ::testing::Values(
        SyringeRoomCase{"untouched", false, false, false, 60, false, false, -1, "base/girl_bind", false, false, false},
        SyringeRoomCase{"just injected", true, true, false, 60, false, false, -1, "base/girl_bind", true, true, false},
        SyringeRoomCase{"two steps on", true, true, false, 58, false, false, -1, "base/girl_bind", true, true, false},
        SyringeRoomCase{"three steps on", true, true, false, 57, false, false, -1, "base/girl_bind", false, true, false},
        SyringeRoomCase{"bled out bound", true, true, false, 0, true, false, -1, "base/girl_dead", false, true, false},
        SyringeRoomCase{"freed unharmed", false, false, true, 60, false, false, -1, "base/girl_free", false, false,
                        false},
        SyringeRoomCase{"freed, then turned", true, false, true, 60, false, false, -1, "base/girl_escape", false,
                        false, false},
        SyringeRoomCase{"freed injured", true, true, true, 30, false, false, -1, "base/girl_injured", false, true,
                        true},
        SyringeRoomCase{"freed after bleeding out", true, true, true, 0, true, false, -1, "base/girl_free_dead",
                        false, true, true},
        SyringeRoomCase{"freed and rescued", true, true, true, 30, false, true, -1, "", false, true, true},
        SyringeRoomCase{"rode the pod", true, true, true, 30, false, false, 3, "", false, true, true},
        SyringeRoomCase{"another rode the pod", false, false, true, 60, false, false, 6, "base/girl_free", false,
                        false, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        // googletest takes only letters, digits and underscores in these names, so "freed, then
        // turned" becomes freed__then_turned. Two rows must not end up with the same name. The
        // cast is needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ThirdFloorTest, FreedAgatsumaIsTakenAlongOnlyOnceFree) {
    Enter(23);
    Tap("base/girl_bind");
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
    for (const char* pose : {"base/girl_free", "base/girl_escape", "base/girl_injured"}) {
        SCOPED_TRACE(pose);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().free_agatsuma = true;
        // The two flags choose the pose: neither gives girl_free, expanded alone gives
        // girl_escape, and both give girl_injured.
        status().syringe_expanded = std::string(pose) != "base/girl_free";
        status().syringe_injected = std::string(pose) == "base/girl_injured";
        status().body_blood_level = 40;
        Enter(23);
        ASSERT_TRUE(Shown(pose));
        Tap(pose);
        GameObject* w = Window("GirlInfo");
        // Stops here when no window opened, since the next line presses a button in it.
        ASSERT_TRUE(w);
        Press(w, "OnClickYes");
        EXPECT_TRUE(status().girl_rescued[Girl::AGATSUMA]);
        EXPECT_EQ(Pose(), "");
        // The second look, after leaving and returning, shows that her absence comes from the
        // record and not just from the pose being hidden on the spot.
        Enter(21);
        Enter(23);
        EXPECT_EQ(Pose(), "");
    }
}

TEST_F(ThirdFloorTest, GoldenKeyUnderTheCoverIsTakenOnce) {
    // With the syringe already expanded the cover is off on entry, so the key can be tapped
    // without turning the handle.
    status().syringe_expanded = true;
    Enter(23);
    ASSERT_TRUE(ColliderOn("base/key"));
    Tap("base/key");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_EQ(status().item_status[Item::GOLDEN_KEY_1], 1);
    Enter(21);
    Enter(23);
    EXPECT_FALSE(Shown("base/key"));
    // Used up elsewhere, it still never comes back.
    status().item_status[Item::GOLDEN_KEY_1] = 2;
    Enter(21);
    Enter(23);
    EXPECT_FALSE(Shown("base/key"));
}

TEST_F(ThirdFloorTest, LeavingTheSyringeRoomFadesTheStreamAndStopsThePendingInjection) {
    status().syringe_expanded = true;
    status().syringe_injected = true;
    Enter(23);
    ASSERT_TRUE(stream()->IsLoopPlaying());
    GoTo("arrows/way/right");
    EXPECT_EQ(status().current_stage_id, 21);
    // The sound outlasts the room: it has to fade out after the change to 21, which takes about a
    // second.
    Wait(1.1f);
    EXPECT_FALSE(stream()->IsLoopPlaying());

    // Leaving a moment after the turn: the needle's sound and stream never follow.
    status() = UserStatus(UserStatus::NoDraw{});
    status().step_count = 1;
    Enter(23);
    Tap("base/handle");
    // Half a second is well before the needle's sound at about 1.5 s, so the injection is still
    // pending when the room goes. The 3 s after the change would reveal it if it still ran.
    Wait(0.5f);
    gc->ChangeStage(21, 0);
    Wait(3);
    EXPECT_EQ(status().current_stage_id, 21);
    EXPECT_EQ(EffectsStarted("se_029"), 0);
    EXPECT_FALSE(stream()->IsLoopPlaying());
    // The flag was written by the tap, so leaving early cuts off what is seen and heard but does
    // not undo the injection.
    EXPECT_TRUE(status().syringe_injected);
    // Back at once she is pained, the needle full and the stream running.
    Enter(23);
    EXPECT_EQ(TriggerState("base/girl_bind"), "Base Layer.pained");
    EXPECT_TRUE(Shown("base/needle/blood"));
    EXPECT_TRUE(stream()->IsLoopPlaying());
}

// ---- evil plant: the Lady ----

struct PlantRoomCase {
    const char* what;
    bool fell;
    int growth;
    bool dead, rescued;
    // As in the syringe table, -1 means nobody. A 6 takes the Lady out of the room.
    int pod;
    bool broken;
    const char* ivy;  // "", "reaching" or "over"
    bool head;
    const char* lady;  // "", "body", "evacuation"
};

class PlantRoomTest : public ThirdFloorTest, public ::testing::WithParamInterface<PlantRoomCase> {};

TEST_P(PlantRoomTest, TheIvyAndTheLadyShowAsTheRecordSays) {
    const PlantRoomCase c = GetParam();
    status().flower_pot_fell = c.fell;
    status().plant_glow_step = c.growth;
    status().girl_dead[Girl::LADY] = c.dead;
    status().girl_rescued[Girl::LADY] = c.rescued;
    status().pod_ride_girl = c.pod;
    status().broken_vase = c.broken;
    Enter(22);
    // Wrapped in std::string so that the text is compared; two const char* would compare
    // addresses.
    EXPECT_EQ(Shown("base/ivy_reaching"), std::string(c.ivy) == "reaching");
    EXPECT_EQ(Shown("base/ivy_over"), std::string(c.ivy) == "over");
    EXPECT_EQ(Shown("base/lady_head"), c.head);
    EXPECT_EQ(Shown("base/vase"), !c.broken);
    EXPECT_EQ(Shown("base/vase_broken"), c.broken);
    EXPECT_EQ(Shown("base/lady_body"), std::string(c.lady) == "body");
    EXPECT_EQ(Shown("base/lady_evacuation"), std::string(c.lady) == "evacuation");
    // This pose belongs to the visit in which the vase breaks. On entry a living Lady with a
    // broken vase shows as lady_evacuation instead.
    EXPECT_FALSE(Shown("base/lady_rescue"));
}

// The ivy needs the fallen pot and a growth of 25 to reach in; 24 shows none. It is over the vase
// only at 38 with her dead and not gone in the pod: dead at 37, or with pod 6, it is still
// reaching. With the vase broken, she shows as body when dead, as evacuation when alive, and not
// at all once rescued or gone in the pod.
INSTANTIATE_TEST_SUITE_P(
    Plant, PlantRoomTest,
    ::testing::Values(PlantRoomCase{"new game", false, 0, false, false, -1, false, "", true, ""},
                      PlantRoomCase{"grown but no pot", false, 30, false, false, -1, false, "", true, ""},
                      PlantRoomCase{"pot fell, second stage", true, 24, false, false, -1, false, "", true, ""},
                      PlantRoomCase{"past the second stage", true, 25, false, false, -1, false, "reaching", true, ""},
                      PlantRoomCase{"full grown, she died", true, 38, true, false, -1, false, "over", false, ""},
                      PlantRoomCase{"full grown, she lives", true, 38, false, false, -1, true, "reaching", false,
                                    "evacuation"},
                      PlantRoomCase{"full grown, she rode the pod", true, 38, true, false, 6, false, "reaching", true,
                                    ""},
                      PlantRoomCase{"dead otherwise at 37", true, 37, true, false, -1, false, "reaching", true, ""},
                      PlantRoomCase{"vase broken, dead", true, 38, true, false, -1, true, "over", false, "body"},
                      PlantRoomCase{"vase broken, rescued", true, 30, false, true, -1, true, "reaching", false, ""},
                      PlantRoomCase{"vase broken, rode the pod", false, 0, false, false, 6, true, "", false, ""}),
    [](const auto& info) {
        std::string n = info.param.what;
        // Same naming rule as for the syringe rows: "full grown, she died" becomes
        // full_grown__she_died.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ThirdFloorTest, OnlyTheHammerBreaksTheVaseAndItsShardsBounceBack) {
    Enter(22);
    // Taken before the vase breaks, because the shards have to land where they lay. Obj finds them
    // although vase_broken is still hidden.
    std::map<int, Vec2> rest;
    for (int i = 0; i < 5; ++i)
        rest[i] = Obj("base/vase_broken/pieces/shard_" + std::to_string(i))->localPosition();
    Hold(Item::SCISSORS);
    Tap("base/vase");
    EXPECT_FALSE(status().broken_vase);
    EXPECT_TRUE(Holds(Item::SCISSORS));

    Hold(Item::HAMMER);
    Tap("base/vase");
    EXPECT_TRUE(status().broken_vase);
    // 2 marks the hammer as used up; 1 would mean that it is still held.
    EXPECT_EQ(status().item_status[Item::HAMMER], 2);
    EXPECT_EQ(EffectsStarted("se_099"), 1);
    EXPECT_FALSE(Shown("base/vase"));
    EXPECT_TRUE(Shown("base/vase_broken"));
    EXPECT_FALSE(Shown("base/lady_head"));
    EXPECT_TRUE(Shown("base/lady_rescue"));
    // Thrown up by their offsets first.
    const Vec2 offsets[] = {{5, 10}, {-5, 10}, {5, 10}, {-5, 10}, {5, 10}};
    // Read directly after the tap, while the shards are near the top of their throw. More than 5
    // of the 10 upwards leaves room for movement already under way, and sideways only the
    // direction is compared.
    for (int i = 0; i < 5; ++i) {
        const Vec2 p = Obj("base/vase_broken/pieces/shard_" + std::to_string(i))->localPosition();
        EXPECT_GT(p.y, rest[i].y + 5) << i;
        EXPECT_EQ(p.x > rest[i].x, offsets[i].x > 0) << i;
    }
    Wait(0.2f);
    // Shard 0 does not spin; shard 1 is still turning.
    EXPECT_FLOAT_EQ(Obj("base/vase_broken/pieces/shard_0")->localRotation(), 0);
    EXPECT_GT(Obj("base/vase_broken/pieces/shard_1")->localRotation(), 10);
    Wait(0.4f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* shard = Obj("base/vase_broken/pieces/shard_" + std::to_string(i));
        EXPECT_NEAR(shard->localPosition().x, rest[i].x, 0.01f);
        EXPECT_NEAR(shard->localPosition().y, rest[i].y, 0.01f);
        // A whole number of turns may end slightly to either side. Adding 360 before the remainder
        // turns -0.2 into 359.8, and 360.3 becomes 0.3, so both ends of the range count as
        // upright.
        const float turned = std::fmod(shard->localRotation() + 360.0f, 360.0f);
        EXPECT_TRUE(turned < 0.5f || turned > 359.5f) << turned;
    }
}

TEST_F(ThirdFloorTest, BreakingTheVaseFindsTheLadyAliveOrDead) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().girl_dead[Girl::LADY] = dead;
        // The first pass spends its hammer, so the inventory is emptied along with the record
        // before the second one is given.
        inventory->AllDeleteItems();
        Enter(22);
        Hold(Item::HAMMER);
        Tap("base/vase");
        EXPECT_EQ(Shown("base/lady_rescue"), !dead);
        EXPECT_EQ(Shown("base/lady_body"), dead);
    }
}

TEST_F(ThirdFloorTest, TheFreedLadyIsRescuedAndGoneFromTheRoom) {
    Enter(22);
    Tap("base/lady_head");  // in the vase she cannot be taken
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
    Hold(Item::HAMMER);
    Tap("base/vase");
    Tap("base/lady_rescue");
    GameObject* w = Window("GirlInfo");
    ASSERT_TRUE(w);
    // No has to leave both the record and the room as they were, so that she can still be taken
    // later.
    Press(w, "OnClickNo");
    EXPECT_FALSE(status().girl_rescued[Girl::LADY]);
    EXPECT_TRUE(Shown("base/lady_rescue"));

    // Declined, she waits by the wall when the player comes back.
    Enter(24);
    Enter(22);
    EXPECT_TRUE(Shown("base/lady_evacuation"));
    Tap("base/lady_evacuation");
    Press(Window("GirlInfo"), "OnClickYes");
    EXPECT_TRUE(status().girl_rescued[Girl::LADY]);
    EXPECT_FALSE(Shown("base/lady_evacuation"));
    EXPECT_FALSE(Shown("base/lady_rescue"));
    Enter(24);
    Enter(22);
    EXPECT_FALSE(Shown("base/lady_evacuation"));
    EXPECT_FALSE(Shown("base/lady_body"));
}

// ---- central hall, east outside, sink ----

TEST_F(ThirdFloorTest, CentralStairsGoDownToWhatStandsBelowAtTheShaftsHeight) {
    struct Case {
        int height;
        const char* stairs;  // nullptr: none
        int arrives;
    };
    // From the hall at height 0 the stairs lead to 12 and at height 1 to 9. At height 2 neither
    // flight shows, so that row stops before any walking.
    for (const Case c : {Case{0, "arrows/stairs_0/down", 12}, Case{1, "arrows/stairs_1/down", 9}, Case{2, nullptr, 0}}) {
        SCOPED_TRACE(c.height);
        status().central_shaft_pos = c.height;
        Enter(21);
        EXPECT_EQ(Shown("arrows/stairs_0"), c.height == 0);
        EXPECT_EQ(Shown("arrows/stairs_1"), c.height == 1);
        if (!c.stairs) continue;
        // The record is not reset between rows, so the step is measured against the count just
        // before the walk.
        const int steps = status().step_count;
        GoTo(c.stairs);
        EXPECT_EQ(status().current_stage_id, c.arrives);
        EXPECT_EQ(status().step_count, steps + 1);
    }
}

TEST_F(ThirdFloorTest, CentralSideWaysFollowTheShaft) {
    struct Case {
        int height;
        const char* arrow;
        int arrives;
    };
    // At height 0 the side ways lead to this floor's rooms 23 and 22, at height 1 to the second
    // floor's 12 and 14.
    for (const Case c : {Case{0, "arrows/way/left", 23}, Case{0, "arrows/way/right", 22}, Case{1, "arrows/way/left", 12},
                         Case{1, "arrows/way/right", 14}}) {
        SCOPED_TRACE(testing::Message() << c.height << c.arrow);
        status().central_shaft_pos = c.height;
        Enter(21);
        GoTo(c.arrow);
        EXPECT_EQ(status().current_stage_id, c.arrives);
    }
    // Back into the shaft from the syringe and the vase rooms.
    for (int h : {0, 1, 2}) {
        status().central_shaft_pos = h;
        Enter(23);
        GoTo("arrows/way/right");
        // The expected room is asked of ShaftStageID instead of being written out, since it
        // depends on the height set above. The check is that both doors go through the same
        // conversion.
        EXPECT_EQ(status().current_stage_id, ShaftStageID::Instance().ConvertStageID(21)) << h;
        Enter(22);
        GoTo("arrows/way/left");
        EXPECT_EQ(status().current_stage_id, ShaftStageID::Instance().ConvertStageID(21)) << h;
    }
}

TEST_F(ThirdFloorTest, EastLedgeShowsTheIvyPastItsSecondStage) {
    struct Case {
        bool fell;
        int growth;
        bool purified;
        const char* ivy;  // nullptr: none
    };
    // The border lies between 24 and 25, and without the fallen pot even 38 shows nothing.
    // Purified ground does not move the border, it swaps ivy_grown for ivy_withered.
    for (const Case c : {Case{false, 38, false, nullptr}, Case{true, 8, false, nullptr}, Case{true, 24, false, nullptr},
                         Case{true, 25, false, "base/ivy_grown"}, Case{true, 38, false, "base/ivy_grown"},
                         Case{true, 24, true, nullptr}, Case{true, 25, true, "base/ivy_withered"},
                         Case{false, 30, true, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.fell << " " << c.growth << " " << c.purified);
        status().flower_pot_fell = c.fell;
        status().plant_glow_step = c.growth;
        status().ground_purified = c.purified;
        Enter(24);
        for (const char* ivy : {"base/ivy_grown", "base/ivy_withered"})
            EXPECT_EQ(Shown(ivy), c.ivy && std::string(c.ivy) == ivy) << ivy;
    }
    // The last row left the pot unfallen, so no ivy shows now, and the way up to 33 is open all
    // the same.
    Enter(24);
    GoTo("arrows/way/up");
    EXPECT_EQ(status().current_stage_id, 33);
}

// The third of Agatsuma's keys lies on the ledge at every height of the shaft
// (the ledge is outside it), so the pedestal, the chair and the ladder can all
// be opened.
TEST_F(ThirdFloorTest, EastLedgeHoldsAKeyOfAgatsumasUntilTaken) {
    for (int h : {0, 1, 2}) {
        SCOPED_TRACE(h);
        status() = UserStatus(UserStatus::NoDraw{});
        status().central_shaft_pos = h;
        Enter(24);
        EXPECT_TRUE(Shown("base/key"));
    }
    status() = UserStatus(UserStatus::NoDraw{});
    Enter(24);
    Tap("base/key");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::AGATSUMA_KEY_3));
    // The key has to count as one of Agatsuma's for the game's own test too, not just carry the
    // name.
    EXPECT_TRUE(Item::IsAgatsumaKey(Item::AGATSUMA_KEY_3));
    EXPECT_EQ(status().item_status[Item::AGATSUMA_KEY_3], 1);
    Enter(22);
    Enter(24);
    EXPECT_FALSE(Shown("base/key"));
}

TEST_F(ThirdFloorTest, SunkCompartmentFadesTheMinecartOutAndLeadsOutToTheGroundFloor) {
    AudioLoop* minecart = audio->GetAudioLoop_minecart();
    // Started by hand at full volume, so that entering the compartment has something to fade.
    minecart->PlayLoop(1);
    status().central_shaft_pos = 2;
    Enter(29);
    Wait(0.5f);
    EXPECT_TRUE(minecart->IsLoopPlaying());
    // Half of a one-second fade from 1 leaves 0.5. By 1.1 s the loop has to have stopped, not
    // merely be silent.
    EXPECT_NEAR(minecart->GetAudioSource()->volume(), 0.5f, 0.05f);
    Wait(0.6f);
    EXPECT_FALSE(minecart->IsLoopPlaying());
    // Silent, it stays silent.
    Enter(29);
    Wait(1.1f);
    EXPECT_FALSE(minecart->IsLoopPlaying());

    struct Case {
        const char* arrow;
        int arrives;
    };
    for (const Case c : {Case{"arrows/way/left", 9}, Case{"arrows/way/right", 6}, Case{"arrows/way/up", 31},
                         Case{"arrows/way/down", 1}}) {
        // Each way out is tried from a fresh entry, because the walk before it has left the
        // compartment.
        Enter(29);
        GoTo(c.arrow);
        EXPECT_EQ(status().current_stage_id, c.arrives) << c.arrow;
    }
}

}  // namespace
}  // namespace vemra

/*
 * Checks the conversion between game records and JSON: whole records in both directions, single
 * fields by name and index, and the summaries of profile and configuration. Reading and writing
 * report through a returned string that is empty on success and otherwise names the offending
 * field. A failed call must leave its target record as it was, so the tests compare the record
 * after each bad input as well as the message.
 */
#include "core/status_json.h"

#include <gtest/gtest.h>

namespace vemra {
namespace {

TEST(StatusJson, WholeRecordRoundTripsInFieldOrder) {
    UserStatus s;
    s.step_count = 17;
    s.girl_dead[3] = true;
    s.lock_bar_pos = {2, -1, -2};
    Json j = StatusToJson(s);
    ASSERT_EQ(j.size(), 75u);
    std::size_t i = 0;
    // Both lists are walked in step, so the keys must come in the order of Fields(), not merely
    // form the same set.
    for (const auto& item : j.items()) EXPECT_EQ(item.key(), UserStatus::Fields()[i++].name);
    EXPECT_EQ(j["girl_dead"][3], true);
    EXPECT_EQ(j["lock_bar_pos"], Json::parse("[2,-1,-2]"));
    EXPECT_EQ(j["maingate_open"], false);
    UserStatus back;
    ASSERT_EQ(StatusFromJson(j, back), "");
    EXPECT_EQ(back, s);
}

TEST(StatusJson, ReadingAWholeRecordNamesTheBadField) {
    const UserStatus s;
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* error;
    };
    // Each case spoils one thing in an otherwise complete record. 4294967296 is 2 to the power 32,
    // which would silently become 0 if cut to 32 bits. The misspelt key is added beside the real
    // one, so the complaint is an unknown field and not a missing one.
    const Case cases[] = {
        {"missing", [](Json& j) { j.erase("ev_level"); }, "missing field ev_level"},
        {"string for int", [](Json& j) { j["ev_level"] = "4"; },
         "field ev_level: expected an integer"},
        {"float for int", [](Json& j) { j["ev_level"] = 4.5; },
         "field ev_level: expected an integer"},
        {"too big", [](Json& j) { j["ev_level"] = 4294967296LL; },
         "field ev_level: integer out of range"},
        {"number for bool", [](Json& j) { j["is_k16"] = 1; }, "field is_k16: expected a boolean"},
        {"scalar for array", [](Json& j) { j["girl_dead"] = false; },
         "field girl_dead: expected an array of 8 booleans"},
        {"short array", [](Json& j) { j["lock_bar_pos"].erase(0); },
         "field lock_bar_pos: expected 3 elements, got 2"},
        {"bad element", [](Json& j) { j["doll_pos_onchair"][1] = "yes"; },
         "field doll_pos_onchair[1]: expected a boolean"},
        {"unknown", [](Json& j) { j["ev_levle"] = 1; }, "unknown field ev_levle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = StatusToJson(s);
        c.change(j);
        UserStatus out;
        // A marker that differs from the record being read: if fields were stored before the whole
        // input had been checked, 5 would be overwritten.
        out.step_count = 5;
        EXPECT_EQ(StatusFromJson(j, out), c.error);
        EXPECT_EQ(out.step_count, 5);  // untouched on error
    }
    UserStatus out;
    // The top level must be an object; an array is refused whatever it holds.
    EXPECT_NE(StatusFromJson(Json::array(), out), "");
}

TEST(StatusJson, FieldAccessByName) {
    UserStatus s;
    // No index means the whole field, so an array field then takes a complete array; an index
    // picks one element.
    EXPECT_EQ(SetStatusField(s, "step_count", std::nullopt, 12), "");
    EXPECT_EQ(s.step_count, 12);
    EXPECT_EQ(SetStatusField(s, "girl_rescued", 2, 1), "");  // 1/0 accepted for booleans
    EXPECT_TRUE(s.girl_rescued[2]);
    EXPECT_EQ(SetStatusField(s, "lock_bar_pos", std::nullopt, Json::parse("[2,2,-1]")), "");
    EXPECT_EQ(s.lock_bar_pos, (std::array<int32_t, 3>{2, 2, -1}));

    Json v;
    EXPECT_EQ(GetStatusField(s, "girl_rescued", 2, v), "");
    EXPECT_EQ(v, true);
    EXPECT_EQ(GetStatusField(s, "lock_bar_pos", std::nullopt, v), "");
    EXPECT_EQ(v, Json::parse("[2,2,-1]"));

    // Snapshot for the comparison after the bad writes below.
    const UserStatus before = s;
    EXPECT_EQ(SetStatusField(s, "nope", std::nullopt, 1), "unknown field nope");
    // Length 8 allows 0 to 7, so 8 is the first index past the end.
    EXPECT_EQ(SetStatusField(s, "girl_dead", 8, true),
              "index 8 out of range for girl_dead (length 8)");
    EXPECT_EQ(SetStatusField(s, "girl_dead", -1, true),
              "index -1 out of range for girl_dead (length 8)");
    EXPECT_EQ(SetStatusField(s, "step_count", 0, 1), "field step_count is not an array");
    // The leniency covers 1 and 0 only. It does not work in the other direction either: an integer
    // field refuses true.
    EXPECT_EQ(SetStatusField(s, "is_k16", std::nullopt, 2),
              "field is_k16: expected a boolean (true/false or 1/0)");
    EXPECT_EQ(SetStatusField(s, "step_count", std::nullopt, true),
              "field step_count: expected an integer");
    // The bad element comes last on purpose. Storing one by one would already have put 5, 5 into
    // the record, which the comparison below would catch.
    EXPECT_EQ(SetStatusField(s, "lock_bar_pos", std::nullopt, Json::parse("[5,5,\"x\"]")),
              "field lock_bar_pos[2]: expected an integer");
    EXPECT_EQ(s, before);  // no partial writes
    EXPECT_EQ(GetStatusField(s, "nope", std::nullopt, v), "unknown field nope");
    EXPECT_EQ(GetStatusField(s, "item_status", 30, v),
              "index 30 out of range for item_status (length 30)");
}

TEST(StatusJson, ProfileAndConfig) {
    UserProfile::ResetInstance();
    UserProfile& p = UserProfile::Instance();
    p.is_disable_save = true;
    p.previous_stage_id = 14;
    // The summary gives only the number of quick saves, not their contents.
    p.list_quick_status.resize(3, UserStatus{UserStatus::NoDraw{}});
    UserStatus slot;
    slot.step_count = 8;
    // Slot 0 stays empty and appears as null, while slot 1 appears as its step count, 8.
    p.user_status_slot[1] = slot;
    EXPECT_EQ(ProfileSummaryJson(p),
              Json::parse(R"({"is_disable_save":true,"previous_stage_id":14,"quick_saves":3,)"
                          R"("slots":[null,8]})"));
    UserConfig c;
    c.ending_achievement[0] = true;
    Json j = ConfigToJson(c);
    EXPECT_EQ(j["master_volume"], 5);
    EXPECT_EQ(j["language_code"], 10);
    EXPECT_EQ(j["ending_achievement"], Json::parse("[true,false,false,false,false]"));
    EXPECT_EQ(j["tips_mask_cleared"].size(), 100u);
    // The profile is a singleton, so the values set here would otherwise reach the next test that
    // reads it.
    UserProfile::ResetInstance();
}

}  // namespace
}  // namespace vemra

/*
 * Compile-time constants in three classes used purely as scopes, so that rules and rooms share one
 * spelling of each id and limit. GameController::ProceedStep compares many of the Config levels
 * with the saved status, after it has counted the new step. Girl ids double as indexes into the
 * per-girl flags, while Item adds tests for keys that form a set.
 */
#pragma once
// Fixed numbers shared by the rules, the saved record and the rooms. The values
// are part of the save format: never renumber them.
#include <string>
#include <string_view>

namespace vemra {

class Config {
public:
    static constexpr std::string_view APP_ID = "vemra";
    static constexpr int SCREEN_FRAME_RATE = 60;
    static constexpr int TITLE_SCENE_ID = 0;
    static constexpr int MAIN_SCENE_ID = 1;
    static constexpr std::string_view PROTOCOL_ITMS = "itms-apps://";
    static constexpr std::string_view PROTOCOL_HTTP = "https://";
    // The privacy page lives on a host that is a setting, so the URL is built.
    static std::string PrivacyPolicyUrl(std::string_view host) {
        // The host goes in bare, without scheme or trailing slash, since both are added here.
        return std::string(PROTOCOL_HTTP) + std::string(host) + "/privacy/";
    }

    static constexpr int SAVE_SLOT_COUNT = 3;
    static constexpr int QUICK_SAVE_STEP = 10;
    static constexpr int NUM_OF_TIPS = 100;
    static constexpr int ENDING_STAGE_ID_FROM = 100;
    static constexpr int ENDING_STAGE_ID_TO = 110;
    static constexpr int NUMBER_OF_ENDING = 5;
    static constexpr int END_TYPE_A = 1;
    static constexpr int END_TYPE_B = 2;
    static constexpr int END_TYPE_C = 3;
    static constexpr int END_TYPE_D = 4;
    static constexpr int END_TYPE_E = 0;  // E is index 0 of the ending flags, not 5

    static constexpr int POT_FLOWER_GROW_LV1 = 8;
    static constexpr int POT_FLOWER_GROW_LV2 = 24;
    // ProceedStep stops the growth here. The step that raises the level from 37 to 38 kills Lady
    // if she is still active and the vase is whole.
    static constexpr int POT_FLOWER_GROW_LV3 = 38;
    static constexpr int MAIN_SHAFT_LEVEL_NORMAL = 0;
    static constexpr int MAIN_SHAFT_LEVEL_LOW = 1;
    static constexpr int MAIN_SHAFT_LEVEL_BOTTOM = 2;
    static constexpr int BLOOD_TUB_LOCATION_NONE = 0;
    static constexpr int BLOOD_TUB_LOCATION_7F = 1;
    static constexpr int BLOOD_TUB_LOCATION_2F = 2;
    static constexpr int BLOOD_TUB_TYPE_EMPTY = 0;
    static constexpr int BLOOD_TUB_TYPE_MUM = 1;
    static constexpr int BLOOD_TUB_TYPE_KID = 2;
    // The location decides what a step does to the charge: DENTAL takes one away, CHARGER may add
    // some, and elsewhere it stays as it is.
    static constexpr int BATTERY_LOCATION_NONE = 0;
    static constexpr int BATTERY_LOCATION_DENTAL = 1;
    static constexpr int BATTERY_LOCATION_CHARGER = 2;
    static constexpr int BATTERY_LOCATION_PRESS = 3;
    // Charging adds 6 a step and is cut off here: 8 becomes 14, then 15 rather than 20.
    static constexpr int BATTERY_CHARGE_MAX = 15;
    static constexpr int BATTERY_CHARGE_INIT = 8;
    static constexpr int BATTERY_CHARGE_PRESS = 5;
    // The syringe takes one unit a step, so from 60 Agatsuma dies on the 60th step unless she is
    // freed first.
    static constexpr int BODY_INITIAL_BLOOD = 60;
    static constexpr int CREATE_MEDICINE_STEP = 12;
    // One level drains each step. From 26, with exposure at 0 and the chain uncut, the last drain
    // brings exposure to 26, just enough to kill.
    static constexpr int DRAIN_LEVEL_MAX = 26;
    // The rule tests for one more than this. Cutting the chain at exposure 5 stops the harm; from
    // 6 on it continues while she is active and the pool drains.
    static constexpr int ACID_EXPOSE_SORE = 5;
    // Also passed, not met: 25 is survived and 26 is deadly.
    static constexpr int ACID_EXPOSE_DEADLY = 25;
    // Steps since the capsule was opened, each limit to be exceeded: after 15 steps Tanaka's
    // position is unchanged, after 16 it is EAST, after 31 ROOF, and after 41 FALL, where she
    // dies. Keep the three ascending, because ProceedStep tests the largest first.
    static constexpr int TANAKA_ROAM_STEP_EAST = 15;
    static constexpr int TANAKA_ROAM_STEP_ROOF = 30;
    static constexpr int TANAKA_ROAM_STEP_FALL = 40;
    static constexpr int TANAKA_CRAWL_NONE = 0;
    static constexpr int TANAKA_CRAWL_ROOM = 1;
    static constexpr int TANAKA_CRAWL_EAST = 2;
    static constexpr int TANAKA_CRAWL_ROOF = 3;
    static constexpr int TANAKA_CRAWL_FALL = 4;
    static constexpr int CENTRAL_LADDER_POS_FIXED = 0;
    static constexpr int CENTRAL_LADDER_POS_LOWER = 1;
    static constexpr int CENTRAL_LADDER_POS_UPPER = 2;
    static constexpr int SCISSORS_FALL_ON_NONE = 0;
    static constexpr int SCISSORS_FALL_ON_GIRL = 1;
    static constexpr int SCISSORS_FALL_ON_WALL = 2;
    static constexpr int SCISSORS_FALL_ON_FLOOR = 3;
    static constexpr int RAIL_ROOM_LEFT = 0;
    static constexpr int RAIL_ROOM_RIGHT = 1;
    static constexpr int RAIL_ROOM_UPPER = 2;
    static constexpr int RAIL_ROOM_LOWER = 3;
    static constexpr int RAIL_ROOM_LEFT_JOIN = 4;
    // Pressing keeps the kinds apart: 1 becomes 11 and 2 becomes 22, neither of which is a base
    // value, and NONE stays 0.
    static constexpr int PRESS_BASE_NONE = 0;
    static constexpr int PRESS_BASE_AMALGAM = 1;
    static constexpr int PRESS_BASE_GOLD = 2;
    static constexpr int PRESS_BASE_IRON_KEY = 11;  // pressing multiplies the base by 11
    static constexpr int PRESS_BASE_GOLD_KEY = 22;
    // The values skip 1, so they can't serve as a count or a dense index.
    static constexpr int BLACKOUT_PANEL_NONE = 0;
    static constexpr int BLACKOUT_PANEL_NEW = 2;
    static constexpr int BLACKOUT_PANEL_OLD = 3;
    static constexpr int BALL_POS_NONE = 0;
    static constexpr int BALL_POS_HAKO = 1;
    static constexpr int BALL_POS_FALL = 2;
};

class Girl {
public:
    static constexpr int KAKO = 0;
    static constexpr int UTSUNOMIYA = 1;
    static constexpr int AKUTSU = 2;
    static constexpr int AGATSUMA = 3;
    static constexpr int TANAKA = 4;
    static constexpr int YAGAMI = 5;
    static constexpr int LADY = 6;
    static constexpr int KANAMORI = 7;
    // One past the last real id. GameController ignores a death or rescue for ids outside 0 to 7,
    // which keeps the meta ids 8 and 9 out of the flag arrays.
    static constexpr int MAX_GIRL_COUNT = 8;
    // Meta ids: only for names, pictures and voices, never to index game state.
    static constexpr int META_KANAMORI_DOLL = 8;
    static constexpr int META_UTSUNOMIYA_SORE = 9;
};

class Item {
public:
    static constexpr int CARD_KEY = 1;
    static constexpr int DETERGENT = 2;
    static constexpr int GASOLINE = 3;
    static constexpr int DENTAL_FORCEPS = 4;
    static constexpr int AMALGAM = 5;
    static constexpr int DISTORTED_KEY = 6;
    static constexpr int BATTERY = 7;
    static constexpr int BALL = 8;
    static constexpr int SCISSORS = 9;
    static constexpr int CLEAN_TUB = 10;
    static constexpr int BLOOD_TUB = 11;
    static constexpr int DATA_DISK = 12;
    static constexpr int COPPER = 13;
    static constexpr int AGATSUMA_KEY_1 = 14;
    static constexpr int AGATSUMA_KEY_2 = 15;
    static constexpr int AGATSUMA_KEY_3 = 16;
    static constexpr int RENATURATION = 17;
    static constexpr int CHAIN_CUTTER = 18;
    static constexpr int GOLDEN_KEY_1 = 19;
    static constexpr int GOLDEN_KEY_2 = 20;
    static constexpr int GOLD_FILLING = 21;
    static constexpr int SUNSHADE = 22;
    static constexpr int HAMMER = 23;
    static constexpr int GOLDEN_KEY_3 = 24;
    static constexpr int INHALANT_1 = 25;
    static constexpr int INHALANT_2 = 26;
    static constexpr int BAR = 27;
    static constexpr int MATCH = 28;
    // Ids 0 and 29 are never items; the per-item tables still have 30 entries.
    static constexpr int MAX_ITEM = 30;
    static constexpr int ALT_SCISSORS_WITH_BLOOD = 0;

    static constexpr bool IsAgatsumaKey(int item_id) {
        return item_id == AGATSUMA_KEY_1 || item_id == AGATSUMA_KEY_2 || item_id == AGATSUMA_KEY_3;
    }
    // These ids are not consecutive: a range test from 19 to 24 would also accept GOLD_FILLING,
    // SUNSHADE and HAMMER.
    static constexpr bool IsGoldenKey(int item_id) {
        return item_id == GOLDEN_KEY_1 || item_id == GOLDEN_KEY_2 || item_id == GOLDEN_KEY_3;
    }
};

}  // namespace vemra

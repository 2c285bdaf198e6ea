// Every item a run needs to free all eight girls lies in some room of the
// building (or is made there by a rule that leaves it as a pickup): an item the
// rooms accept but nobody can find makes a girl impossible to save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/json.h"
#include "engine/paths.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

// item id -> the stage files whose templates hold it as a pickup.
void CollectPickups(const Json& node, const std::string& file, std::map<int, std::vector<std::string>>& out) {
    if (node.is_object()) {
        if (node.contains("components") && node["components"].is_object())
            for (const auto& [type, fields] : node["components"].items())
                if (fields.is_object() && fields.contains("item_id") && fields["item_id"].is_number_integer())
                    out[fields["item_id"].get<int>()].push_back(file);
        for (const auto& [key, value] : node.items())
            if (key == "children" || value.is_object()) CollectPickups(value, file, out);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectPickups(child, file, out);
    }
}

TEST(ItemsPlacedTest, EveryItemThatFreesAGirlLiesInARoom) {
    std::map<int, std::vector<std::string>> pickups;
    for (const auto& e : fs::directory_iterator(DataRoot() / "stages")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        CollectPickups(Json::parse(in), e.path().filename().string(), pickups);
    }
    struct Need {
        int item;
        const char* for_what;
    };
    const std::vector<Need> needs = {
        {Item::CARD_KEY, "the main gate"},
        {Item::AGATSUMA_KEY_1, "one of the two locks of Agatsuma's keys: Yagami's pedestal, Akutsu's chair"},
        {Item::DENTAL_FORCEPS, "Akutsu's tooth, whose amalgam the press stamps into the other key"},
        {Item::AMALGAM, "the press"},
        {Item::AGATSUMA_KEY_2, "the other of Yagami's pedestal and Akutsu's chair"},
        {Item::BATTERY, "the press"},
        {Item::HAMMER, "the Lady's vase"},
        {Item::BALL, "the scissors on the 6F wall"},
        {Item::SCISSORS, "Agatsuma's ropes"},
        {Item::GOLDEN_KEY_1, "the lock clip over the chain cutter, or the bar case"},
        {Item::GOLDEN_KEY_3, "the bar case, or the lock clip"},
        {Item::CHAIN_CUTTER, "Utsunomiya's chain"},
        {Item::BAR, "the manhole down to Kako"},
        {Item::DATA_DISK, "the medicine machine"},
        {Item::RENATURATION, "Tanaka"},
    };
    for (const Need& n : needs)
        EXPECT_FALSE(pickups[n.item].empty()) << "item " << n.item << " (for " << n.for_what << ") lies in no room";
}

}  // namespace
}  // namespace vemra

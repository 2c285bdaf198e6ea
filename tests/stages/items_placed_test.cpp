// Every item a room's rule takes lies in some room of the building (or is made
// there by a rule that leaves it as a pickup): an item the rooms accept but
// nobody can find makes its puzzle, and often a girl, impossible.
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

// Every item some rule of a room accepts or uses up. The gasoline and the
// distorted key are wanted by no rule, so they need no place.
TEST(ItemsPlacedTest, EveryItemARuleTakesLiesInARoom) {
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
        {Item::DETERGENT, "the 1F pond"},
        {Item::DENTAL_FORCEPS, "Akutsu's tooth, whose amalgam the press stamps into a key of Agatsuma's"},
        {Item::AMALGAM, "the press"},
        {Item::BATTERY, "the dental socket, the press, the roof's charger"},
        {Item::BALL, "the scissors on the 6F wall"},
        {Item::SCISSORS, "Agatsuma's ropes"},
        {Item::CLEAN_TUB, "the 2F blood plate"},
        {Item::BLOOD_TUB, "the 7F west server's table"},
        {Item::DATA_DISK, "the medicine machine"},
        {Item::COPPER, "the roof's charger"},
        {Item::AGATSUMA_KEY_1, "one of the three locks of Agatsuma's keys: the 4F pedestal, the dental chair, the 6F ladder"},
        {Item::AGATSUMA_KEY_2, "another of the pedestal, the chair and the ladder"},
        {Item::AGATSUMA_KEY_3, "the last of the pedestal, the chair and the ladder"},
        {Item::RENATURATION, "Tanaka"},
        {Item::CHAIN_CUTTER, "Utsunomiya's chain"},
        {Item::GOLDEN_KEY_1, "one of the three golden locks: the bar case, the 8F server, the lock clip"},
        {Item::GOLDEN_KEY_2, "another golden lock"},
        {Item::GOLD_FILLING, "the press, for the second golden key"},
        {Item::SUNSHADE, "the solar panel"},
        {Item::HAMMER, "the Lady's vase"},
        {Item::GOLDEN_KEY_3, "the last golden lock"},
        {Item::INHALANT_1, "Kanamori's doll"},
        {Item::INHALANT_2, "Kanamori's doll, after the first went to the wrong one"},
        {Item::BAR, "the manhole down to Kako"},
        {Item::MATCH, "the torches of the last scenes"},
    };
    for (const Need& n : needs)
        EXPECT_FALSE(pickups[n.item].empty()) << "item " << n.item << " (for " << n.for_what << ") lies in no room";
}

}  // namespace
}  // namespace vemra

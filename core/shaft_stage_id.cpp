/*
 * Finds where a stage id leads once the shaft has moved. ConvertStageID asks Convert, which builds
 * the table for the current height and indexes it. Zero means "no entry" from the table up to the
 * caller, so an id without a replacement passes through unchanged.
 */
#include "core/shaft_stage_id.h"

#include <utility>

#include "core/config.h"
#include "core/user_profile.h"

namespace vemra {

namespace {

using Pair = std::pair<int, int>;

// At the low height a shaft room moves up a floor and a side room down a floor.
constexpr Pair kLow[] = {
    {11, 21}, {21, 31}, {31, 41}, {41, 51}, {51, 61}, {61, 71}, {81, 89}, {88, 89},
    {22, 14}, {23, 12}, {32, 22}, {34, 23}, {43, 32}, {44, 34}, {53, 43}, {54, 44},
    {64, 54}, {65, 53}, {73, 64}, {74, 65},
};

// At the bottom both move by two floors.
constexpr Pair kBottom[] = {
    {8, 29},  {11, 31}, {21, 41}, {31, 51}, {41, 61}, {51, 71}, {81, 91}, {88, 92}, {32, 14},
    {34, 12}, {43, 22}, {44, 23}, {53, 32}, {54, 34}, {64, 44}, {65, 43}, {73, 54}, {74, 53},
};

}  // namespace

std::unique_ptr<ShaftStageID>& ShaftStageID::instance() {
    static std::unique_ptr<ShaftStageID> p;
    return p;
}

ShaftStageID& ShaftStageID::Instance() {
    auto& p = instance();
    if (!p) p.reset(new ShaftStageID());
    return *p;
}

void ShaftStageID::ResetInstance() { instance().reset(); }

std::array<int, ShaftStageID::TABLE_SIZE> ShaftStageID::BuildTable(int shaft_pos) {
    // The braces zero the table; fill then sets only the listed ids, all of which must be below
    // TABLE_SIZE because it does not check them.
    std::array<int, TABLE_SIZE> table{};
    auto fill = [&](const auto& pairs) {
        for (const auto& [from, to] : pairs) table[static_cast<std::size_t>(from)] = to;
    };
    if (shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) fill(kLow);
    else if (shaft_pos == Config::MAIN_SHAFT_LEVEL_BOTTOM) fill(kBottom);
    return table;
}

int ShaftStageID::Convert(int stage_id) const {
    // Must precede the cast below, which would turn a negative id into a huge index.
    if (stage_id < 0 || stage_id >= TABLE_SIZE) return 0;
    const auto table = BuildTable(UserProfile::Instance().user_status.central_shaft_pos);
    return table[static_cast<std::size_t>(stage_id)];
}

// At the low height 22 gives 14, while 12 has no entry and stays 12. Only one step is taken: 32
// gives 22, not 14.
int ShaftStageID::ConvertStageID(int stage_id) const {
    const int to = Convert(stage_id);
    return to > 0 ? to : stage_id;
}

}  // namespace vemra

#pragma once
// The remap of stage ids around the movable central shaft: at a shaft height some
// ids arrive at another id. Reads the current record's central_shaft_pos on every
// call, so a change of height takes effect with the next step.
#include <array>
#include <memory>

namespace vemra {

class ShaftStageID {
public:
    // Ids 0 to 98 have an entry.
    static constexpr int TABLE_SIZE = 99;

    static ShaftStageID& Instance();
    static void ResetInstance();

    // The replacement for stage_id at the current height, or 0 when there is none
    // (also for an id outside the table, which the rules never produce).
    int Convert(int stage_id) const;
    // The replacement when there is one, else stage_id itself.
    int ConvertStageID(int stage_id) const;

    // The table of one height (0 normal, 1 low, 2 bottom; others have no entries).
    static std::array<int, TABLE_SIZE> BuildTable(int shaft_pos);

private:
    ShaftStageID() = default;
    friend struct std::default_delete<ShaftStageID>;
    static std::unique_ptr<ShaftStageID>& instance();
};

}  // namespace vemra

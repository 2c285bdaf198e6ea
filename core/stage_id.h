#pragma once
// Stage ids the rules themselves name. Every other id comes from the targets the
// stage templates give their arrows, doors and telepods.
namespace vemra {

class StageID {
public:
    static constexpr int NONE = 0;              // never a stage; an arrow aimed at it is inert
    static constexpr int MAINGATE_1F = 1;       // first stage of a new game
    static constexpr int MAINGATE_TARGET = 8;   // the 1F main gate's target, remapped by the shaft
    static constexpr int TELEPOD_4F = 32;
    static constexpr int TELEPOD_7F = 63;
    static constexpr int POD_ROOM = 80;
    static constexpr int POD_LAUNCH = 90;
    static constexpr int BASEMENT_TUNNEL = 96;
    static constexpr int BASEMENT_WEST_END = 98;
    static constexpr int FINAL_EPISODE_EXIT = 112;
    // The template table covers every id up to this one (the final episode's
    // last stages come after its exit).
    static constexpr int MAX_STAGE_ID = 116;
};

}  // namespace vemra

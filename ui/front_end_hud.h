#pragma once
// What the front-end windows and the ending scenes tell the HUD. The HUD is found
// by its tag each time; without one (the title scene, tests) nothing happens.
namespace vemra {

class FrontEndHud {
public:
    static void OnMenuClose();
    static void OnTipsClose();
    static void InterceptInput(bool on);
    static void ShowGameOver(int ending_type);
    static void UpdateGirlLife();
};

}  // namespace vemra

#pragma once
// What the front-end windows and the ending scenes tell the HUD. The HUD is found
// by its tag in the caller's own scene each time (a window may be going away with
// its scene); without one (the title scene, tests) nothing happens.
namespace vemra {

class Component;

class FrontEndHud {
public:
    static void OnMenuClose(const Component& from);
    static void OnTipsClose(const Component& from);
    static void InterceptInput(const Component& from, bool on);
    static void ShowGameOver(const Component& from, int ending_type);
    static void UpdateGirlLife(const Component& from);
};

}  // namespace vemra

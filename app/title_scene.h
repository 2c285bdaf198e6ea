#pragma once
// The title scene (index 0): built from data/scenes/title.json.
namespace vemra {

constexpr const char* kTitleSceneTemplate = "scenes/title";
void RegisterTitleScene();

}  // namespace vemra

#pragma once
// The main scene (index 1): built from data/scenes/main.json.
namespace vemra {

constexpr const char* kMainSceneTemplate = "scenes/main";
void RegisterMainScene();

}  // namespace vemra

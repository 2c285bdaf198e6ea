#include "ui/front_end_hud.h"

#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace vemra {

namespace {

// Until the HUD's own header is in, its operations are reached by name.
void Call(const char* method, const std::string& arg = "") {
    GameObject* hud = SceneManager::activeScene().FindWithTag("ui");
    if (!hud) return;
    for (const auto& c : hud->components())
        if (c->type() && c->type()->FindMethod(method)) {
            CallMethod(*c, method, arg);
            return;
        }
}

}  // namespace

void FrontEndHud::OnMenuClose() { Call("OnMenuClose"); }
void FrontEndHud::OnTipsClose() { Call("OnTipsClose"); }
void FrontEndHud::InterceptInput(bool on) { Call("InterceptInput", on ? "1" : "0"); }
void FrontEndHud::ShowGameOver(int ending_type) { Call("ShowGameOver", std::to_string(ending_type)); }
void FrontEndHud::UpdateGirlLife() { Call("UpdateGirlLife"); }

}  // namespace vemra

#include "ui/front_end_hud.h"

#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace vemra {

namespace {

// The HUD's operations are reached by name, as it reaches the windows.
void Call(const Component& from, const char* method, const std::string& arg = "") {
    Scene* scene = from.gameObject().scene();
    GameObject* hud = scene ? scene->FindWithTag("ui") : nullptr;
    if (!hud) return;
    for (const auto& c : hud->components())
        if (c->isActiveAndEnabled() && c->type() && c->type()->FindMethod(method)) {
            CallMethod(*c, method, arg);
            return;
        }
}

}  // namespace

void FrontEndHud::OnMenuClose(const Component& from) { Call(from, "OnMenuClose"); }
void FrontEndHud::OnTipsClose(const Component& from) { Call(from, "OnTipsClose"); }
void FrontEndHud::InterceptInput(const Component& from, bool on) {
    Call(from, "InterceptInput", on ? "1" : "0");
}
void FrontEndHud::ShowGameOver(const Component& from, int ending_type) {
    Call(from, "ShowGameOver", std::to_string(ending_type));
}
void FrontEndHud::UpdateGirlLife(const Component& from) { Call(from, "UpdateGirlLife"); }

}  // namespace vemra

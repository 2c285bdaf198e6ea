/*
 * Looks the HUD up afresh per call, caching nothing between scenes.
 */
#include "inventory/item_hud.h"

#include "engine/scene.h"

namespace vemra {

ItemHud* ItemHud::Find() {
    GameObject* ui = SceneManager::activeScene().FindWithTag("ui");
    return ui ? ui->GetComponent<ItemHud>() : nullptr;
}

}  // namespace vemra

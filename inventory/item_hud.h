#pragma once
// What the pickable items call on the HUD. The HUD (UIController) lives above the
// inventory; items find it through the object tagged "ui".
#include <string>

namespace vemra {

class GameObject;

class ItemHud {
public:
    virtual ~ItemHud() = default;
    // The acquire dialog for the tapped item object; its Yes calls the
    // inventory's Acquire and the object's ItemController::OnAcquire.
    virtual void ShowItemInfoDialog(GameObject* target, int item_id) = 0;
    // The inventory-full notice with the given text.
    virtual void ShowItemFullDialog(const std::string& message) = 0;

    // The HUD of the active scene, or nullptr when the scene has none.
    static ItemHud* Find();
};

}  // namespace vemra

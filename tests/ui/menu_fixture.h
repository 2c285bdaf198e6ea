/*
 * Loads the main scene in English and gives each test helpers to open, close, tap and read the
 * menu. A test prepares the record, the slots and the settings first and calls Open afterwards,
 * since canvas, menu_object and menu are null until then. The path helpers search below the menu
 * object and use the result unchecked, so a path has to exist.
 */
#pragma once
// The menu window on a bare main scene, with a bare title scene to return to.
#include <gtest/gtest.h>

#include <string>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "tests/support/tap.h"
#include "tests/ui/front_end_fixture.h"
#include "ui/menu_controller.h"

namespace vemra {

class MenuTest : public FrontEndTest {
protected:
    MenuTest() {
        Application::OverrideSystemLanguage(SystemLanguage::English);
        engine.RegisterScene(Config::TITLE_SCENE_ID, "title", [](Scene& s) { s.CreateObject("title"); });
        engine.RegisterScene(Config::MAIN_SCENE_ID, "main", [](Scene& s) { s.CreateObject("main"); });
        engine.LoadSceneNow(Config::MAIN_SCENE_ID);
    }
    ~MenuTest() override { Application::ClearSystemLanguageOverride(); }

    void Open() {
        canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        menu_object = Instantiate("ui/menu_info", canvas);
        menu = menu_object->GetComponent<MenuController>();
        engine.RunSeconds(0.3);  // the panels have popped in
    }
    void Close() {
        menu->OnClickClose();
        engine.RunFrames(1);
    }
    GameObject* Obj(const std::string& path) { return menu_object->Find(path); }
    Button* ButtonAt(const std::string& path) { return Obj(path)->GetComponent<Button>(); }
    Text* TextAt(const std::string& path) { return Obj(path)->GetComponent<Text>(); }
    void Tap(const std::string& path) { test::Tap(engine, Obj(path)); }
    // Fills a slot both in the store and in the profile's memory, with the running game put aside
    // meanwhile and given back at the end. Slots count from 0 here but from 1 in save_status:
    // StoreSlot(0, 4) is read back with load_status(1).
    static void StoreSlot(int slot, int steps) {
        UserProfile& p = UserProfile::Instance();
        UserStatus keep = p.user_status;
        p.user_status = UserStatus();
        p.user_status.step_count = steps;
        p.save_status(slot + 1);
        p.user_status_slot[static_cast<size_t>(slot)] = p.user_status;
        p.user_status = keep;
    }
    static UserStatus& Record() { return UserProfile::Instance().user_status; }
    static Color32 C(Color c) { return Color32::From(c); }

    GameObject* canvas = nullptr;
    GameObject* menu_object = nullptr;
    MenuController* menu = nullptr;
};

}  // namespace vemra

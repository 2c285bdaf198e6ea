#pragma once
// Shared set-up of the front-end tests: a headless engine, an empty store, a
// fresh profile and the game's text document.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "text/system_lang.h"

namespace vemra {

class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest() {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        Application::SetSplashFinished(true);
        Application::ResetQuit();
        Platform::Reset();
        Share::Reset();
        Debug::SetEcho(false);
        Debug::Clear();
    }
    ~FrontEndTest() override {
        Application::SetSplashFinished(true);
        Application::ResetQuit();
    }

    // Stores a record with this step count as the current save.
    static void StoreCurrent(int step_count) {
        UserProfile& p = UserProfile::Instance();
        p.user_status = UserStatus();
        p.user_status.step_count = step_count;
        p.save_status(0);
    }

    // Frames until pred holds (at most limit); -1 if never.
    template <class P>
    int FramesUntil(P pred, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return i;
            engine.RunFrames(1);
        }
        return pred() ? limit : -1;
    }

    static int CountLines(const std::string& prefix) {
        int n = 0;
        for (const auto& l : Debug::Lines())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Engine engine;
};

}  // namespace vemra

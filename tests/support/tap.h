#pragma once
// The one way tests tap: a press and a release on the object's screen point
// through the input system, then a frame, so whatever covers the object takes the
// tap as it would a player's finger.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object.h"

namespace vemra::test {

inline void TapAtScreen(Engine& engine, Vec2 screen) {
    engine.input().PointerDown(screen);
    engine.input().PointerUp(screen);
    engine.RunFrames(1);
}

inline void Tap(Engine& engine, const GameObject* object) {
    ASSERT_NE(object, nullptr) << "nothing to tap";
    Vec2 p;
    ASSERT_TRUE(Input::ScreenPointOf(*object, p)) << object->name() << " has no point on the screen";
    TapAtScreen(engine, p);
}

}  // namespace vemra::test

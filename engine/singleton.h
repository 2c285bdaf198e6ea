#pragma once
// Scene components that are one of a kind register themselves as their class's
// Instance when they wake. The instance is held weakly, so it reads as nullptr
// once the component is destroyed (with its scene, say).
#include "engine/handle.h"

namespace vemra {

template <class T>
class SceneSingleton {
public:
    static T* Instance() { return instance_.get(); }

protected:
    void RegisterInstance(T* self) { instance_ = self; }
    void ClearInstance(T* self) {
        if (instance_.get() == self) instance_ = nullptr;
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace vemra

/*
 * Registers a builder for the main scene that instantiates its template and logs a TemplateError
 * instead of letting it escape the builder.
 */
#include "app/main_scene.h"

#include "core/config.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"

namespace vemra {

void RegisterMainScene() {
    SceneManager::Register(Config::MAIN_SCENE_ID, "main", [](Scene&) {
        try {
            Instantiate(kMainSceneTemplate);
        } catch (const TemplateError& e) {
            Debug::Log(std::string("main scene: ") + e.what());
        }
    });
}

}  // namespace vemra

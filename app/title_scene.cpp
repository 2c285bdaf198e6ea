/*
 * Registers a builder that instantiates the title template and logs a TemplateError instead of
 * letting it leave the scene callback.
 */
#include "app/title_scene.h"

#include "core/config.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"

namespace vemra {

void RegisterTitleScene() {
    SceneManager::Register(Config::TITLE_SCENE_ID, "title", [](Scene&) {
        try {
            Instantiate(kTitleSceneTemplate);
        } catch (const TemplateError& e) {
            Debug::Log(std::string("title scene: ") + e.what());
        }
    });
}

}  // namespace vemra

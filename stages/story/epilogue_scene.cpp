/*
 * Keeps the ending type in one field, so the panel opened by ShowEndType matches what init
 * recorded; a subclass may also set the field without recording.
 */
#include "stages/story/epilogue_scene.h"

#include "stages/story/story_scene.h"

namespace vemra {

VEMRA_REGISTER(EpilogueScene) {
    t.base<StageObject>();
    t.field("ending_type", &EpilogueScene::ending_type);
    t.method("init", &EpilogueScene::init);
    t.method("ShowEndType", &EpilogueScene::ShowEndType);
}

void EpilogueScene::init(int nEndType) {
    ending_type = nEndType;
    story::RecordEnding(*this, nEndType);
}

void EpilogueScene::ShowEndType() { story::ShowEndingPanel(*this, ending_type); }

}  // namespace vemra

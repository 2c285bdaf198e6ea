#pragma once
// The table of stage templates, indexed by stage id: one file per id in the
// stages folder, named NNN_room_name.json. In the game's own folder, ids that
// share a template (data/map.json names the file) get that file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/singleton.h"
#include "engine/templates.h"

namespace vemra {

class PrefabManager : public Component, public SceneSingleton<PrefabManager> {
    VEMRA_COMPONENT(PrefabManager)
public:
    // Index = stage id; empty where no template names the id. Entries are read on
    // first use, so a damaged room file only matters when that room is entered.
    std::vector<TemplateRef> gfStage;

    // The template of stage_id, or nullptr (logged) when there is none.
    TemplateRef GetPrefab(int stage_id);
    bool HasPrefab(int stage_id) const;
    // The file behind stage_id, or "" when there is none.
    const std::string& GetPrefabFile(int stage_id) const;

    // The folder scanned at wake: data/stages unless set (tests and the runner
    // point it at fixtures). An empty path restores the default.
    static void SetStageFolder(std::filesystem::path folder);
    static std::filesystem::path StageFolder();
    // The id a file name gives ("012_2f_left.json" → 12), or -1.
    static int StageIdOfFile(const std::string& file_name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Scan();
    std::vector<std::string> files_;  // index = stage id
};

}  // namespace vemra

/*
 * Maps stage ids to template files when the component wakes, and parses a template only when it is
 * first asked for. The scan fills a table of paths, and a second table of the same length caches
 * the parsed templates. File names that carry an id claim their slots first; the building map then
 * fills only slots still empty. The folder override is shared by the whole process and has to be
 * set before the scan to affect it.
 */
#include "core/prefab_manager.h"

#include <algorithm>
#include <optional>

#include "core/stage_id.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace vemra {

VEMRA_REGISTER(PrefabManager) {}

namespace {

// A static inside a function is built on first use, so it does not depend on the initialization
// order of other files.
std::optional<std::filesystem::path>& folder_override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// Parsed once a process while the file stays as it is, so a new game or a
// continue does not read the rooms again.
TemplateRef ReadStageFile(const std::string& file) {
    std::string error;
    TemplateRef t = Templates::LoadFile(file, error);
    // The comparison relies on the exact text LoadFile reports for an unreadable file; other
    // errors are logged as they come.
    if (!t) Debug::Log(file + (error == "cannot read" ? ": cannot read stage template" : ": " + error));
    return t;
}

}  // namespace

void PrefabManager::SetStageFolder(std::filesystem::path folder) {
    // Empty resets the override instead of storing it, because Scan also asks whether one is set.
    if (folder.empty()) folder_override().reset();
    else folder_override() = std::move(folder);
}

std::filesystem::path PrefabManager::StageFolder() {
    return folder_override() ? *folder_override() : DataRoot() / "stages";
}

int PrefabManager::StageIdOfFile(const std::string& name) {
    // Five characters for the extension and at least one before it; the size test also keeps the
    // subtraction from wrapping.
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) return -1;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // Three digits at most, so stoi cannot overflow. "7_x.json" gives 7, while "12.json" and
    // "0123_a.json" give -1.
    if (digits == 0 || digits > 3 || name[digits] != '_') return -1;
    return std::stoi(name.substr(0, digits));
}

void PrefabManager::Awake() {
    RegisterInstance(this);
    Scan();
}

void PrefabManager::OnDestroy() { ClearInstance(this); }

namespace {

// Ids that share another id's template (the elevator halls, the 9F central, the
// sunken shaft) are named in the building map next to the stages folder.
void AddSharedTemplates(const std::filesystem::path& folder, std::vector<std::string>& files) {
    const std::filesystem::path map_file = DataRoot() / "map.json";
    // The try surrounds the whole loop: an entry that throws, such as a key that is no number,
    // ends the pass, and slots filled before it stay.
    try {
        const auto doc = Templates::LoadJsonFile(map_file.string());
        if (!doc) return;
        const Json& map = *doc;
        if (!map.contains("stages")) return;
        for (const auto& [key, stage] : map["stages"].items()) {
            const int id = std::stoi(key);
            if (id < 0 || id >= static_cast<int>(files.size()) || !stage.contains("template")) continue;
            auto& slot = files[static_cast<std::size_t>(id)];
            if (!slot.empty()) continue;
            const std::filesystem::path file = folder / stage["template"].get<std::string>();
            // A missing file leaves the slot empty, so HasPrefab answers false for that id.
            if (std::filesystem::is_regular_file(file)) slot = file.string();
        }
    } catch (const std::exception& e) {
        Debug::Log("PrefabManager: " + map_file.string() + ": " + e.what());
    }
}

}  // namespace

void PrefabManager::Scan() {
    // Ids run from 0 to MAX_STAGE_ID inclusive, hence the extra slot.
    files_.assign(StageID::MAX_STAGE_ID + 1, std::string());
    gfStage.assign(files_.size(), nullptr);
    const std::filesystem::path folder = StageFolder();
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) found.push_back(entry.path());
    if (ec) {
        Debug::Log("PrefabManager: cannot read " + folder.string() + ": " + ec.message());
        return;
    }
    // Directory order is unspecified. Sorting makes the same file win each time: of 003_a.json and
    // 003_b.json, the first is kept.
    std::sort(found.begin(), found.end());
    for (const auto& path : found) {
        const int id = StageIdOfFile(path.filename().string());
        if (id < 0) continue;
        if (id > StageID::MAX_STAGE_ID) {
            Debug::Log("PrefabManager: " + path.string() + ": stage id above " +
                       std::to_string(StageID::MAX_STAGE_ID));
            continue;
        }
        auto& slot = files_[static_cast<std::size_t>(id)];
        if (!slot.empty()) {
            Debug::Log("PrefabManager: " + path.string() + ": stage " + std::to_string(id) +
                       " already comes from " + slot);
            continue;
        }
        slot = path.string();
    }
    if (!folder_override()) AddSharedTemplates(folder, files_);
}

bool PrefabManager::HasPrefab(int stage_id) const {
    // The path table is empty until Scan has run, so before that no id has a template.
    return stage_id >= 0 && stage_id < static_cast<int>(files_.size()) &&
           !files_[static_cast<std::size_t>(stage_id)].empty();
}

const std::string& PrefabManager::GetPrefabFile(int stage_id) const {
    // Static, so that the returned reference stays valid when there is no file.
    static const std::string none;
    return HasPrefab(stage_id) ? files_[static_cast<std::size_t>(stage_id)] : none;
}

TemplateRef PrefabManager::GetPrefab(int stage_id) {
    if (!HasPrefab(stage_id)) {
        Debug::Log("PrefabManager: no stage template for id " + std::to_string(stage_id));
        return nullptr;
    }
    auto& t = gfStage[static_cast<std::size_t>(stage_id)];
    // A failed read leaves the slot null, so the next call tries the file again.
    if (!t) t = ReadStageFile(files_[static_cast<std::size_t>(stage_id)]);
    return t;
}

}  // namespace vemra

// Runner commands and dump sections of the stage changer, the step engine and the
// game-state record.
#include <filesystem>
#include <optional>

#include "app/runner.h"
#include "core/config.h"
#include "core/game_controller.h"
#include "core/prefab_manager.h"
#include "core/stage_object.h"
#include "core/status_json.h"
#include "core/user_profile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace vemra {

namespace {

// Null both when no stage stands and when the stage object carries no StageObject.
StageObject* CurrentRoom() {
    GameObject* stage = GameController::FindStageObject();
    return stage ? stage->GetComponent<StageObject>() : nullptr;
}

// stoi throws when there are no digits or the number overflows an int, and `used` rejects trailing
// text. For "12x" the result is false although out already holds 12, so callers must not use out
// after a failure. A sign is accepted, which is why CmdStep tests for negatives itself.
bool ParseInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// All checks come before the change, so a wrong id leaves the current stage as it was.
int CmdGoto(Runner& r, const Runner::Args& a) {
    int id = 0;
    if (a.size() != 1 || !ParseInt(a[0], id)) return r.Fail(kRunScriptError, "goto needs a stage id");
    GameController* gc = GameController::Instance();
    PrefabManager* prefabs = PrefabManager::Instance();
    if (!gc || !prefabs) return r.Fail(kRunScriptError, "goto needs the main scene (new or continue)");
    if (!prefabs->HasPrefab(id)) return r.Fail(kRunScriptError, "no stage template for id " + a[0]);
    gc->ChangeStageImmediately(id);
    r.AdvanceFrames(1);
    return kRunOk;
}

// The count defaults to 1. `step 3` calls ProceedStep three times with no frame between the calls,
// then runs one frame; `step 0` runs only the frame.
int CmdStep(Runner& r, const Runner::Args& a) {
    int n = 1;
    if (a.size() > 1 || (a.size() == 1 && (!ParseInt(a[0], n) || n < 0)))
        return r.Fail(kRunScriptError, "step takes a count");
    GameController* gc = GameController::Instance();
    if (!gc) return r.Fail(kRunScriptError, "step needs the main scene (new or continue)");
    for (int i = 0; i < n; ++i) gc->ProceedStep();
    r.AdvanceFrames(1);  // deaths are heard and shown a frame later
    return kRunOk;
}

// The folder is made absolute at once, so a relative name is resolved against the working
// directory of this moment and not of a later template load. No main scene is required, unlike for
// `goto` and `step`.
int CmdStages(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return r.Fail(kRunScriptError, "stages needs a folder");
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(a[0], ec);
    if (ec || !std::filesystem::is_directory(folder))
        return r.Fail(kRunScriptError, "no folder " + a[0]);
    PrefabManager::SetStageFolder(folder);
    return kRunOk;
}

// FIELD [I] [VALUE]: the field, its optional index and what remains.
struct FieldArgs {
    // name is used for the lookup; label is for messages and also carries the index, as in
    // field[2].
    std::string name, label;
    std::optional<int> index;
    // Set only when the caller asked for a value and parsing succeeded, so `set` and `expect` may
    // dereference it after an empty error string.
    std::optional<Json> value;
};

// Returns an empty string on success, otherwise the error text without the command's name. One
// word more than the minimum means an index was given: `set f 2 5` has three words against a
// minimum of two, so the index is 2 and the value 5. The index range is not checked here.
std::string ParseFieldArgs(const Runner::Args& a, bool with_value, FieldArgs& out) {
    const std::size_t want = with_value ? 2 : 1;
    if (a.size() != want && a.size() != want + 1) return "expected FIELD [INDEX]" + std::string(with_value ? " VALUE" : "");
    out.name = out.label = a[0];
    if (a.size() == want + 1) {
        int i = 0;
        if (!ParseInt(a[1], i)) return "index '" + a[1] + "' is not a number";
        out.index = i;
        out.label += "[" + a[1] + "]";
    }
    if (with_value) {
        try {
            // The splitter has already removed double quotes, so an array containing spaces must
            // be quoted to stay one word: "[1, 2]" arrives here as [1, 2].
            out.value = Json::parse(a.back());
        } catch (const Json::parse_error&) {
            return "value '" + a.back() + "' is not a JSON value";
        }
    }
    return "";
}

// Changes the record in place and runs no frame, so anything that reacts to the field per frame
// does so only once a later command advances time.
int CmdSet(Runner& r, const Runner::Args& a) {
    FieldArgs f;
    if (auto e = ParseFieldArgs(a, true, f); !e.empty()) return r.Fail(kRunScriptError, "set: " + e);
    if (auto e = SetStatusField(UserProfile::Instance().user_status, f.name, f.index, *f.value); !e.empty())
        return r.Fail(kRunScriptError, "set: " + e);
    return kRunOk;
}

int CmdGet(Runner& r, const Runner::Args& a) {
    FieldArgs f;
    if (auto e = ParseFieldArgs(a, false, f); !e.empty()) return r.Fail(kRunScriptError, "get: " + e);
    Json v;
    if (auto e = GetStatusField(UserProfile::Instance().user_status, f.name, f.index, v); !e.empty())
        return r.Fail(kRunScriptError, "get: " + e);
    // Prints in the form field[2]=5, with the value as JSON.
    r.Print(f.label + "=" + v.dump());
    return kRunOk;
}

// 1 and 0 stand for true and false, as `set` accepts them.
bool SameValue(const Json& actual, const Json& wanted) {
    // A stored true matches 1 but not 2. The rule goes one way: a stored number compared with true
    // falls through to the plain comparison below.
    if (actual.is_boolean() && wanted.is_number_integer())
        return (wanted.get<long long>() == 1 && actual.get<bool>()) ||
               (wanted.get<long long>() == 0 && !actual.get<bool>());
    // Arrays are compared element by element so that the boolean rule holds inside them:
    // [true,false] matches [1,0]. Arrays of different length go on to the plain comparison and
    // differ.
    if (actual.is_array() && wanted.is_array() && actual.size() == wanted.size()) {
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!SameValue(actual[i], wanted[i])) return false;
        return true;
    }
    return actual == wanted;
}

// Keeps two failures apart: a bad field, index or value is a script error, and only a readable
// field with another value gives kRunExpectFailed.
int CmdExpect(Runner& r, const Runner::Args& a) {
    FieldArgs f;
    if (auto e = ParseFieldArgs(a, true, f); !e.empty()) return r.Fail(kRunScriptError, "expect: " + e);
    Json v;
    if (auto e = GetStatusField(UserProfile::Instance().user_status, f.name, f.index, v); !e.empty())
        return r.Fail(kRunScriptError, "expect: " + e);
    if (!SameValue(v, *f.value))
        return r.Fail(kRunExpectFailed, "expected " + f.label + "=" + f.value->dump() + ", got " + v.dump());
    return kRunOk;
}

// Both arguments are evaluated before the call, so `present` does not protect the second one. A
// caller that reads through a pointer must guard it itself, as the "controller" section does.
Json Nullable(bool present, Json v) { return present ? std::move(v) : Json(nullptr); }

// Everything in this source is local to it, so no other code refers to it by name. If it is linked
// from a static library, the linker must be told to keep it, or these commands never register.
[[maybe_unused]] const bool kRegistered = [] {
    // `new` and `continue` go through the title (app/runner_title.cpp).
    Runner::AddCommand("goto", CmdGoto, "goto STAGE   (debug: immediate change)");
    Runner::AddCommand("step", CmdStep, "step [N]   (debug: the step rules N times)");
    Runner::AddCommand("stages", CmdStages, "stages DIR   (debug: the main scene's stage templates come from DIR)");
    Runner::AddCommand("set", CmdSet, "set FIELD [INDEX] VALUE");
    Runner::AddCommand("get", CmdGet, "get FIELD [INDEX]");
    Runner::AddCommand("expect", CmdExpect, "expect FIELD [INDEX] VALUE");

    // The record holds a stage id whether or not a stage stands, so the presence of the stage
    // object decides between the id and null.
    Runner::AddDumpSection("stage", [](Runner&) {
        return Nullable(GameController::FindStageObject() != nullptr,
                        UserProfile::Instance().user_status.current_stage_id);
    });
    Runner::AddDumpSection("controller", [](Runner&) {
        StageObject* room = CurrentRoom();
        return Nullable(room != nullptr, room ? std::string(room->typeName()) : std::string());
    });
    Runner::AddDumpSection("previous_stage",
                           [](Runner&) { return Json(UserProfile::Instance().previous_stage_id); });
    // Without a controller this is false, not null.
    Runner::AddDumpSection("transition", [](Runner&) {
        GameController* gc = GameController::Instance();
        return Json(gc && gc->is_scene_transition());
    });
    Runner::AddDumpSection("status", [](Runner&) { return StatusToJson(UserProfile::Instance().user_status); });
    Runner::AddDumpSection("profile", [](Runner&) { return ProfileSummaryJson(UserProfile::Instance()); });
    Runner::AddDumpSection("config", [](Runner&) { return ConfigToJson(UserProfile::Instance().user_config); });
    return true;
}();

}  // namespace

}  // namespace vemra

/*
 * Plays a script by splitting its lines into words and calling the command registered under the
 * first word, with the rest as arguments. A command returns a status, and anything but kRunOk ends
 * the run. Input commands queue their event and then run a frame through AdvanceFrames, so the
 * next script line sees the effect. Dump joins the registered sections with a walk over the active
 * scene. The command table and section list are shared by all runners and are filled by static
 * initializers, while the current line's position and the quit flag belong to one Runner.
 */
#include "app/runner.h"

#include <charconv>
#include <fstream>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/application.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/read_file.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui.h"

namespace vemra {

// A function-local static is built on first use. Registrations run during static initialization,
// whose order across source files is not fixed, so a plain static member might not exist yet when
// the first of them arrives.
std::map<std::string, Runner::Entry>& Runner::commands() {
    static std::map<std::string, Entry> c;
    return c;
}

std::vector<std::pair<std::string, Runner::DumpSection>>& Runner::sections() {
    static std::vector<std::pair<std::string, DumpSection>> s;
    return s;
}

void Runner::AddCommand(const std::string& name, Command command, std::string usage) {
    // A second registration under the same name replaces the first.
    commands()[name] = {std::move(command), std::move(usage)};
}

void Runner::AddDumpSection(const std::string& key, DumpSection section) {
    for (auto& [k, s] : sections())
        if (k == key) {
            // Replacing in place keeps the section's position, so a key occurs at most once in the
            // list.
            s = std::move(section);
            return;
        }
    sections().emplace_back(key, std::move(section));
}

Runner::Runner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

// `has` records that a word has begun even if it holds no characters, so "" yields an empty word.
// Quotes only toggle the mode and are dropped: a" "b becomes the single word `a b`. An unclosed
// quote runs to the end of the line. '\r' separates words, so scripts with CRLF line ends work.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool in_quotes = false, has = false;
    for (char c : line) {
        if (c == '"') {
            in_quotes = !in_quotes;
            has = true;
        } else if (!in_quotes && (c == ' ' || c == '\t' || c == '\r')) {
            if (has) words.push_back(cur);
            cur.clear();
            has = false;
        } else {
            cur += c;
            has = true;
        }
    }
    if (has) words.push_back(cur);
    return words;
}

// Returns the status it is given, so a command can report and leave in one `return r.Fail(...)`.
// The position comes from where_, which RunLine sets before anything can fail.
int Runner::Fail(int status, const std::string& message) {
    err_ << where_ << ": " << message << std::endl;
    return status;
}

void Runner::Print(const std::string& line) { out_ << line << std::endl; }

// Numbers start at 1 and count blank and comment lines too, so they match a text editor. A quit
// ends the loop before the next line is read and still gives kRunOk.
int Runner::Run(std::istream& in, const std::string& name) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        ++number;
        int status = RunLine(line, name + ":" + std::to_string(number));
        if (status != kRunOk) return status;
    }
    return kRunOk;
}

int Runner::RunLine(const std::string& raw, const std::string& where) {
    where_ = where;
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) {
        // A '#' inside quotes is text, not a comment.
        bool quoted = false;
        // Quotes toggle here just as in SplitCommandLine. For `tap "a#b" # c` the first '#' is
        // passed over and the second one cuts the line to `tap "a#b" `.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
    }
    auto words = SplitCommandLine(line);
    if (words.empty()) return kRunOk;
    const std::string name = words.front();
    Args args(words.begin() + 1, words.end());
    auto it = commands().find(name);
    if (it == commands().end()) return Fail(kRunScriptError, "unknown command '" + name + "'");
    int status = it->second.command(*this, args);
    // The usage line follows script errors only; a failed expectation was written correctly and
    // needs no hint.
    if (status == kRunScriptError && !it->second.usage.empty())
        err_ << "  usage: " << it->second.usage << std::endl;
    out_.flush();
    // Looked at after the command, so this catches a quit from `quit` itself and one the game
    // asked for during the command's frames.
    if (Application::quitRequested()) quit_ = true;
    return status;
}

// Each frame gets the same fixed step, so a script's timing does not depend on the machine's
// speed. Zero or a negative n runs nothing.
void Runner::AdvanceFrames(long n) {
    for (long i = 0; i < n && !Application::quitRequested(); ++i) engine_.Frame(Engine::kFixedFrame);
}

// Dump lists paths relative to the stage, so looking there first lets a dumped path be used in a
// script as it stands.
GameObject* Runner::FindObject(const std::string& path) const {
    Scene& scene = SceneManager::activeScene();
    if (GameObject* stage = scene.FindWithTag("stage"))
        if (GameObject* o = stage->Find(path)) return o;
    return scene.Find(path);
}

namespace {

bool ParseNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    // Requiring eof rejects trailing text: "1.5x" stops at the x and fails.
    return !in.fail() && in.eof() && std::isfinite(out) && out >= 0;
}

// A frame count beyond this does not convert to long.
constexpr double kMaxFrames = 9.0e18;

int CmdWait(Runner& r, const Runner::Args& a) {
    double s = 0;
    // The limit is tested on the product, since that is what lround must fit into a long. 0.5
    // seconds gives 30 frames; 0.01 gives 0.6, which rounds to 1.
    if (a.size() != 1 || !ParseNumber(a[0], s) || s * 60.0 > kMaxFrames)
        return r.Fail(kRunScriptError, "wait needs seconds");
    r.AdvanceFrames(std::lround(s * 60.0));
    return kRunOk;
}

int CmdFrames(Runner& r, const Runner::Args& a) {
    double n = 0;
    // Parsed as a double, so "1e2" means 100 frames while "2.5" fails the floor test.
    if (a.size() != 1 || !ParseNumber(a[0], n) || n != std::floor(n) || n > kMaxFrames)
        return r.Fail(kRunScriptError, "frames needs a whole number");
    r.AdvanceFrames(static_cast<long>(n));
    return kRunOk;
}

// The press is sent to a screen point, not to the object itself. Down and up are both queued
// before the single frame that follows.
int CmdTap(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return r.Fail(kRunScriptError, "tap needs an object path");
    GameObject* o = r.FindObject(a[0]);
    if (!o || !o->activeInHierarchy()) return r.Fail(kRunScriptError, "no active object at '" + a[0] + "'");
    Vec2 p;
    Input::ScreenPointOf(*o, p);
    r.engine().input().PointerDown(p);
    r.engine().input().PointerUp(p);
    r.AdvanceFrames(1);
    return kRunOk;
}

int CmdBack(Runner& r, const Runner::Args& a) {
    if (!a.empty()) return r.Fail(kRunScriptError, "back takes no argument");
    r.engine().input().BackKey();
    r.AdvanceFrames(1);
    return kRunOk;
}

int CmdLog(Runner& r, const Runner::Args&) {
    for (const auto& line : Debug::TakeLines()) r.Print(line);
    return kRunOk;
}

int CmdDump(Runner& r, const Runner::Args&) {
    r.Print(r.Dump().dump());
    return kRunOk;
}

int CmdQuit(Runner&, const Runner::Args&) {
    Application::Quit();
    return kRunOk;
}

// A name longer than five characters that ends in ".json" is read as a file; anything else is a
// template name. Both ways end in Instantiate, and a TemplateError from either becomes a script
// error.
int CmdLoad(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return r.Fail(kRunScriptError, "load needs a template name");
    try {
        const std::string& name = a[0];
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
            const auto text = ReadFileText(name);
            if (!text) return r.Fail(kRunScriptError, "cannot read " + name);
            Json root;
            try {
                // Caught apart from TemplateError so that the message can name the file.
                root = ParseJson(*text);
            } catch (const std::exception& e) {
                return r.Fail(kRunScriptError, name + ": " + e.what());
            }
            Instantiate(*Templates::FromJson(std::move(root), name));
        } else {
            Instantiate(name);
        }
    } catch (const TemplateError& e) {
        return r.Fail(kRunScriptError, e.what());
    }
    r.AdvanceFrames(1);
    return kRunOk;
}

// Null means the component is absent, while false for "collider" means it is there but disabled.
// "animator" holds the type name for now; Dump may replace it with the state. "on" appears only
// for toggles.
Json ObjectEntry(GameObject& o, const std::string& path) {
    Json e;
    e["path"] = path;
    e["active"] = o.activeInHierarchy();
    if (auto* t = o.GetComponent<TapHandler>()) e["tap"] = t->binding();
    else e["tap"] = nullptr;
    if (auto* c = o.GetComponent<Collider2D>()) e["collider"] = c->enabled();
    else e["collider"] = nullptr;
    Component* anim = o.GetComponentByTypeName("Animator");
    e["animator"] = anim ? Json(std::string(anim->typeName())) : Json(nullptr);
    Vec2 p = o.localPosition();
    // Two decimals are kept: 12.3456 becomes 1234.56, then 1235, then 12.35.
    e["pos"] = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
    if (auto* tg = o.GetComponent<Toggle>()) e["on"] = tg->isOn();
    return e;
}

// Parents come before their children. An empty path adds no slash, so children of the stage start
// at their own name. A destroyed child is skipped with all below it.
void CollectObjects(GameObject& o, const std::string& path, Json& out) {
    out.push_back(ObjectEntry(o, path));
    for (const auto& k : o.children())
        if (!k->isDestroyed())
            CollectObjects(*k, path.empty() ? k->name() : path + "/" + k->name(), out);
}

}  // namespace

// Installed hook: the animator's current state for `dump` (the animator registers it).
std::function<Json(Component&)>& DumpAnimatorState() {
    // Empty until a hook is assigned, in which case Dump leaves the type name in place.
    static std::function<Json(Component&)> fn;
    return fn;
}

Json Runner::Dump() {
    Json d;
    Scene& scene = SceneManager::activeScene();
    d["scene"] = scene.name();
    // "objects" is written after the sections, so a section registered under that key would be
    // overwritten.
    for (auto& [key, section] : sections()) d[key] = section(*this);
    Json objects = Json::array();
    if (GameObject* stage = scene.FindWithTag("stage")) {
        CollectObjects(*stage, "", objects);
        objects.erase(objects.begin());  // paths are relative to the stage
    } else {
        for (const auto& r : scene.roots())
            if (!r->isDestroyed()) CollectObjects(*r, r->name(), objects);
    }
    if (auto& anim = DumpAnimatorState())
        for (auto& e : objects)
            if (!e["animator"].is_null())
                if (GameObject* o = FindObject(e["path"].get<std::string>()))
                    if (Component* a = o->GetComponentByTypeName("Animator")) e["animator"] = anim(*a);
    d["objects"] = std::move(objects);
    return d;
}

namespace {
// Nothing reads the constant; it exists so that its initializer runs the registrations.
[[maybe_unused]] const bool kRegistered = [] {
    Runner::AddCommand("wait", CmdWait, "wait SECONDS");
    Runner::AddCommand("frames", CmdFrames, "frames N");
    Runner::AddCommand("tap", CmdTap, "tap PATH");
    Runner::AddCommand("back", CmdBack, "back");
    Runner::AddCommand("log", CmdLog, "log");
    Runner::AddCommand("dump", CmdDump, "dump");
    Runner::AddCommand("quit", CmdQuit, "quit");
    Runner::AddCommand("load", CmdLoad, "load TEMPLATE|FILE.json   (debug: instantiate a template as a scene root)");
    return true;
}();
}  // namespace

}  // namespace vemra

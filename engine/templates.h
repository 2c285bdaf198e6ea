#pragma once
// JSON templates of object trees (data/**/*.json), instantiated with their
// components, fields and tap bindings. Keys of a node:
//   name, tag, active, pos [x, y], rot (degrees), scale [x, y] or s,
//   sprite, order, color, flipX        → SpriteRenderer
//   collider [w, h] or {"circle": r}, trigger, offset → BoxCollider2D / CircleCollider2D
//   rect [w, h] → RectTransform; image (sprite or null) → Image; text → Text
//   animator (name in data/animators) → Animator
//   tap "Method", "Method(arg)" or "Type.Method(arg)" → TapHandler
//   components {"Type": {field: value, ...}, ...}
//   children [node, ...]
//   template "path": this node is that template (a part, data/parts/*.json). The
//     node's other keys go over the part's root: name, tag, active and the
//     transform replace; sprite, order, collider and the other shorthands change
//     the part's components; tap replaces (null drops it); components add types
//     or set fields over the part's; children are added under the part's root.
//     Paths in those keys start at the including template's root, paths inside
//     the part at the part's root.
//
// A reference field the template leaves unset is bound to its registered
// fallback path, which starts at the component's own object (StageObject's goBase
// is "base"). A required reference (not optional, no fallback) left unset, null
// or empty is reported by Check; Instantiate builds without it and logs the first
// such report of a template once.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

namespace vemra {

class GameObject;

class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const std::string& what) : std::runtime_error(what) {}
};

struct Template {
    std::string name;  // path under data/ without ".json"
    std::string file;  // the file, for messages
    Json root;
};
using TemplateRef = std::shared_ptr<const Template>;

class Templates {
public:
    // Loads (and caches) data/<name>.json. Throws TemplateError naming the file
    // and line for unreadable or malformed JSON.
    static TemplateRef Load(std::string_view name);
    // A template made in code (tests); file names it in messages.
    static TemplateRef FromJson(Json root, std::string file = "<inline>");
    // The JSON file at path as a template named by its path, parsed once while the
    // file keeps its time and size. nullptr with error set ("cannot read", or
    // the parser's message) when it cannot be read or parsed.
    static TemplateRef LoadFile(const std::string& path, std::string& error);
    // The JSON document at path, parsed once while the file keeps its time and
    // size; nullptr when it cannot be read, throws Json::parse_error when malformed.
    static std::shared_ptr<const Json> LoadJsonFile(const std::string& path);
    static void ClearCache();
    // Every problem of the template, by file, object path and field: unresolved
    // names, malformed values and required references left out; empty when sound.
    // With keep_under, what was built stays under that object (keep it inactive so
    // that no hook runs) for checks that read the built objects.
    static std::vector<std::string> Check(const Template& t, GameObject* keep_under = nullptr);
};

// Builds the template's tree under parent (or as a scene root) and runs the
// lifecycle of its components. Throws TemplateError listing every unresolved name.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view template_name, GameObject* parent = nullptr);

}  // namespace vemra

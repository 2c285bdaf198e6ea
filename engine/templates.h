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
//   template "path": this node is that template (its keys here override name,
//   tag, active, pos, rot, scale)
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
    static void ClearCache();
    // Every problem of the template, by file, object path and field; empty when sound.
    static std::vector<std::string> Check(const Template& t);
};

// Builds the template's tree under parent (or as a scene root) and runs the
// lifecycle of its components. Throws TemplateError listing every unresolved name.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view template_name, GameObject* parent = nullptr);

}  // namespace vemra

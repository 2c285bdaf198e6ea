#include "engine/templates.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/bind.h"
#include "engine/components.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vemra {

namespace {

std::map<std::string, TemplateRef, std::less<>>& cache() {
    static std::map<std::string, TemplateRef, std::less<>> c;
    return c;
}

const char* const kNodeKeys[] = {"name",     "tag",    "active", "pos",      "rot",
                                 "scale",    "sprite", "order",  "color",    "flipX",
                                 "flipY",    "collider", "trigger", "offset", "rect",
                                 "image",    "text",   "animator", "tap",    "components",
                                 "children", "template", "comment"};

bool IsNodeKey(std::string_view k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}

// One node of the tree being built, kept until binding is done.
struct Built {
    GameObject* object;
    const Json* node;
    std::string path;       // path inside the template, for messages
    const Template* from;   // the template that declared the node (includes differ)
    GameObject* root;       // that template's root
};

class Builder {
public:
    std::vector<Built> built;
    std::vector<std::string> errors;
    int depth = 0;

    GameObject* Build(const Template& t, const Json& node, GameObject* parent, const std::string& path,
                      GameObject* root, const Json* overrides) {
        BindContext ctx(t.file, root);
        ctx.SetObject(nullptr, path);
        if (!node.is_object()) {
            errors.push_back(t.file + ": " + (path.empty() ? "(root)" : path) + ": a node must be an object");
            return nullptr;
        }
        if (node.contains("template")) {
            if (++depth > 16) {
                errors.push_back(t.file + ": " + path + ": templates include each other too deeply");
                --depth;
                return nullptr;
            }
            TemplateRef inner;
            try {
                inner = Templates::Load(node["template"].get<std::string>());
            } catch (const std::exception& e) {
                errors.push_back(t.file + ": " + (path.empty() ? "(root)" : path) + ": field 'template': " + e.what());
                --depth;
                return nullptr;
            }
            GameObject* o = Build(*inner, inner->root, parent, "", nullptr, &node);
            --depth;
            return o;
        }
        std::string name = node.value("name", std::string("object"));
        if (overrides && overrides->contains("name")) name = (*overrides)["name"].get<std::string>();
        GameObject* o = SceneManager::activeScene().CreateObject(name, parent);
        if (!root) root = o;
        std::string my_path = path.empty() ? std::string() : path;
        ctx = BindContext(t.file, root);
        ctx.SetObject(o, my_path);
        ApplyTransform(node, *o, ctx);
        if (overrides) ApplyTransform(*overrides, *o, ctx);
        for (auto& [k, v] : node.items())
            if (!IsNodeKey(k)) {
                ctx.SetField(k);
                ctx.Error("unknown key");
            }
        AddShorthandComponents(node, *o, ctx);
        if (node.contains("components")) {
            const Json& comps = node["components"];
            if (!comps.is_object()) {
                ctx.SetField("components");
                ctx.Error("expected an object of type names");
            } else {
                for (auto& [type, fields] : comps.items()) {
                    const TypeInfo* info = Registry::Get().Find(type);
                    ctx.SetField("components");
                    if (!info) {
                        ctx.Error("unknown component type '" + type + "'");
                        continue;
                    }
                    if (!info->creatable()) {
                        ctx.Error("component type '" + type + "' cannot be created");
                        continue;
                    }
                    o->AddComponent(info->Create());
                }
            }
        }
        for (auto& e : ctx.errors()) errors.push_back(e);
        built.push_back({o, &node, my_path, &t, root});
        if (node.contains("children")) {
            const Json& kids = node["children"];
            if (!kids.is_array()) {
                errors.push_back(t.file + ": " + (my_path.empty() ? "(root)" : my_path) +
                                 ": field 'children': expected an array");
            } else {
                for (const auto& k : kids) {
                    std::string kname = k.is_object() ? k.value("name", std::string("object")) : "?";
                    std::string kpath = my_path.empty() ? kname : my_path + "/" + kname;
                    Build(t, k, o, kpath, root, nullptr);
                }
            }
        }
        if (node.contains("active") && node["active"].is_boolean() && !node["active"].get<bool>())
            o->SetActive(false);
        if (overrides && overrides->contains("active") && (*overrides)["active"].is_boolean())
            o->SetActive((*overrides)["active"].get<bool>());
        return o;
    }

    void ApplyTransform(const Json& node, GameObject& o, BindContext& ctx) {
        if (node.contains("tag")) {
            ctx.SetField("tag");
            std::string tag;
            FieldCodec<std::string>::Assign(tag, node["tag"], ctx);
            o.SetTag(tag);
        }
        if (node.contains("pos")) {
            ctx.SetField("pos");
            Vec2 p;
            FieldCodec<Vec2>::Assign(p, node["pos"], ctx);
            o.SetLocalPosition(p);
        }
        if (node.contains("rot")) {
            ctx.SetField("rot");
            float r = 0;
            FieldCodec<float>::Assign(r, node["rot"], ctx);
            o.SetLocalRotation(r);
        }
        if (node.contains("scale")) {
            ctx.SetField("scale");
            const Json& s = node["scale"];
            if (s.is_number()) o.SetLocalScale({s.get<float>(), s.get<float>()});
            else {
                Vec2 v{1, 1};
                FieldCodec<Vec2>::Assign(v, s, ctx);
                o.SetLocalScale(v);
            }
        }
        ctx.SetField("");
    }

    void AddShorthandComponents(const Json& node, GameObject& o, BindContext& ctx) {
        if (node.contains("sprite") || node.contains("order") || node.contains("flipX") ||
            node.contains("flipY") || (node.contains("color") && !node.contains("image") && !node.contains("text"))) {
            auto* sr = o.AddComponent<SpriteRenderer>();
            if (node.contains("sprite")) {
                ctx.SetField("sprite");
                FieldCodec<SpriteRef>::Assign(sr->sprite, node["sprite"], ctx);
            }
            if (node.contains("order")) {
                ctx.SetField("order");
                FieldCodec<int>::Assign(sr->sortingOrder, node["order"], ctx);
            }
            if (node.contains("color")) {
                ctx.SetField("color");
                FieldCodec<Color>::Assign(sr->color, node["color"], ctx);
            }
            if (node.contains("flipX")) {
                ctx.SetField("flipX");
                FieldCodec<bool>::Assign(sr->flipX, node["flipX"], ctx);
            }
            if (node.contains("flipY")) {
                ctx.SetField("flipY");
                FieldCodec<bool>::Assign(sr->flipY, node["flipY"], ctx);
            }
        }
        if (node.contains("collider")) {
            ctx.SetField("collider");
            const Json& c = node["collider"];
            Collider2D* col = nullptr;
            if (c.is_object() && c.contains("circle")) {
                auto* cc = o.AddComponent<CircleCollider2D>();
                FieldCodec<float>::Assign(cc->radius, c["circle"], ctx);
                col = cc;
            } else {
                auto* bc = o.AddComponent<BoxCollider2D>();
                FieldCodec<Vec2>::Assign(bc->size, c, ctx);
                col = bc;
            }
            if (node.contains("trigger")) {
                ctx.SetField("trigger");
                FieldCodec<bool>::Assign(col->isTrigger, node["trigger"], ctx);
            }
            if (node.contains("offset")) {
                ctx.SetField("offset");
                FieldCodec<Vec2>::Assign(col->offset, node["offset"], ctx);
            }
        }
        if (node.contains("rect")) {
            ctx.SetField("rect");
            FieldCodec<Vec2>::Assign(o.AddComponent<RectTransform>()->size, node["rect"], ctx);
        }
        if (node.contains("image")) {
            ctx.SetField("image");
            auto* img = o.AddComponent<Image>();
            FieldCodec<SpriteRef>::Assign(img->sprite, node["image"], ctx);
            if (node.contains("color")) {
                ctx.SetField("color");
                FieldCodec<Color>::Assign(img->color, node["color"], ctx);
            }
        }
        if (node.contains("text")) {
            ctx.SetField("text");
            auto* txt = o.AddComponent<Text>();
            FieldCodec<std::string>::Assign(txt->text, node["text"], ctx);
            if (node.contains("color") && !node.contains("image")) {
                ctx.SetField("color");
                FieldCodec<Color>::Assign(txt->color, node["color"], ctx);
            }
        }
        if (node.contains("animator")) {
            ctx.SetField("animator");
            const TypeInfo* info = Registry::Get().Find("Animator");
            if (!info || !info->creatable()) ctx.Error("animators are not available");
            else {
                // The controller is assigned when binding, once the object has all its
                // components: its clip events must name their methods.
                o.AddComponent(info->Create());
                if (!info->FindField("controller")) ctx.Error("Animator has no field 'controller'");
            }
        }
        ctx.SetField("");
    }

    void Bind(const Built& b) {
        BindContext ctx(b.from->file, b.root);
        ctx.SetObject(b.object, b.path);
        const Json& node = *b.node;
        if (node.contains("animator"))
            if (Component* a = b.object->GetComponentByTypeName("Animator"))
                if (const FieldInfo* f = a->type()->FindField("controller")) {
                    ctx.SetField("animator");
                    f->assign(*a, node["animator"], ctx);
                }
        if (node.contains("components") && node["components"].is_object()) {
            for (auto& [type, fields] : node["components"].items()) {
                Component* c = b.object->GetComponentByTypeName(type);
                if (!c) continue;  // reported while building
                if (!fields.is_object()) {
                    ctx.SetField(type);
                    ctx.Error("expected an object of fields");
                    continue;
                }
                for (auto& [fname, value] : fields.items()) {
                    const FieldInfo* f = c->type()->FindField(fname);
                    if (!f) {
                        ctx.SetField(fname);
                        ctx.Error("no field '" + fname + "' on " + type);
                        continue;
                    }
                    f->assign(*c, value, ctx);
                }
            }
        }
        if (node.contains("tap")) BindTap(*b.object, node["tap"], ctx);
        for (auto& e : ctx.errors()) errors.push_back(e);
    }

    void BindTap(GameObject& o, const Json& v, BindContext& ctx) {
        ctx.SetField("tap");
        if (!v.is_string()) {
            ctx.Error("expected a method name");
            return;
        }
        std::string text = v.get<std::string>();
        std::string arg;
        bool has_arg = false;
        if (auto open = text.find('('); open != std::string::npos) {
            if (text.back() != ')') {
                ctx.Error("unbalanced parentheses in '" + text + "'");
                return;
            }
            arg = text.substr(open + 1, text.size() - open - 2);
            text.resize(open);
            has_arg = true;
        }
        std::string type_name, method = text;
        if (auto dot = text.find('.'); dot != std::string::npos) {
            type_name = text.substr(0, dot);
            method = text.substr(dot + 1);
        }
        Component* target = nullptr;
        const MethodInfo* m = nullptr;
        if (!type_name.empty()) {
            target = o.GetComponentByTypeName(type_name);
            if (!target) {
                ctx.Error("no component " + type_name + " on this object");
                return;
            }
            m = target->type()->FindMethod(method);
        } else {
            for (GameObject* up = &o; up && !m; up = up->parent())
                for (const auto& c : up->components())
                    if (c->type())
                        if (auto* found = c->type()->FindMethod(method)) {
                            target = c.get();
                            m = found;
                            break;
                        }
        }
        if (!m) {
            ctx.Error("no method '" + method + "' on " +
                      (type_name.empty() ? std::string("this object or any parent") : type_name));
            return;
        }
        MethodArg parsed;
        if (std::string err = ParseMethodArg(m->arg, has_arg ? arg : "", parsed); !err.empty()) {
            ctx.Error(method + " " + err);
            return;
        }
        auto* h = o.AddComponent<TapHandler>();
        h->target = target;
        h->method = method;
        h->arg = arg;
    }
};

std::string ReadFile(const std::filesystem::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

GameObject* BuildAndBind(const Template& t, GameObject* parent, Builder& b) {
    // Built under an inactive holder so that no hook runs before binding is done.
    GameObject* root = b.Build(t, t.root, parent, "", nullptr, nullptr);
    if (!root) return nullptr;
    for (const auto& n : b.built) b.Bind(n);
    return root;
}

}  // namespace

TemplateRef Templates::Load(std::string_view name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::string rel(name);
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel.front() == '/'))
        throw TemplateError("bad template name '" + rel + "'");
    auto path = DataRoot() / (rel + ".json");
    bool ok = false;
    std::string text = ReadFile(path, ok);
    if (!ok) throw TemplateError(path.string() + ": cannot read template '" + rel + "'");
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw TemplateError(path.string() + ": " + e.what());
    }
    auto t = std::make_shared<Template>(Template{rel, path.string(), std::move(root)});
    c[rel] = t;
    return t;
}

TemplateRef Templates::FromJson(Json root, std::string file) {
    return std::make_shared<Template>(Template{file, file, std::move(root)});
}

void Templates::ClearCache() { cache().clear(); }

namespace {
// The holder keeps new trees inactive while they are built and bound.
GameObject* MakeHolder(GameObject* parent) {
    GameObject* holder = SceneManager::activeScene().CreateObject("(instantiating)", parent);
    holder->SetActive(false);
    return holder;
}

void DropHolder(GameObject* holder) { SceneManager::activeScene().DestroyImmediate(holder); }
}  // namespace

std::vector<std::string> Templates::Check(const Template& t) {
    GameObject* holder = MakeHolder(nullptr);
    Builder b;
    BuildAndBind(t, holder, b);
    DropHolder(holder);
    return b.errors;
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
    GameObject* holder = MakeHolder(parent);
    Builder b;
    GameObject* root = BuildAndBind(t, holder, b);
    if (!b.errors.empty() || !root) {
        DropHolder(holder);
        std::string msg;
        for (const auto& e : b.errors) msg += (msg.empty() ? "" : "\n") + e;
        throw TemplateError(msg.empty() ? t.file + ": nothing to build" : msg);
    }
    root->SetParent(parent, false);
    DropHolder(holder);
    return root;
}

GameObject* Instantiate(std::string_view template_name, GameObject* parent) {
    return Instantiate(*Templates::Load(template_name), parent);
}

}  // namespace vemra

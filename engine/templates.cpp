/*
 * Turns JSON templates into trees of live objects, and caches the JSON it parses. Instantiate and
 * Check both hang the new tree under an inactive holder and run a Builder over it in two passes.
 * Build creates the objects with their components and notes them in built; Bind then assigns the
 * animators, component fields and taps, which may refer to other objects of the tree. Problems
 * found on the way are gathered in errors and missing, and the caller decides what they mean. The
 * tree moves from the holder to its real parent once binding is done.
 */
#include "engine/templates.h"

#include <sys/stat.h>

#include <map>
#include <set>

#include "engine/bind.h"
#include "engine/components.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vemra {

namespace {

// The caches are never destroyed: exit need not free what the process read.
std::map<std::string, TemplateRef, std::less<>>& cache() {
    static auto* c = new std::map<std::string, TemplateRef, std::less<>>;
    return *c;
}

// A key outside this list is reported as unknown. "comment" is listed although the build never
// reads it, so a template may carry notes. A new key needs an entry here as well as the code that
// applies it.
const char* const kNodeKeys[] = {"name",     "tag",    "active", "pos",      "rot",
                                 "scale",    "sprite", "order",  "color",    "flipX",
                                 "flipY",    "collider", "trigger", "offset", "rect",
                                 "image",    "text",   "animator", "tap",    "components",
                                 "children", "template", "comment"};

// Files read by path, kept with what stat said of them when they were parsed.
struct FileEntry {
    struct timespec time {};
    off_t size = 0;
    // Tells apart a file that was swapped for another with the same time and size.
    ino_t inode = 0;
    TemplateRef parsed;  // named by its path
};

std::map<std::string, FileEntry, std::less<>>& file_cache() {
    static auto* c = new std::map<std::string, FileEntry, std::less<>>;
    return *c;
}

// The cached entry for path, parsed anew when the file changed; nullptr when it
// cannot be read. Throws Json::parse_error when malformed.
FileEntry* ParsedFile(const std::string& path) {
    struct stat st {};
    // The stat comes before the read. If the file is written between the two, the entry holds the
    // older time, so the next call sees a difference and parses again.
    const bool known = ::stat(path.c_str(), &st) == 0;
    auto& c = file_cache();
    auto it = c.find(path);
    if (known && it != c.end() && it->second.time.tv_sec == st.st_mtim.tv_sec &&
        it->second.time.tv_nsec == st.st_mtim.tv_nsec && it->second.size == st.st_size &&
        it->second.inode == st.st_ino)
        return &it->second;
    // The old entry goes before the read, so a file that has become unreadable or malformed leaves
    // nothing stale behind and the next call tries again. Documents already handed out live on
    // through their shared pointers.
    if (it != c.end()) c.erase(it);
    const auto text = ReadFileText(path);
    if (!text) return nullptr;
    FileEntry e;
    e.parsed = std::make_shared<const Template>(Template{path, path, ParseJson(*text)});
    if (!known) return &(c[path] = std::move(e));  // kept only for this call: no time to check against
    e.time = st.st_mtim;
    e.size = st.st_size;
    e.inode = st.st_ino;
    // The pointer leads into the map. Adding or erasing other paths does not move the entry, but
    // parsing this path anew or clearing the cache ends it, so callers take what they need at
    // once.
    return &(c[path] = std::move(e));
}

bool IsNodeKey(std::string_view k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}

// The top root has the path "", so paths start at its children: Join("", "door") is "door", and
// Join("door", "knob") is "door/knob".
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// A "template" node: its own keys, written in the including template, go over
// the part's root. Their paths start at the including template's root.
struct Include {
    // Both pointers lead into the including template, which must outlive the build: the caller
    // holds the top one, Builder::parts the others.
    const Json* node = nullptr;
    const Template* from = nullptr;
    GameObject* root = nullptr;  // null while the include is that template's root
    std::string part;            // the part the include itself sits in ("" for the top)
};

// One node of the tree being built, kept until binding is done.
struct Built {
    GameObject* object;
    const Json* node;      // as its template wrote it
    GameObject* root;      // that template's root: its paths start there
    std::string where;     // the object's path in the whole tree, for messages
    const Json* include = nullptr;  // the include's own keys, when node is a part's root
    GameObject* include_root = nullptr;
    std::string include_where;
};

// One Builder serves one tree: built, errors and missing only grow, and nothing resets them. The
// top template is held by reference and pointer alone, so it must stay alive until the last Bind.
class Builder {
public:
    explicit Builder(std::string top_file) : top_file_(std::move(top_file)) {}

    std::vector<Built> built;
    std::vector<std::string> errors;   // unresolved names, malformed values
    std::vector<std::string> missing;  // required references left unset
    std::vector<TemplateRef> parts;    // kept alive while the nodes point into them

    // Builds node, written in t (whose root object is root, or none yet), under
    // parent. path is the object's path in the whole tree, "" for the top root;
    // part names the included template node belongs to ("" for the top one).
    GameObject* Build(const Template& t, const Json& node, GameObject* parent, const std::string& path,
                      GameObject* root, const std::string& part, const Include* inc) {
        // This first context has no object, since none is made until the node proves to be a JSON
        // object and not an include. Its messages go by path alone.
        BindContext ctx(top_file_, root);
        ctx.SetObject(nullptr, Where(path, part));
        if (!node.is_object()) {
            ctx.Error("a node must be an object");
            errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
            return nullptr;
        }
        if (node.contains("template")) return BuildInclude(t, node, parent, path, root, part, ctx);

        GameObject* o = SceneManager::activeScene().CreateObject(NameOf(node, inc), parent);
        // Without a root so far, this object is the root of its template, and the paths written in
        // that template start from it.
        if (!root) root = o;
        // An include that is itself the root of its template has no root object to start from yet.
        // The object made here then serves as root for both the part and the including template.
        GameObject* inc_root = inc ? (inc->root ? inc->root : o) : nullptr;
        const std::string where = Where(path, part);
        const std::string inc_where = inc ? Where(path, inc->part) : std::string();
        // Made anew now that root is certain to be set and there is an object to name.
        ctx = BindContext(top_file_, root);
        ctx.SetObject(o, where);
        BindContext ictx(top_file_, inc_root);
        ictx.SetObject(o, inc_where);

        ApplyTransform(node, *o, ctx);
        // At each step the part's own keys go first and the include's second, so the include wins.
        // A part with pos [1, 2] and scale 2 under an include with pos [5, 0] ends at [5, 0] and
        // keeps scale 2.
        if (inc) ApplyTransform(*inc->node, *o, ictx);
        for (auto& [k, v] : node.items())
            if (!IsNodeKey(k)) {
                ctx.SetField(k);
                ctx.Error("unknown key");
            }
        AddShorthandComponents(node, *o, ctx);
        AddComponents(node, *o, ctx);
        if (inc) {
            AddShorthandComponents(*inc->node, *o, ictx);
            AddComponents(*inc->node, *o, ictx);
        }
        Collect(ctx);
        Collect(ictx);
        // Noted before the children, so binding later runs from parent to child. The entry copies
        // inc->node and not inc itself, which is a local of BuildInclude and gone by the time Bind
        // runs.
        built.push_back({o, &node, root, where, inc ? inc->node : nullptr, inc_root, inc_where});

        // The part's children come before those the include adds. Each set is built with the root
        // and part label of the template that wrote it, so its paths and messages refer to the
        // right file.
        BuildChildren(t, node, o, path, root, part);
        if (inc) BuildChildren(*inc->from, *inc->node, o, path, inc_root, inc->part);

        ApplyActive(node, *o);
        if (inc) ApplyActive(*inc->node, *o);
        return o;
    }

    // Needs the whole tree built, because a path may lead to an object that comes later in the
    // template. Two contexts are kept apart: paths in the part's keys start at the part's root,
    // those in the include's keys at the including template's root.
    void Bind(const Built& b) {
        BindContext ctx(top_file_, b.root);
        ctx.SetObject(b.object, b.where);
        BindContext ictx(top_file_, b.include_root);
        ictx.SetObject(b.object, b.include_where);
        const Json& node = *b.node;
        BindAnimator(*b.object, node, ctx);
        if (b.include) BindAnimator(*b.object, *b.include, ictx);
        // Fields are assigned one by one, the part's first, so an include that names one field of
        // a component leaves the part's other values in place.
        BindFields(*b.object, node, ctx);
        if (b.include) BindFields(*b.object, *b.include, ictx);
        // The taps are not merged like the fields: BindTap adds a handler on each call, so binding
        // both would leave two. An include's null therefore means no handler at all.
        if (b.include && b.include->contains("tap")) {
            if (!(*b.include)["tap"].is_null()) BindTap(*b.object, (*b.include)["tap"], ictx);
        } else if (node.contains("tap")) {
            BindTap(*b.object, node["tap"], ctx);
        }
        Collect(ctx);
        Collect(ictx);
        // Comes last, since it fills in and reports what the assignments above left unset.
        CheckReferences(b);
    }

private:
    std::string top_file_;
    int depth_ = 0;

    // Where("room/door", "parts/door") gives "room/door [parts/door]"; an empty path shows as
    // "(root)" and an empty part adds nothing.
    static std::string Where(const std::string& path, const std::string& part) {
        std::string w = path.empty() ? "(root)" : path;
        if (!part.empty()) w += " [" + part + "]";
        return w;
    }

    // The include's name goes over the part's. A name that is absent or not a string falls through
    // to the next choice, and "object" is the last.
    static std::string NameOf(const Json& node, const Include* inc) {
        if (inc && inc->node->contains("name") && (*inc->node)["name"].is_string())
            return (*inc->node)["name"].get<std::string>();
        if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
        return "object";
    }

    // The name a child node will have: its own, or its part's root name.
    static std::string ChildName(const Json& k) {
        // The child's path is needed before its object exists, so the name is worked out ahead
        // from the JSON.
        if (!k.is_object()) return "?";
        if (k.contains("name") && k["name"].is_string()) return k["name"].get<std::string>();
        if (k.contains("template") && k["template"].is_string()) {
            try {
                // Load keeps what it parsed, so reading the part here for its name costs no second
                // parse when BuildInclude asks for it.
                TemplateRef inner = Templates::Load(k["template"].get<std::string>());
                if (inner->root.is_object() && inner->root.contains("name") && inner->root["name"].is_string())
                    return inner->root["name"].get<std::string>();
            } catch (const std::exception&) {
                // reported when the child is built
            }
        }
        return "object";
    }

    // Copies the messages and leaves them in ctx, so collecting the same context twice would
    // report them twice. BuildInclude replaces its context after collecting for this reason.
    void Collect(const BindContext& ctx) { errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end()); }

    GameObject* BuildInclude(const Template& t, const Json& node, GameObject* parent, const std::string& path,
                             GameObject* root, const std::string& part, BindContext& ctx) {
        ctx.SetField("template");
        // The include's keys are checked here because Build checks only the keys of the node it is
        // given, which for a part is the part's own root.
        for (auto& [k, v] : node.items())
            if (!IsNodeKey(k)) {
                ctx.SetField(k);
                ctx.Error("unknown key");
            }
        Collect(ctx);
        ctx = BindContext(top_file_, root);
        ctx.SetObject(nullptr, Where(path, part));
        ctx.SetField("template");
        GameObject* o = nullptr;
        // Sixteen includes may nest; the seventeenth is reported instead of built. This is also
        // what ends a template that includes itself. The count goes down again below, so parts
        // side by side do not add up.
        if (++depth_ > 16) {
            ctx.Error("templates include each other too deeply");
        } else if (!node["template"].is_string()) {
            ctx.Error("expected a template name");
        } else {
            TemplateRef inner;
            try {
                inner = Templates::Load(node["template"].get<std::string>());
            } catch (const std::exception& e) {
                ctx.Error(e.what());
            }
            Collect(ctx);
            ctx = BindContext(top_file_, root);
            if (inner) {
                // The built entries point into this part's JSON. Holding it here keeps them valid
                // until binding, even if the cache is cleared meanwhile.
                parts.push_back(inner);
                Include inc{&node, &t, root, part};
                // The null root makes the part's root object the start of the part's own paths.
                // The path is passed on unchanged, as that object stands in the place of the
                // include node.
                o = Build(*inner, inner->root, parent, path, nullptr, inner->name, &inc);
            }
        }
        --depth_;
        Collect(ctx);
        return o;
    }

    void BuildChildren(const Template& t, const Json& node, GameObject* o, const std::string& path,
                       GameObject* root, const std::string& part) {
        if (!node.contains("children")) return;
        const Json& kids = node["children"];
        if (!kids.is_array()) {
            BindContext ctx(top_file_, root);
            ctx.SetObject(o, Where(path, part));
            ctx.SetField("children");
            ctx.Error("expected an array");
            Collect(ctx);
            return;
        }
        // A child that cannot be built leaves its message in errors, and its siblings are still
        // built, so one run reports the problems of them all.
        for (const auto& k : kids) Build(t, k, o, Join(path, ChildName(k)), root, part, nullptr);
    }

    static void ApplyActive(const Json& node, GameObject& o) {
        if (node.contains("active") && node["active"].is_boolean()) o.SetActive(node["active"].get<bool>());
    }

    // A key that is absent leaves the object as it is, which is what lets this run for the part
    // and then again for the include.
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
            // A single number scales both axes: 2 becomes 2, 2.
            if (s.is_number()) o.SetLocalScale({s.get<float>(), s.get<float>()});
            else {
                // Starts at 1, 1, so a value the codec leaves unassigned gives an unscaled object.
                Vec2 v{1, 1};
                FieldCodec<Vec2>::Assign(v, s, ctx);
                o.SetLocalScale(v);
            }
        }
        ctx.SetField("");
    }

    template <class T>
    static T* GetOrAdd(GameObject& o) {
        if (T* c = o.GetComponent<T>()) return c;
        return o.AddComponent<T>();
    }

    // Runs again over an include's keys: what the part has is changed, not doubled.
    void AddShorthandComponents(const Json& node, GameObject& o, BindContext& ctx) {
        // A colour goes to the image or text the node (or its part) draws, else to its picture.
        Image* part_image = node.contains("image") ? nullptr : o.GetComponent<Image>();
        // Both pointers stay null when the node brings its own image, whose branch below colours
        // it. An include with only "color" thus recolours the part's Image, or its Text when there
        // is no Image.
        Text* part_text = node.contains("image") || node.contains("text") ? nullptr : o.GetComponent<Text>();
        const bool sprite_color = node.contains("color") && !node.contains("image") && !node.contains("text") &&
                                  !part_image && !part_text;
        if (node.contains("color") && (part_image || part_text)) {
            ctx.SetField("color");
            FieldCodec<Color>::Assign(part_image ? part_image->color : part_text->color, node["color"], ctx);
        }
        // A colour on a node with no image or text, its own or the part's, is enough by itself to
        // add a SpriteRenderer.
        if (node.contains("sprite") || node.contains("order") || node.contains("flipX") ||
            node.contains("flipY") || sprite_color) {
            auto* sr = GetOrAdd<SpriteRenderer>(o);
            if (node.contains("sprite")) {
                ctx.SetField("sprite");
                FieldCodec<SpriteRef>::Assign(sr->sprite, node["sprite"], ctx);
            }
            if (node.contains("order")) {
                ctx.SetField("order");
                FieldCodec<int>::Assign(sr->sortingOrder, node["order"], ctx);
            }
            if (sprite_color) {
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
            // {"circle": 0.5} gives a circle of radius 0.5; anything else is read as the width and
            // height of a box.
            if (c.is_object() && c.contains("circle")) {
                FieldCodec<float>::Assign(GetOrAdd<CircleCollider2D>(o)->radius, c["circle"], ctx);
            } else {
                FieldCodec<Vec2>::Assign(GetOrAdd<BoxCollider2D>(o)->size, c, ctx);
            }
        }
        if (node.contains("trigger") || node.contains("offset")) {
            // Looked up by the base class, so either shape is found, and an include may set
            // "trigger" alone on the part's collider. This must follow the collider step above. A
            // collider named only under this node's "components" is not there yet, as
            // AddComponents runs afterwards.
            Collider2D* col = o.GetComponent<Collider2D>();
            if (!col) {
                ctx.SetField(node.contains("trigger") ? "trigger" : "offset");
                ctx.Error("needs a collider");
            } else {
                if (node.contains("trigger")) {
                    ctx.SetField("trigger");
                    FieldCodec<bool>::Assign(col->isTrigger, node["trigger"], ctx);
                }
                if (node.contains("offset")) {
                    ctx.SetField("offset");
                    FieldCodec<Vec2>::Assign(col->offset, node["offset"], ctx);
                }
            }
        }
        if (node.contains("rect")) {
            ctx.SetField("rect");
            FieldCodec<Vec2>::Assign(GetOrAdd<RectTransform>(o)->size, node["rect"], ctx);
        }
        if (node.contains("image")) {
            ctx.SetField("image");
            auto* img = GetOrAdd<Image>(o);
            FieldCodec<SpriteRef>::Assign(img->sprite, node["image"], ctx);
            if (node.contains("color")) {
                ctx.SetField("color");
                FieldCodec<Color>::Assign(img->color, node["color"], ctx);
            }
        }
        if (node.contains("text")) {
            ctx.SetField("text");
            auto* txt = GetOrAdd<Text>(o);
            FieldCodec<std::string>::Assign(txt->text, node["text"], ctx);
            // With both an image and a text on the node, the colour belongs to the image and the
            // text keeps its own.
            if (node.contains("color") && !node.contains("image")) {
                ctx.SetField("color");
                FieldCodec<Color>::Assign(txt->color, node["color"], ctx);
            }
        }
        if (node.contains("animator")) {
            ctx.SetField("animator");
            // Reached by name through the registry, so where no such type is registered the key
            // becomes an error message.
            const TypeInfo* info = Registry::Get().Find("Animator");
            if (!info || !info->creatable()) ctx.Error("animators are not available");
            else if (!o.GetComponentByTypeName("Animator")) {
                // The controller is assigned when binding, once the object has all its
                // components: its clip events must name their methods.
                o.AddComponent(info->Create());
                if (!info->FindField("controller")) ctx.Error("Animator has no field 'controller'");
            }
        }
        ctx.SetField("");
    }

    // Adds the types named under "components" that the object does not carry yet.
    void AddComponents(const Json& node, GameObject& o, BindContext& ctx) {
        if (!node.contains("components")) return;
        const Json& comps = node["components"];
        ctx.SetField("components");
        if (!comps.is_object()) {
            ctx.Error("expected an object of type names");
            ctx.SetField("");
            return;
        }
        for (auto& [type, fields] : comps.items()) {
            const TypeInfo* info = Registry::Get().Find(type);
            if (!info) {
                ctx.Error("unknown component type '" + type + "'");
                continue;
            }
            if (!info->creatable()) {
                ctx.Error("component type '" + type + "' cannot be created");
                continue;
            }
            // A type already added by a shorthand or by the part is reused. Its fields are left
            // for BindFields, since they may refer to objects not built yet.
            if (!o.GetComponentByTypeName(type)) o.AddComponent(info->Create());
        }
        ctx.SetField("");
    }

    static void BindAnimator(GameObject& o, const Json& node, BindContext& ctx) {
        if (!node.contains("animator")) return;
        if (Component* a = o.GetComponentByTypeName("Animator"))
            if (const FieldInfo* f = a->type()->FindField("controller")) {
                ctx.SetField("animator");
                f->assign(*a, node["animator"], ctx);
            }
    }

    static void BindFields(GameObject& o, const Json& node, BindContext& ctx) {
        // A "components" value of the wrong kind was already reported by AddComponents, so it is
        // passed over quietly here.
        if (!node.contains("components") || !node["components"].is_object()) return;
        for (auto& [type, fields] : node["components"].items()) {
            Component* c = o.GetComponentByTypeName(type);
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

    static void BindTap(GameObject& o, const Json& v, BindContext& ctx) {
        ctx.SetField("tap");
        if (!v.is_string()) {
            ctx.Error("expected a method name");
            return;
        }
        std::string text = v.get<std::string>();
        std::string arg;
        bool has_arg = false;
        // The argument is cut off before the dot is looked for, so the dot in "Wait(0.5)" is not
        // taken for the one between type and method.
        if (auto open = text.find('('); open != std::string::npos) {
            if (text.back() != ')') {
                ctx.Error("unbalanced parentheses in '" + text + "'");
                return;
            }
            // For "Door.Open(3)" the parenthesis is at 9 and the size is 12, so the argument is
            // the 12 - 9 - 2 = 1 character from 10, "3". The text shrinks to "Door.Open", which
            // splits into type "Door" and method "Open". "Close()" gives an empty argument, the
            // same as "Close".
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
            // A bare method name is looked for on this object first and then on each parent, so
            // the nearest one wins, and on one object the first component that has it. A name with
            // a type is looked for on this object alone.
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
        // Parsed only to report a bad argument now rather than at the tap; the handler is given
        // the text.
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

    // The value the template gives a component's field (the include's over the
    // part's), or null when neither names it.
    static const Json* ValueOf(const Built& b, const std::string& type, const std::string& field) {
        // The include is asked first, so its value hides the part's. A field written as null still
        // counts as named and returns a pointer to that null, unlike a field left out.
        for (const Json* n : {b.include, b.node}) {
            if (!n || !n->contains("components") || !(*n)["components"].is_object()) continue;
            const Json& comps = (*n)["components"];
            if (!comps.contains(type) || !comps[type].is_object() || !comps[type].contains(field)) continue;
            return &comps[type][field];
        }
        return nullptr;
    }

    // Limits the reference checks to types listed under "components"; a component that came from a
    // shorthand alone is not checked.
    static bool NamesComponents(const Built& b, const std::string& type) {
        for (const Json* n : {b.include, b.node})
            if (n && n->contains("components") && (*n)["components"].is_object() && (*n)["components"].contains(type))
                return true;
        return false;
    }

    // Fallbacks for the reference fields a template leaves unset, then every
    // required one that is still unset, null or empty.
    void CheckReferences(const Built& b) {
        for (const auto& comp : b.object->components()) {
            const TypeInfo* type = comp->type();
            if (!type || !NamesComponents(b, type->name())) continue;
            for (const FieldInfo& f : type->fields()) {
                // The list may hold a base type's field beside a derived one of the same name;
                // only the one FindField returns is looked at.
                if (type->FindField(f.name) != &f || !f.reference) continue;  // overridden by the derived type
                const Json* v = ValueOf(b, type->name(), f.name);
                if (!v) {
                    if (!f.fallback.empty()) {
                        // The default path starts at the component's own object.
                        BindContext scratch(top_file_, b.object);
                        // The scratch context keeps a failed fallback out of errors, which would
                        // make Instantiate throw. For a required field it is reported as missing
                        // instead; for an optional one it is dropped.
                        f.assign(*comp, Json(f.fallback), scratch);
                        if (!scratch.ok() && !f.optional)
                            Missing(b, f.name, type->name() + ": left unset, and nothing is at its default '" +
                                                   f.fallback + "'");
                    } else if (!f.optional) {
                        Missing(b, f.name, type->name() + ": a required reference left unset");
                    }
                    continue;
                }
                // From here the template does name the field. A value that failed to resolve was
                // already reported by BindFields, so only null and an empty array are left to
                // catch.
                if (f.optional) continue;
                if (v->is_null()) Missing(b, f.name, type->name() + ": a required reference set to null");
                else if (v->is_array() && v->empty())
                    Missing(b, f.name, type->name() + ": a required reference left empty");
            }
        }
    }

    void Missing(const Built& b, const std::string& field, const std::string& what) {
        // This context serves only to word the message like the others, with file, object and
        // field.
        BindContext ctx(top_file_, nullptr);
        ctx.SetObject(b.object, b.where);
        ctx.SetField(field);
        ctx.Error(what);
        // Kept apart from errors because Instantiate goes on without these references but refuses
        // a tree with errors.
        missing.push_back(ctx.errors().front());
    }
};

GameObject* BuildAndBind(const Template& t, GameObject* parent, Builder& b) {
    // Built under an inactive holder so that no hook runs before binding is done.
    GameObject* root = b.Build(t, t.root, parent, "", nullptr, "", nullptr);
    // Nothing is bound when the top node could not be built; the reason is already in the
    // builder's errors.
    if (!root) return nullptr;
    for (const auto& n : b.built) b.Bind(n);
    return root;
}

}  // namespace

TemplateRef Templates::Load(std::string_view name) {
    auto& c = cache();
    // A hit is returned without looking at the disk, so an edited template is seen only after
    // ClearCache, unlike files read through LoadFile.
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::string rel(name);
    // Names are relative to the data root. Joining an absolute path would replace the root, and
    // ".." could climb out of it; the test is plain, so "a..b" is refused as well.
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel.front() == '/'))
        throw TemplateError("bad template name '" + rel + "'");
    auto path = DataRoot() / (rel + ".json");
    const auto text = ReadFileText(path);
    if (!text) throw TemplateError(path.string() + ": cannot read template '" + rel + "'");
    Json root;
    try {
        root = ParseJson(*text);
    } catch (const Json::parse_error& e) {
        throw TemplateError(path.string() + ": " + e.what());
    }
    auto t = std::make_shared<Template>(Template{rel, path.string(), std::move(root)});
    // Reached only after a successful parse, so a template that failed is read again on the next
    // call.
    c[rel] = t;
    return t;
}

TemplateRef Templates::FromJson(Json root, std::string file) {
    // Not cached: each call makes a template of its own, with file serving as both its name and
    // its label in messages.
    return std::make_shared<Template>(Template{file, file, std::move(root)});
}

TemplateRef Templates::LoadFile(const std::string& path, std::string& error) {
    FileEntry* e = nullptr;
    try {
        e = ParsedFile(path);
    } catch (const Json::parse_error& ex) {
        error = ex.what();
        return nullptr;
    }
    if (!e) {
        error = "cannot read";
        return nullptr;
    }
    // Returns a shared reference, so the caller's template outlives the entry when the file
    // changes and is parsed anew.
    return e->parsed;
}

std::shared_ptr<const Json> Templates::LoadJsonFile(const std::string& path) {
    FileEntry* e = ParsedFile(path);
    // Shares ownership of the whole Template while pointing at its root, so the JSON is not copied
    // and stays alive as long as the result does.
    return e ? std::shared_ptr<const Json>(e->parsed, &e->parsed->root) : nullptr;
}

void Templates::ClearCache() {
    // Templates still referred to elsewhere live on; the next load of each reads its file again.
    cache().clear();
    file_cache().clear();
}

namespace {
// The holder keeps new trees inactive while they are built and bound.
GameObject* MakeHolder(GameObject* parent) {
    GameObject* holder = SceneManager::activeScene().CreateObject("(instantiating)", parent);
    holder->SetActive(false);
    return holder;
}

// A tree that is to outlive the holder must be moved out before this call.
void DropHolder(GameObject* holder) { SceneManager::activeScene().DestroyImmediate(holder); }
}  // namespace

std::vector<std::string> Templates::Check(const Template& t, GameObject* keep_under) {
    // The tree is built and bound for real, but with no parent above the holder, so a tap method
    // is looked for within the template alone.
    GameObject* holder = MakeHolder(nullptr);
    Builder b(t.file);
    GameObject* root = BuildAndBind(t, holder, b);
    // Moved before the holder is dropped, and even when there were errors, so that what could be
    // built can still be examined.
    if (keep_under && root) root->SetParent(keep_under, false);
    DropHolder(holder);
    std::vector<std::string> problems = std::move(b.errors);
    problems.insert(problems.end(), b.missing.begin(), b.missing.end());
    return problems;
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
    // The holder sits under the real parent, so while binding, a bare tap method can also be found
    // on that parent or above it.
    GameObject* holder = MakeHolder(parent);
    Builder b(t.file);
    GameObject* root = BuildAndBind(t, holder, b);
    // Errors drop the whole tree, and all of them go into one exception, a line each.
    if (!b.errors.empty() || !root) {
        DropHolder(holder);
        std::string msg;
        for (const auto& e : b.errors) msg += (msg.empty() ? "" : "\n") + e;
        throw TemplateError(msg.empty() ? t.file + ": nothing to build" : msg);
    }
    // A reference left out only fails the template checks, so a test may build
    // part of a room; the game's own templates are checked to have them all.
    if (!b.missing.empty()) {
        // Keyed by file, so the log comes once per template however often it is built; templates
        // made in code under the default "<inline>" share one entry. With three references missing
        // it shows the first and "(and 2 more)".
        static std::set<std::string> told;
        if (told.insert(t.file).second)
            Debug::Log(b.missing.front() +
                       (b.missing.size() > 1 ? " (and " + std::to_string(b.missing.size() - 1) + " more)" : ""));
    }
    // Leaving the inactive holder is what lets the components start, so this must stay after
    // binding and after the error check.
    root->SetParent(parent, false);
    DropHolder(holder);
    return root;
}

GameObject* Instantiate(std::string_view template_name, GameObject* parent) {
    // The reference returned by Load lasts until the call ends, which keeps the template alive
    // throughout the build.
    return Instantiate(*Templates::Load(template_name), parent);
}

}  // namespace vemra

/*
 * Turns JSON template values into typed component fields, looking up the sprites, objects and
 * components that some of them name. Each codec checks the form of the value before reading it,
 * and a mismatch goes to BindContext::Error, which collects messages instead of throwing, so one
 * pass can report several bad fields. The messages take their place from the object path and field
 * held in the context, so both have to be set before a codec runs.
 */
#include "engine/bind.h"

#include <cmath>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"

namespace vemra {

// A leading '/' is cut off and the rest searched from the active scene, so such a path works even
// without a template root; a relative one then gives null.
GameObject* BindContext::Resolve(std::string_view path) const {
    if (!path.empty() && path.front() == '/') return SceneManager::activeScene().Find(path.substr(1));
    if (!root_) return nullptr;
    return root_->Find(path);
}

// With file "a.json", path "Panel" and field "size" the entry starts "a.json: Panel: field 'size':
// "; the field part is left out while no field is set.
void BindContext::Error(const std::string& message) {
    std::string where = file_ + ": " + (object_path_.empty() ? "(root)" : object_path_);
    if (!field_.empty()) where += ": field '" + field_ + "'";
    errors_.push_back(where + ": " + message);
}

// Null and a wrong type both give nullopt, but only the wrong type reports an error, so callers
// test v.is_null() to tell clearing a field from leaving it alone.
std::optional<std::string> NameOf(const Json& v, BindContext& ctx, std::string_view what) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) {
        ctx.Error("expected " + std::string(what) + ", got " + v.dump());
        return std::nullopt;
    }
    return v.get<std::string>();
}

void FieldCodec<int>::Assign(int& out, const Json& v, BindContext& ctx) {
    if (v.is_number_integer()) out = v.get<int>();
    else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())
        out = static_cast<int>(v.get<double>());
    else ctx.Error("expected an integer, got " + v.dump());
}

void FieldCodec<float>::Assign(float& out, const Json& v, BindContext& ctx) {
    if (v.is_number()) out = v.get<float>();
    else ctx.Error("expected a number, got " + v.dump());
}

void FieldCodec<bool>::Assign(bool& out, const Json& v, BindContext& ctx) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) out = v.get<int>() == 1;
    else ctx.Error("expected true or false, got " + v.dump());
}

void FieldCodec<std::string>::Assign(std::string& out, const Json& v, BindContext& ctx) {
    if (v.is_string()) out = v.get<std::string>();
    else ctx.Error("expected a string, got " + v.dump());
}

void FieldCodec<Vec2>::Assign(Vec2& out, const Json& v, BindContext& ctx) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        out = {v[0].get<float>(), v[1].get<float>()};
    else ctx.Error("expected [x, y], got " + v.dump());
}

namespace {
// The type test comes first because get<int> throws on a string or an array.
bool IsByte(const Json& v) { return v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 255; }
}  // namespace

void FieldCodec<Color32>::Assign(Color32& out, const Json& v, BindContext& ctx) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // All elements are checked before out is written, so one bad channel leaves the whole
        // colour as it was. Three values get alpha 255.
        bool ok = true;
        for (const auto& e : v) ok = ok && IsByte(e);
        if (ok) {
            out = {v[0].get<uint8_t>(), v[1].get<uint8_t>(), v[2].get<uint8_t>(),
                   v.size() == 4 ? v[3].get<uint8_t>() : uint8_t{255}};
            return;
        }
    }
    ctx.Error("expected [r, g, b] or [r, g, b, a] with values 0 to 255, got " + v.dump());
}

void FieldCodec<Color>::Assign(Color& out, const Json& v, BindContext& ctx) {
    Color32 c;
    FieldCodec<Color32>::Assign(c, v, ctx);
    out = c;
}

void FieldCodec<SpriteRef>::Assign(SpriteRef& out, const Json& v, BindContext& ctx) {
    auto name = NameOf(v, ctx, "a sprite name");
    if (!name) {
        if (v.is_null()) out = nullptr;  // a wrong value leaves the field as it was
        return;
    }
    // Asked before Get, so an unknown name becomes a field error and the old sprite stays.
    if (!SpriteLibrary::Has(*name)) {
        ctx.Error("unknown sprite '" + *name + "'");
        return;
    }
    out = SpriteLibrary::Get(*name);
}

void FieldCodec<Handle<GameObject>>::Assign(Handle<GameObject>& out, const Json& v,
                                            BindContext& ctx) {
    auto path = NameOf(v, ctx, "an object path");
    if (!path) {
        if (v.is_null()) out = nullptr;  // a wrong value leaves the field as it was
        return;
    }
    GameObject* o = ctx.Resolve(*path);
    // Unlike a value of the wrong type, a path that finds nothing also clears the handle, since
    // out takes the null below.
    if (!o) ctx.Error("no object at path '" + *path + "'");
    out = o;
}

// The caller casts the result to the field's type with static_cast, so accept must pass only
// components of that type. A null value returns null without an error.
Component* ResolveComponentRef(const Json& v, BindContext& ctx, bool (*accept)(Component*),
                               std::string_view want) {
    auto path = NameOf(v, ctx, "an object path");
    if (!path) return nullptr;
    std::string text = *path;
    std::string type_name;
    // Split at the last colon: "Panel/Icon:Image" gives the path "Panel/Icon" and the type
    // "Image", and ":Image" leaves the empty path.
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        type_name = text.substr(colon + 1);
        text.resize(colon);
    }
    GameObject* o = ctx.Resolve(text);
    if (!o) {
        ctx.Error("no object at path '" + text + "'");
        return nullptr;
    }
    for (const auto& c : o->components()) {
        if (!accept(c.get())) continue;
        if (!type_name.empty() && c->typeName() != type_name) continue;
        return c.get();
    }
    ctx.Error("no " + (type_name.empty() ? std::string(want) : type_name) + " of the field's type on '" +
              text + "'");
    return nullptr;
}

}  // namespace vemra

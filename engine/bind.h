#pragma once
// Filling component fields from template values, with errors that name the file,
// the object path and the field.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace vemra {

class GameObject;
class Component;

class BindContext {
public:
    BindContext(std::string file, GameObject* root) : file_(std::move(file)), root_(root) {}

    const std::string& file() const { return file_; }
    GameObject* root() const { return root_; }
    void SetObject(GameObject* object, std::string path) {
        object_ = object;
        object_path_ = std::move(path);
    }
    GameObject* object() const { return object_; }
    void SetField(std::string field) { field_ = std::move(field); }

    // An object by path: relative to the template root ("" or "." is the root
    // itself), or from the scene roots when it starts with '/'.
    GameObject* Resolve(std::string_view path) const;

    void Error(const std::string& message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

private:
    std::string file_;
    GameObject* root_;
    GameObject* object_ = nullptr;
    std::string object_path_;
    std::string field_;
    std::vector<std::string> errors_;
};

// A value that names something ("a sprite name"): the name, or nothing when the
// value is null or (with an error reported) not a string.
std::optional<std::string> NameOf(const Json& v, BindContext& ctx, std::string_view what);

// Fills out with what load(name) gives for a value that names a data file,
// reporting a load failure as the field's error. False when nothing was loaded.
template <class Ref, class Loader>
bool AssignByName(Ref& out, const Json& v, BindContext& ctx, std::string_view what, Loader load) {
    auto name = NameOf(v, ctx, what);
    if (!name) {
        if (v.is_null()) out = nullptr;  // a wrong value leaves the field as it was
        return false;
    }
    try {
        out = load(*name);
    } catch (const std::exception& e) {
        ctx.Error(e.what());
        return false;
    }
    return true;
}

// How a template value becomes a field of type T. Specialise for new field types.
template <class T, class = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<int> {
    static void Assign(int& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void Assign(float& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static void Assign(bool& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static void Assign(std::string& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<Vec2> {
    static void Assign(Vec2& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<Color32> {
    static void Assign(Color32& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Assign(Color& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<SpriteRef> {
    static void Assign(SpriteRef& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<Handle<GameObject>> {
    static void Assign(Handle<GameObject>& out, const Json& v, BindContext& ctx);
};

// A component reference: the path of its object, or "path:Type" for a named
// type; the component is the first of the field's type on that object.
Component* ResolveComponentRef(const Json& v, BindContext& ctx, bool (*accept)(Component*),
                               std::string_view want);

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Assign(Handle<T>& out, const Json& v, BindContext& ctx) {
        out = Handle<T>(static_cast<T*>(ResolveComponentRef(
            v, ctx, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, "component")));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Assign(std::vector<T>& out, const Json& v, BindContext& ctx) {
        if (!v.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        out.clear();
        out.reserve(v.size());
        for (const auto& e : v) {
            T item{};
            FieldCodec<T>::Assign(item, e, ctx);
            out.push_back(std::move(item));
        }
    }
};

}  // namespace vemra

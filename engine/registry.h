#pragma once
// The component registry: each component type registers its name, a factory,
// named fields that templates fill and named methods that taps and animation
// events call (no argument, or one int, float or string).
//
//   class Door : public Component { VEMRA_COMPONENT(Door) ... };
//   VEMRA_REGISTER(Door) {
//       VEMRA_FIELDS(Door, goKnob, animDoor);     // registered by member name
//       VEMRA_METHODS(Door, OnClickDoor);
//       t.field("sprite_open", &Door::spOpen);    // where the template's name differs
//       t.optional({"animDoor"});                 // a template may leave it unset
//   }
//
// Reference fields (objects, components and arrays of them) are required: the
// template checks report one left unset unless it is optional or has a fallback.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/bind.h"
#include "engine/object.h"

namespace vemra {

using MethodArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, BindContext&)> assign;
    bool reference = false;  // an object or component handle, or an array of them
    bool optional = false;   // a template may leave it unset
    std::string fallback;    // the path bound when a template leaves it unset
    // An int field that holds a way out (a relay's target called by a clip, not a
    // tap): the kind of way, empty for none, and how to read it from a component.
    std::string exit_kind;
    bool exit_converted = false;
    std::function<int(const Component&)> read_int;
};

template <class F>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Handle<T>> : std::true_type {};
template <class T>
struct IsReferenceField<std::vector<Handle<T>>> : std::true_type {};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
    // A tap that leads out of the room: the kind of way ("doors", "up", ...; empty:
    // none), and whether its id argument is converted by the shaft's height first.
    std::string exit_kind;
    bool exit_converted = false;
};

// Parses "Name", "Name(3)", "Name(0.5)" or "Name(text)" for a method taking arg.
// Returns an error message, or empty on success.
std::string ParseMethodArg(ArgKind kind, std::string_view text, MethodArg& out);

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    bool creatable() const { return static_cast<bool>(factory_); }
    std::shared_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    bool IsA(const TypeInfo& other) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class Registry;
    std::string name_;
    std::function<std::shared_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    const TypeInfo* base_ = nullptr;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Inherits the base type's fields and methods.
    template <class B>
    TypeBuilder& base() {
        const TypeInfo& b = B::StaticType();
        info_.base_ = &b;
        for (const auto& f : b.fields()) info_.fields_.push_back(f);
        for (const auto& m : b.methods()) info_.methods_.push_back(m);
        return *this;
    }

    template <class C, class F>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.assign = [member, name](Component& c, const Json& v, BindContext& ctx) {
            ctx.SetField(name);
            FieldCodec<F>::Assign(static_cast<T&>(c).*member, v, ctx);
        };
        f.reference = IsReferenceField<F>::value;
        if constexpr (std::is_same_v<F, int>)
            f.read_int = [member](const Component& c) { return static_cast<const T&>(c).*member; };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // Marks registered fields (own or inherited) that a template may leave unset.
    TypeBuilder& optional(std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) Registered(n).optional = true;
        return *this;
    }
    // Marks a registered method as a way out whose int argument is the target, so
    // the template checks see every exit. kind "direction" takes the tapped
    // object's name (left, right, up, down); "direction|elevator" is a direction
    // on an arrow object and an elevator ride on anything else. An int field may be
    // marked the same way: its value is the target (a relay's destination).
    TypeBuilder& exit(std::string_view method, std::string kind, bool converted = false) {
        for (auto& m : info_.methods_)
            if (m.name == method) {
                m.exit_kind = std::move(kind);
                m.exit_converted = converted;
                return *this;
            }
        for (auto& f : info_.fields_)
            if (f.name == method && f.read_int) {
                f.exit_kind = std::move(kind);
                f.exit_converted = converted;
                return *this;
            }
        throw std::logic_error(info_.name_ + ": no method '" + std::string(method) + "' to mark");
    }
    // The path a reference field is bound to when a template leaves it unset.
    TypeBuilder& fallback(std::string_view name, std::string path) {
        Registered(name).fallback = std::move(path);
        return *this;
    }

    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)()) {
        AddMethod(std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) {
                                      (static_cast<T&>(c).*fn)();
                                  });
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(int)) {
        AddMethod(std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<int>(a));
                                  });
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(float)) {
        AddMethod(std::move(name), ArgKind::Float, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<float>(a));
                                  });
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(const std::string&)) {
        AddMethod(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                  });
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(std::string)) {
        AddMethod(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                  });
        return *this;
    }

private:
    void AddMethod(std::string name, ArgKind kind, std::function<void(Component&, const MethodArg&)> call) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = kind;
        m.call = std::move(call);
        info_.methods_.push_back(std::move(m));
    }
    FieldInfo& Registered(std::string_view name) {
        for (auto& f : info_.fields_)
            if (f.name == name) return f;
        throw std::logic_error(info_.name_ + ": no field '" + std::string(name) + "' to mark");
    }
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    const TypeInfo& Define(std::string name, void (*describe)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name_ = name;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->factory_ = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        TypeBuilder<T> b(*info);
        describe(b);
        return Add(std::move(info));
    }

    // Names a type at start-up; it is described (Define) when first found or used.
    // Describing every type at start-up ran code from every room's file, which
    // kept nearly all of the game's code resident before the title was drawn.
    void Declare(std::string_view name, const TypeInfo& (*describe)());

    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::string, const TypeInfo& (*)(), std::less<>> declared_;
};

// Looks a method up by name on a component and calls it with an argument parsed
// from text ("" for none). Returns an error message, or empty on success.
std::string CallMethod(Component& c, std::string_view method, std::string_view arg_text = "");

}  // namespace vemra

#define VEMRA_COMPONENT(T)                                                             \
public:                                                                                \
    static const ::vemra::TypeInfo& StaticType();                                      \
    const ::vemra::TypeInfo* type() const override { return &StaticType(); }          \
                                                                                       \
private:

#define VEMRA_REGISTER(T)                                                              \
    static void vemra_describe_##T(::vemra::TypeBuilder<T>& t);                       \
    const ::vemra::TypeInfo& T::StaticType() {                                         \
        static const ::vemra::TypeInfo& info =                                         \
            ::vemra::Registry::Get().Define<T>(#T, &vemra_describe_##T);               \
        return info;                                                                   \
    }                                                                                  \
    [[maybe_unused]] static const bool vemra_registered_##T =                         \
        (::vemra::Registry::Get().Declare(#T, &T::StaticType), true);                  \
    static void vemra_describe_##T([[maybe_unused]] ::vemra::TypeBuilder<T>& t)

// VEMRA_FIELDS(T, a, b) and VEMRA_METHODS(T, OnClickA, OnClickB) inside a
// VEMRA_REGISTER block register members under their own names.
#define VEMRA_PARENS_ ()
#define VEMRA_EXPAND_(...) VEMRA_EXPAND3_(VEMRA_EXPAND3_(VEMRA_EXPAND3_(VEMRA_EXPAND3_(__VA_ARGS__))))
#define VEMRA_EXPAND3_(...) VEMRA_EXPAND2_(VEMRA_EXPAND2_(VEMRA_EXPAND2_(VEMRA_EXPAND2_(__VA_ARGS__))))
#define VEMRA_EXPAND2_(...) VEMRA_EXPAND1_(VEMRA_EXPAND1_(VEMRA_EXPAND1_(VEMRA_EXPAND1_(__VA_ARGS__))))
#define VEMRA_EXPAND1_(...) __VA_ARGS__
#define VEMRA_FOR_EACH_(macro, T, ...) __VA_OPT__(VEMRA_EXPAND_(VEMRA_FOR_EACH_STEP_(macro, T, __VA_ARGS__)))
#define VEMRA_FOR_EACH_STEP_(macro, T, first, ...) \
    macro(T, first) __VA_OPT__(VEMRA_FOR_EACH_AGAIN_ VEMRA_PARENS_(macro, T, __VA_ARGS__))
#define VEMRA_FOR_EACH_AGAIN_() VEMRA_FOR_EACH_STEP_
#define VEMRA_FIELD_(T, m) t.field(#m, &T::m);
#define VEMRA_METHOD_(T, m) t.method(#m, &T::m);
#define VEMRA_FIELDS(T, ...) VEMRA_FOR_EACH_(VEMRA_FIELD_, T, __VA_ARGS__)
#define VEMRA_METHODS(T, ...) VEMRA_FOR_EACH_(VEMRA_METHOD_, T, __VA_ARGS__)

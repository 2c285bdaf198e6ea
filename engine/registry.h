#pragma once
// The component registry: each component type registers its name, a factory,
// named fields that templates fill and named methods that taps and animation
// events call (no argument, or one int, float or string).
//
//   class Door : public Component { VEMRA_COMPONENT(Door) ... };
//   VEMRA_REGISTER(Door) { t.field("goKnob", &Door::goKnob); t.method("OnClickDoor", &Door::OnClickDoor); }
#include <functional>
#include <map>
#include <memory>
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
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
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
        info_.fields_.push_back({name, [member, name](Component& c, const Json& v, BindContext& ctx) {
                                     ctx.SetField(name);
                                     FieldCodec<F>::Assign(static_cast<T&>(c).*member, v, ctx);
                                 }});
        return *this;
    }

    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)()) {
        info_.methods_.push_back({name, ArgKind::None, [fn](Component& c, const MethodArg&) {
                                      (static_cast<T&>(c).*fn)();
                                  }});
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(int)) {
        info_.methods_.push_back({name, ArgKind::Int, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<int>(a));
                                  }});
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(float)) {
        info_.methods_.push_back({name, ArgKind::Float, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<float>(a));
                                  }});
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(const std::string&)) {
        info_.methods_.push_back({name, ArgKind::String, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                  }});
        return *this;
    }
    template <class C>
    TypeBuilder& method(std::string name, void (C::*fn)(std::string)) {
        info_.methods_.push_back({name, ArgKind::String, [fn](Component& c, const MethodArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                  }});
        return *this;
    }

private:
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

    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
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
    [[maybe_unused]] static const bool vemra_registered_##T = (T::StaticType(), true); \
    static void vemra_describe_##T([[maybe_unused]] ::vemra::TypeBuilder<T>& t)

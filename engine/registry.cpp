/*
 * Finds types, fields and methods by name at run time and calls methods from text. A declared name
 * costs nothing until Find first wants it: Find then runs its describe function, and once Add has
 * stored the result in types_, later lookups stop there. CallMethod goes from the component's
 * TypeInfo to a MethodInfo, parses the text by that method's ArgKind and runs the stored callable.
 */
#include "engine/registry.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace vemra {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Later entries (the derived type's own) win over inherited ones.
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (auto it = methods_.rbegin(); it != methods_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

Registry& Registry::Get() {
    static Registry r;
    return r;
}

const TypeInfo& Registry::Add(std::unique_ptr<TypeInfo> info) {
    // Names must be unique: a second Add under one name destroys the earlier TypeInfo, and
    // references to it with it.
    auto& slot = types_[info->name_];
    slot = std::move(info);
    return *slot;
}

// Takes a view: a std::string made in each file's start-up code would call that
// file's own copy of the constructor and so page in its code after all.
void Registry::Declare(std::string_view name, const TypeInfo& (*describe)()) {
    declared_.insert_or_assign(std::string(name), describe);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    if (auto it = types_.find(name); it != types_.end()) return it->second.get();
    if (auto d = declared_.find(name); d != declared_.end()) return &d->second();
    return nullptr;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : declared_) out.push_back(name);
    // A described type can be in both maps, so only names that were never declared are added here.
    for (const auto& [name, _] : types_)
        if (!declared_.count(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string ParseMethodArg(ArgKind kind, std::string_view text, MethodArg& out) {
    switch (kind) {
        case ArgKind::None:
            if (!text.empty()) return "takes no argument";
            out = std::monostate{};
            return {};
        case ArgKind::Int: {
            int v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character it cannot use, so "3x" leaves p short of the
            // end and is refused, as is a number too large for int.
            if (text.empty() || ec != std::errc() || p != text.data() + text.size())
                return "needs an integer argument";
            out = v;
            return {};
        }
        case ArgKind::Float: {
            // strtof needs a terminated string, which a view does not promise.
            std::string s(text);
            char* end = nullptr;
            float v = std::strtof(s.c_str(), &end);
            if (s.empty() || end != s.c_str() + s.size()) return "needs a number argument";
            out = v;
            return {};
        }
        case ArgKind::String:
            out = std::string(text);
            return {};
    }
    return "bad argument";
}

std::string CallMethod(Component& c, std::string_view method, std::string_view arg_text) {
    const TypeInfo* t = c.type();
    if (!t) return "component has no registered type";
    const MethodInfo* m = t->FindMethod(method);
    if (!m) return "no method " + std::string(method) + " on " + t->name();
    MethodArg arg;
    std::string err = ParseMethodArg(m->arg, arg_text, arg);
    if (!err.empty()) return std::string(method) + " " + err;
    // arg now holds the alternative that m->arg names, so the std::get in the method's wrapper
    // matches.
    m->call(c, arg);
    return {};
}

}  // namespace vemra

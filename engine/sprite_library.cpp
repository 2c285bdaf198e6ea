#include "engine/sprite_library.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace vemra {

namespace {

struct Library {
    bool loaded = false;
    std::map<std::string, SpriteRef, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;
};

Library& library() {
    static Library lib;
    return lib;
}

SpriteShape ShapeFromName(const std::string& s) {
    if (s == "ellipse" || s == "circle") return SpriteShape::Ellipse;
    if (s == "frame") return SpriteShape::Frame;
    if (s == "roundrect") return SpriteShape::RoundRect;
    if (s == "triangle") return SpriteShape::Triangle;
    if (s == "none") return SpriteShape::None;
    return SpriteShape::Rect;
}

void Load(Library& lib) {
    lib.loaded = true;
    auto path = DataRoot() / "sprites.json";
    std::ifstream in(path);
    if (!in) {
        Debug::Log("sprites: cannot read " + path.string());
        return;
    }
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const std::exception& e) {
        Debug::Log("sprites: " + path.string() + ": " + e.what());
        return;
    }
    // Entries: "path": {size, color, shape, label, file}; "defaults" per folder prefix
    // are not needed: every picture is listed.
    for (auto& [name, d] : doc.items()) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        try {
            if (d.contains("size")) s->size = {d["size"][0].get<float>(), d["size"][1].get<float>()};
            if (d.contains("color")) {
                const auto& c = d["color"];
                s->color = {c[0].get<uint8_t>(), c[1].get<uint8_t>(), c[2].get<uint8_t>(),
                            c.size() > 3 ? c[3].get<uint8_t>() : uint8_t{255}};
            }
            if (d.contains("shape")) s->shape = ShapeFromName(d["shape"].get<std::string>());
            if (d.contains("label")) s->label = d["label"].get<std::string>();
            if (d.contains("file")) s->file = d["file"].get<std::string>();
        } catch (const std::exception& e) {
            Debug::Log("sprites: " + path.string() + ": " + name + ": " + e.what());
            continue;
        }
        lib.sprites[name] = std::move(s);
    }
}

Library& loaded() {
    auto& lib = library();
    if (!lib.loaded) Load(lib);
    return lib;
}

}  // namespace

SpriteRef SpriteLibrary::Get(std::string_view path) {
    auto& lib = loaded();
    auto it = lib.sprites.find(path);
    if (it != lib.sprites.end()) return it->second;
    if (lib.reported.insert(std::string(path)).second)
        Debug::Log("sprites: unknown sprite " + std::string(path));
    return nullptr;
}

bool SpriteLibrary::Has(std::string_view path) {
    return loaded().sprites.count(path) != 0;
}

std::vector<SpriteRef> SpriteLibrary::LoadAll(std::string_view folder) {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<SpriteRef> out;
    for (const auto& [name, s] : loaded().sprites)
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    return out;
}

void SpriteLibrary::Add(Sprite sprite) {
    auto& lib = loaded();
    std::string name = sprite.name;
    lib.sprites[name] = std::make_shared<Sprite>(std::move(sprite));
}

void SpriteLibrary::Reset() { library() = Library{}; }

}  // namespace vemra

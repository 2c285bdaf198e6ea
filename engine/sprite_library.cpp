/*
 * Builds a table of sprites from JSON files the first time it is needed and answers lookups from
 * it until Reset. Get, Has, LoadAll and Add go through loaded(), which reads the files if that has
 * not happened yet. ParseSpriteEntry checks one entry; LoadFile logs a bad one and goes on with
 * the rest, so a mistake in an entry costs one picture, not the file. Sprites are shared, so those
 * already handed out outlive a Reset.
 */
#include "engine/sprite_library.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"

namespace vemra {

namespace {

// The reported set holds the unknown names already logged, so that a name asked for every frame is
// logged once. The transparent comparators allow lookup by string_view without building a string.
struct Library {
    bool loaded = false;
    std::map<std::string, SpriteRef, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;
};

// Never destroyed, like the other file caches: exit need not free what the
// process read.
Library& library() {
    static auto* lib = new Library;
    return *lib;
}

SpriteShape ShapeFromName(const std::string& s) {
    if (s == "ellipse" || s == "circle") return SpriteShape::Ellipse;
    if (s == "frame") return SpriteShape::Frame;
    if (s == "roundrect") return SpriteShape::RoundRect;
    if (s == "triangle") return SpriteShape::Triangle;
    if (s == "none") return SpriteShape::None;
    return SpriteShape::Rect;
}

// A missing fourth channel reads as 255, so [10, 20, 30] becomes the opaque {10, 20, 30, 255}. The
// size check runs before byte is first called, so only alpha can be absent.
Color32 ColorFrom(const Json& c) {
    auto byte = [&](std::size_t i) {
        if (i >= c.size()) return uint8_t{255};
        if (!c[i].is_number_integer() || c[i].get<int>() < 0 || c[i].get<int>() > 255)
            throw std::runtime_error("colour channels are whole numbers 0 to 255");
        return static_cast<uint8_t>(c[i].get<int>());
    };
    if (!c.is_array() || c.size() < 3 || c.size() > 4)
        throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a]");
    return {byte(0), byte(1), byte(2), byte(3)};
}

Vec2 PairFrom(const Json& v, const char* what) {
    if (!v.is_array() || v.size() != 2) throw std::runtime_error(std::string(what) + " is [w, h]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Rect BoxFrom(const Json& b, const char* what) {
    if (!b.is_array() || b.size() != 4) throw std::runtime_error(std::string(what) + " is [x, y, w, h]");
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// One file of sprites; a name already given by another file is an error.
void LoadFile(Library& lib, const std::filesystem::path& path) {
    const auto text = ReadFileText(path);
    if (!text) {
        Debug::Log("sprites: cannot read " + path.string());
        return;
    }
    Json doc;
    try {
        doc = ParseJson(*text);
    } catch (const std::exception& e) {
        Debug::Log("sprites: " + path.string() + ": " + e.what());
        return;
    }
    for (auto& [name, d] : doc.items()) {
        std::string error;
        auto s = std::make_shared<Sprite>();
        if (lib.sprites.count(name)) error = "named in another sprite file too";
        else ParseSpriteEntry(name, d, *s, error);
        if (!error.empty()) {
            Debug::Log("sprites: " + path.string() + ": " + name + ": " + error);
            continue;
        }
        lib.sprites[name] = std::move(s);
    }
}

// data/sprites.json, then each file of data/sprites/ (a floor's pictures), by name.
void Load(Library& lib) {
    // Set before reading, so a missing or broken file is not tried again on each lookup.
    lib.loaded = true;
    LoadFile(lib, DataRoot() / "sprites.json");
    std::vector<std::filesystem::path> more;
    std::error_code ec;
    // With ec, a missing folder gives an empty range instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(DataRoot() / "sprites", ec))
        if (e.path().extension() == ".json") more.push_back(e.path());
    // Directory order is unspecified; sorting fixes which file wins when two give the same name,
    // since LoadFile keeps the first.
    std::sort(more.begin(), more.end());
    for (const auto& p : more) LoadFile(lib, p);
}

Library& loaded() {
    auto& lib = library();
    if (!lib.loaded) Load(lib);
    return lib;
}

}  // namespace

// Keys absent from d keep the defaults set at the top. On failure s may be half filled, so the
// caller must drop it; error is written only then.
bool ParseSpriteEntry(const std::string& name, const Json& d, Sprite& s, std::string& error) {
    s = Sprite{};
    s.name = name;
    try {
        if (!d.is_object()) throw std::runtime_error("an entry is an object");
        if (d.contains("size")) s.size = PairFrom(d["size"], "size");
        if (d.contains("color")) s.color = ColorFrom(d["color"]);
        if (d.contains("shape")) s.shape = ShapeFromName(d["shape"].get<std::string>());
        if (d.contains("label")) s.label = d["label"].get<std::string>();
        if (d.contains("file")) {
            s.file = d["file"].get<std::string>();
            std::filesystem::path p(s.file);
            if (s.file.empty() || p.is_absolute() || s.file.find("..") != std::string::npos)
                throw std::runtime_error("file is a path under data/");
        }
        if (d.contains("label_box")) s.label_box = BoxFrom(d["label_box"], "label_box");
        if (d.contains("label_size")) s.label_size = d["label_size"].get<float>();
        if (d.contains("file_box")) s.file_box = BoxFrom(d["file_box"], "file_box");
        if (d.contains("raster_scale")) {
            s.raster_scale = d["raster_scale"].get<float>();
            if (!(s.raster_scale > 0 && s.raster_scale <= 1)) throw std::runtime_error("raster_scale lies in (0, 1]");
        }
        if (d.contains("label_color")) s.label_color = ColorFrom(d["label_color"]);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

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
    // The slash keeps "ui" from matching "uikit/a", as the prefix becomes "ui/". An empty folder
    // matches every sprite.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<SpriteRef> out;
    for (const auto& [name, s] : loaded().sprites)
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    return out;
}

// Unlike an entry in a file, this replaces a sprite of the same name, while earlier holders keep
// the old one. The files are loaded first, or a later load would find the name taken and refuse
// its own entry.
void SpriteLibrary::Add(Sprite sprite) {
    auto& lib = loaded();
    std::string name = sprite.name;
    lib.sprites[name] = std::make_shared<Sprite>(std::move(sprite));
}

// The fresh Library has loaded unset, so the next lookup reads the files again; sprites given
// through Add are gone.
void SpriteLibrary::Reset() { library() = Library{}; }

}  // namespace vemra

#pragma once
// The named pictures of data/sprites.json.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/sprite.h"

namespace vemra {

// One entry of sprites.json: size, color, shape, label, file (SVG or PNG under
// data/), file_box, raster_scale and, for words on drawn art, label_box, label_size, label_color. False,
// with the reason, when a key holds the wrong kind of value.
bool ParseSpriteEntry(const std::string& name, const Json& entry, Sprite& out, std::string& error);

class SpriteLibrary {
public:
    // The sprite with this resource path, or nullptr (logged once) when unknown.
    static SpriteRef Get(std::string_view path);
    static bool Has(std::string_view path);
    // Every sprite whose path lies under the folder prefix, in name order.
    static std::vector<SpriteRef> LoadAll(std::string_view folder);
    // Registers or replaces a sprite made by code (tests, generated pictures).
    static void Add(Sprite sprite);
    // Forgets everything; the file is read again on next use.
    static void Reset();
};

}  // namespace vemra

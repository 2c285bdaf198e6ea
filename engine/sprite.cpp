/*
 * Stores a grid of colours row by row and checks bounds on access: outside the grid, reads give
 * transparent black and writes do nothing. In a texture 4 wide, (2, 1) is index 1 * 4 + 2 = 6.
 */
#include "engine/sprite.h"

#include <cstddef>

namespace vemra {

Texture::Texture(int width, int height, Color32 fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

}  // namespace vemra

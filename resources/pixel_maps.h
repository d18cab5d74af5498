#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace koers::images {

// One image compiled into the program: premultiplied ARGB32 words, row
// after row, as the build writes them from the pixel maps.
struct PixelMap {
    std::string_view name;
    int width;
    int height;
    const std::uint32_t* pixels;
};

extern const std::span<const PixelMap> pixelMaps;

}  // namespace koers::images

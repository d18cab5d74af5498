#include "images.h"

#include "pixel_maps.h"

namespace koers::images {

QImage rowPicture(std::string_view pictureName) {
    for (const PixelMap& map : pixelMaps)
        if (map.name == pictureName)
            // Read-only: a change to the image would detach it from the
            // built-in pixels instead of writing into them.
            return QImage(reinterpret_cast<const uchar*>(map.pixels), map.width, map.height,
                          qsizetype(map.width) * 4, QImage::Format_ARGB32_Premultiplied);
    return {};
}

// The icon is the euro picture pixel for pixel; one copy serves both.
QImage windowIcon() { return rowPicture("Picture11"); }

}  // namespace koers::images

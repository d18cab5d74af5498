#pragma once

#include <QImage>
#include <string_view>

// The images the window shows, compiled into the program. Each returned
// image wraps the built-in pixels without copying them; no file is read.
namespace koers::images {

// The image a row picture shows, by the picture box's name (Picture1 ...
// Picture12); a null image for any other name.
QImage rowPicture(std::string_view pictureName);

// The window icon: the euro sign, 32x32.
QImage windowIcon();

}  // namespace koers::images

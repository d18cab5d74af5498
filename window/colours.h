#pragma once

#include <QColor>

// The window's fixed colours: the same under every colour scheme, but for the
// euro caption on a face where the blue cannot be read. Every other colour is the platform's own.
namespace colours {

inline const QColor grey{192, 192, 192};   // behind the row pictures and the credit banner
inline const QColor euroBlue{0, 0, 255};   // the euro row's caption
inline const QColor bannerRed{255, 0, 0};  // the credit banner's text

// The euro caption's colour on the window's face: the fixed blue wherever it
// can be read against it (a contrast of 4.5:1); elsewhere the nearest colour
// of the blue's hue, darker or lighter, that can.
QColor euroCaption(const QColor& face);

}  // namespace colours

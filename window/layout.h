#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The window's layout: where the window and its controls stand, in pixels at
// the layout's own size, which is that of the platform's default font, and
// how far the layout grows, and its captions narrow, for the user's font and
// screen. Only the rectangles and the banner's text need no application.
namespace layout {

inline constexpr QRect window{88, 45, 364, 420};
inline constexpr int rowPitch = 32;

// Where the controls of the row at a position (1 at the top) stand.
constexpr QRect picture(int position) { return {8, 8 + rowPitch * (position - 1), 33, 33}; }
constexpr QRect label(int position) { return {56, 16 + rowPitch * (position - 1), 185, 17}; }
constexpr QRect box(int position) { return {248, 16 + rowPitch * (position - 1), 105, 19}; }

inline constexpr QRect banner{8, 400, 345, 17};
inline constexpr char bannerText[] = "Gemaakt door het Koersdraaier-team, 2026";

// The pixels a caption's advance leaves free at its label's right end, so
// that its ink stays a pixel clear of the edge.
inline constexpr int captionMargin = 2;

// The narrowest the captions are drawn, in percent of their font's width: as
// far as the platform's default font needs to fit them.
inline constexpr int narrowestStretch = 82;

// How many times its own size the layout is drawn for a font: 1 for a font
// whose line fits a label's height and whose widest caption, narrowed to
// narrowestStretch at the most, fits a label's width with captionMargin to
// spare (the platform's default font, DejaVu Sans 9 pt on Debian, is such a
// font); for a larger one, the factor that gives it the same room, the way a
// dialog laid out in font units grows. Never below 1.
double fontScale(const QFont& font);

// How Qt draws its pixels in a screen's device pixels: ratio device pixels to
// one of its own, counted from the screen's top left corner, which both share;
// each length and each distance from that corner rounded on its own, as Qt
// maps a window's geometry.
struct Device {
    double ratio = 1.0;
    QPoint origin;

    int pixels(int length) const;
    // The step of a window's size in device pixels: Qt asks a window manager
    // for sizes in steps of the ratio rounded (some window managers, as
    // openbox, keep to them), and a scaled window's own size must be one.
    int step() const;
};

// The room the screen's available area leaves the window itself within its
// frame, in device pixels. Qt gives the area and the frame in its own pixels,
// rounded; each is taken at the least room the device pixels it was rounded
// from may leave, so that a window within the room never ends beyond the area.
QRect room(const QRect& available, const QMargins& frame, const Device& device);

// The factor a font asks for, as far as the window fits the room: a larger
// font on a small screen must not push the lower rows and the banner off it.
// Never below 1: the layout is not made smaller than it was made.
double fittingScale(double wanted, const QRect& room, const Device& device);

// The window's size at a scale: the layout's, each side shortened to the
// device's step where its device pixels are not one.
QSize fittingSize(double scale, const Device& device);

// The window's place: the given one, moved up and to the left only as far as
// needed for a window of the given size to end within the room, and never
// past the room's top or left edge; it is never moved down or to the right. A
// window moved to the screen's corner instead would leave its own place where
// it need not.
QPoint fittingPlace(const QPoint& place, const QSize& size, const QRect& room,
                    const Device& device);

// A rectangle of the layout at a scale: each position and each size scaled
// and rounded to the nearest pixel on its own, so a size may come out up to
// half a pixel smaller than it was scaled to (431.25 gives 431).
QRect scaled(const QRect& rect, double scale);

// The widest caption's advance under a font, in whole pixels.
int widestCaption(const QFont& font);

// The font narrowed to narrowestStretch: its face stretched, rather than a
// condensed face of its family loaded beside it.
QFont narrowest(const QFont& font);

// Whether every caption, narrowed as far as it may be, fits a label of the
// given size: its line no taller than the label, its widest caption's advance
// captionMargin short of the label's width.
bool captionsFit(const QFont& font, const QSize& label);

// The captions' font for labels of the given size. It keeps the font's own
// size wherever the labels give the captions room enough, narrowed if need
// be; otherwise it is set smaller, by as little as lets every caption fit
// narrowed to the floor: the largest size that fits, in tenths of a point (or
// in whole pixels, for a font given in pixels). It is then narrowed only as
// far as needed for every caption to fit whole.
QFont fittedFont(QFont font, const QSize& label);

}  // namespace layout

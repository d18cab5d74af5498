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

// The factor a font asks for, as far as the window and the frame round it fit
// the room the screen leaves for windows (its available area): a larger font
// on a small screen must not push the lower rows and the banner off it. Never
// below 1: the layout is not made smaller than it was made.
double fittingScale(double wanted, const QRect& available, const QMargins& frame);

// The window's place: the given one, moved up and to the left only as far as
// needed for a window of the given size and its frame to end within the
// available area, and never past that area's top or left edge; it is never
// moved down or to the right. A window moved to the screen's corner instead
// would leave its own place where it need not.
QPoint fittingPlace(const QPoint& place, const QSize& size, const QRect& available,
                    const QMargins& frame);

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

#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <utility>
#include <vector>

// The window's fixed colours: the same under every colour scheme, but for the
// euro caption on a face where the blue cannot be read. Every other colour is
// the platform's own.
namespace colours {

inline const QColor grey{192, 192, 192};   // behind the row pictures and the credit banner
inline const QColor euroBlue{0, 0, 255};   // the euro row's caption
inline const QColor bannerRed{255, 0, 0};  // the credit banner's text

// The euro caption's colour on the window's face: the fixed blue wherever it
// can be read against it (a contrast of 4.5:1); elsewhere the nearest colour
// of the blue's hue, darker or lighter, that can.
QColor euroCaption(const QColor& face);

// The colours a label of the window's own takes in one colour group of a
// palette: the role and the colour for each.
using Roles = std::vector<std::pair<QPalette::ColorRole, QColor>>;
using LabelColours = Roles (*)(const QPalette&, QPalette::ColorGroup);

// The euro caption's text, worked out from the group's face.
Roles euroCaptionLabel(const QPalette& palette, QPalette::ColorGroup group);
// The banner's face and text.
Roles bannerLabel(const QPalette& palette, QPalette::ColorGroup group);

}  // namespace colours

// A label in colours of the window's own, set again whenever its palette or
// the style changes, however that reaches it (a colour scheme switched while
// the program runs): worked out from the palette it then has.
class FixedColourLabel : public QLabel {
public:
    FixedColourLabel(const QString& text, QWidget* parent, colours::LabelColours colours);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    colours::LabelColours colours_;
};

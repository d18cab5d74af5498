#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <array>

#include "koers/conversion.h"

class AmountBox;
class PictureBox;
class QLabel;
class QScreen;

// Form1: the twelve currency rows and the credit banner, at fixed places.
// It computes nothing: Enter in a box is handed to the conversion, which
// tells it what to write into the other boxes.
class ConverterWindow : public QWidget, private koers::AmountBoxes {
    Q_OBJECT

public:
    // The written amounts take the given separators (by default the point and
    // the comma).
    explicit ConverterWindow(koers::Separators separators = {}, QWidget* parent = nullptr);

    AmountBox* box(const koers::CurrencyRow& row) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Grows the layout for the user's font as far as the screen it opens on
    // leaves room for the window in the given frame, and puts the window at
    // the place given, or as near it as keeps the window on that room.
    void fitTheScreen(const QPoint& place, const QMargins& frame);
    // Fits the screen again where the frame the desktop tells, the room the
    // screen leaves or its device pixel ratio is no longer the one fitted for.
    void fitAgain();
    void watchScreen(QScreen* screen);

    std::string text(const koers::CurrencyRow& row) const override;
    void replaceText(const koers::CurrencyRow& row, const std::string& text) override;

    void characterTyped(const koers::CurrencyRow& row, std::uint16_t code);

    std::array<AmountBox*, koers::currencyTable.size()> boxes_{};
    std::array<PictureBox*, koers::currencyTable.size()> pictures_{};
    std::array<QLabel*, koers::currencyTable.size()> labels_{};
    QLabel* banner_ = nullptr;
    QFont userFont_;
    double scale_ = 0;           // the layout's factor; 0 before it is laid out
    QMargins frame_;             // the frame it was fitted for
    QRect available_;            // the room the screen left then
    double ratio_ = 0;           // and the screen's device pixel ratio
    bool titlePutBack_ = false;  // its title bar put back on the room since
    QPoint place_;               // the place it was to have
    QPoint fittedPlace_;         // and the one it was given
    QMetaObject::Connection screenWatch_;
    koers::Separators separators_;
};

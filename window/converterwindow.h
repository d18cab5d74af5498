#pragma once

#include <QWidget>
#include <array>

#include "koers/conversion.h"

class AmountBox;
class PictureBox;
class QLabel;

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
    PictureBox* picture(const koers::CurrencyRow& row) const;

private:
    std::string text(const koers::CurrencyRow& row) const override;
    void replaceText(const koers::CurrencyRow& row, const std::string& text) override;

    void characterTyped(const koers::CurrencyRow& row, std::uint16_t code);

    std::array<AmountBox*, koers::currencyTable.size()> boxes_{};
    std::array<PictureBox*, koers::currencyTable.size()> pictures_{};
    koers::Separators separators_;
};

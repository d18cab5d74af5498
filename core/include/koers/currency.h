#pragma once

#include <array>
#include <string_view>

namespace koers {

// One row of the window, top to bottom. The names are those of the row's
// three controls; a row is always found through this table, never from the
// number in a control's name (the GRD and EUR rows break that pattern).
struct CurrencyRow {
    std::string_view code;
    std::string_view caption;
    double rate;  // units of the currency per one euro
    std::string_view initialText;
    std::string_view boxName;
    std::string_view labelName;
    std::string_view pictureName;
};

inline constexpr std::array<CurrencyRow, 12> currencyTable{{
    {"NLG", "NLG Nederlandse gulden", 2.20371, "2.20371", "Text1", "Label1", "Picture1"},
    {"DEM", "DEM Duitse mark", 1.95583, "1.95583", "Text2", "Label2", "Picture2"},
    {"BEF/LUF", "BEF/LUF Belgisch/Luxemburgse frank", 40.3399, "40.3399", "Text3", "Label3",
     "Picture3"},
    {"FRF", "FRF Franse frank", 6.55957, "6.55957", "Text4", "Label4", "Picture4"},
    {"ESP", "ESP Spaanse peseta", 166.386, "166.386", "Text5", "Label5", "Picture5"},
    {"PTE", "PTE Portugese escudo", 200.482, "200.482", "Text6", "Label6", "Picture6"},
    {"ITL", "ITL Italiaanse lire", 1936.27, "1936.27", "Text7", "Label7", "Picture7"},
    {"ATS", "ATS Oostenrijkse schilling", 13.7603, "13.7603", "Text8", "Label8", "Picture8"},
    {"FIM", "FIM Finse markka", 5.94573, "5.94573", "Text9", "Label9", "Picture9"},
    {"IEP", "IEP Ierse pond", 0.787564, ".787564", "Text10", "Label10", "Picture10"},
    {"GRD", "GRD Griekse dragme", 340.75, "340.75", "Text12", "Label13", "Picture12"},
    {"EUR", "EUR Euro", 1.0, "1", "Text11", "Label11", "Picture11"},
}};

// The row at a screen position, 1 (top) to 12 (bottom). Precondition: in range.
const CurrencyRow& rowAt(int position) noexcept;

// The screen position, 1 to 12, of a row of currencyTable.
int positionOf(const CurrencyRow& row) noexcept;

// The row whose amount box has this name, or nullptr.
const CurrencyRow* rowByBoxName(std::string_view boxName) noexcept;

// The euro row: the bottom row, rate exactly 1.
const CurrencyRow& euroRow() noexcept;

}  // namespace koers

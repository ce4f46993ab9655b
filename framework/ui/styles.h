#pragma once
// The grid style sheet shared by every grid view. Colours are 0x00BBGGRR values, as sys.ini
// stores them.

namespace torva::ui {

struct GridStyle {
    int color = 0xFFFFFF;
    int textColor = 0x000000;
};

struct GridStyleSheet {
    GridStyle stycontent;                     // rows
    GridStyle styOdd;                         // odd rows
    GridStyle stySelect{0x00FFFF, 0xFF0000};  // selection: yellow, blue text
    GridStyle stySummary;                     // footers
    GridStyle styheader;                      // headers
    GridStyle styIndicator{0xC0C0C0, 0};      // row indicator: silver
    GridStyle styEnter{0xFFFFFF, 0x0000FF};   // focused editor: white, red text
};

}  // namespace torva::ui

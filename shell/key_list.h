// Every key and button of the game with what it does, and the mark each color carries: the
// one list from which the Keys page and the README's key table are both made.
#pragma once

#include <array>

namespace shell {

struct KeyUse {
    const char16_t* keys;
    const char16_t* action;
};

// Each fits one line of the Keys page.
inline constexpr std::array<KeyUse, 17> kKeyUses = {{
    {u"Tap a tile", u"turn it clockwise"},
    {u"Hold a tile half a second", u"anticlockwise"},
    {u"Right click, Shift+tap", u"turn it anticlockwise"},
    {u"Undo button, Ctrl+Z", u"take back a move"},
    {u"Redo button, Ctrl+Y, Ctrl+Shift+Z", u"redo"},
    {u"Start over button, Ctrl+R", u"all tiles back"},
    {u"Marks button, M", u"show or hide the marks"},
    {u"Statistics button, Ctrl+T", u"records"},
    {u"Arrows", u"move the frame over the tiles"},
    {u"Enter, Space", u"turn the framed tile"},
    {u"Enter, tap, on the title", u"continue"},
    {u"Backspace, Shift+Enter/Space", u"back"},
    {u"N, Ctrl+N", u"New Game with the last sizes"},
    {u"F10, Alt alone", u"menus: arrows, Enter, Esc"},
    {u"Esc", u"close a dialog, cancel New Game"},
    {u"Ctrl+A, a double tap", u"select a field's text"},
    {u"Ctrl+Q", u"end the program"},
}};

// The eight sphere colors in edge-color order, named as they look, and the mark each carries
// when marks show.
struct ColorMark {
    const char16_t* color;
    const char16_t* mark;
};
inline constexpr std::array<ColorMark, 8> kColorMarks = {{
    {u"white", u"dots"},
    {u"red", u"rows"},
    {u"green", u"columns"},
    {u"blue", u"rising stripes"},
    {u"black", u"a filled centre"},
    {u"periwinkle", u"a ring"},
    {u"sage", u"a plus"},
    {u"navy", u"a cross"},
}};

}  // namespace shell

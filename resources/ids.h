// The numbers of the program's resources and commands: strings, menu and menu bar, accelerators,
// dialogs and their controls, images and the icon.
#pragma once

#include <cstdint>

// Strings.
inline constexpr std::int32_t IDS_APP_TITLE = 1;         // "Kelvaro"
inline constexpr std::int32_t IDS_WINDOW_CLASS = 3;      // "KELVARO"
inline constexpr std::int32_t IDS_MENUBAR_MAIN = 104;    // "Main"
inline constexpr std::int32_t IDS_MENUBAR_HELP = 40006;  // "Help"

// The menu and the menu-bar layout (both 102), and their commands.
inline constexpr std::int32_t IDM_MENU = 102;
inline constexpr std::int32_t IDM_BAR_MAIN = 40001;
inline constexpr std::int32_t IDM_BAR_HELP = 40004;
inline constexpr std::int32_t IDM_HELP_ABOUT = 40008;
inline constexpr std::int32_t IDM_MAIN_EXIT = 40009;
inline constexpr std::int32_t IDM_MAIN_NEWGAME = 40010;
inline constexpr std::int32_t IDM_MAIN_HINT = 40012;
inline constexpr std::int32_t IDM_MAIN_SOLVE = 40014;
inline constexpr std::int32_t IDM_HELP_HOWTOPLAY = 40017;
inline constexpr std::int32_t IDM_HELP_OPTIONS = 40018;
inline constexpr std::int32_t IDM_HELP_KEYS = 40019;
// The menu bar's icon buttons, right of the menus.
inline constexpr std::int32_t IDM_BAR_UNDO = 40030;
inline constexpr std::int32_t IDM_BAR_REDO = 40031;
inline constexpr std::int32_t IDM_BAR_START_OVER = 40032;
inline constexpr std::int32_t IDM_BAR_MARKS = 40033;
inline constexpr std::int32_t IDM_BAR_STATISTICS = 40034;

// Commands of the accelerator table and of the dialogs' buttons.
inline constexpr std::int32_t IDM_CTRL_Q = 1;  // the accelerator table's Ctrl+Q: Exit
inline constexpr std::int32_t IDOK = 1;        // Start Game, Done, and a message box's OK
inline constexpr std::int32_t IDCANCEL = 2;    // Cancel
inline constexpr std::int32_t IDR_ACCEL = 3;

// Dialog templates and their controls.
inline constexpr std::int32_t IDD_ABOUTBOX = 103;
inline constexpr std::int32_t IDD_NEWGAME = 105;
inline constexpr std::int32_t IDD_HOWTOPLAY = 113;
inline constexpr std::int32_t IDD_GAMEOPTIONS = 114;
inline constexpr std::int32_t IDD_STATISTICS = 115;
inline constexpr std::int32_t IDD_KEYS = 116;
inline constexpr std::int32_t IDC_STATIC = -1;
inline constexpr std::int32_t IDC_BOXES = 1001;
inline constexpr std::int32_t IDC_COLORS = 1002;
inline constexpr std::int32_t IDC_KEYS_TEXT = 1003;
inline constexpr std::int32_t IDC_STATS_SIZE = 1010;      // the size shown
inline constexpr std::int32_t IDC_STATS_TEXT = 1011;      // its record
inline constexpr std::int32_t IDC_STATS_PREVIOUS = 1012;  // the size before
inline constexpr std::int32_t IDC_STATS_NEXT = 1013;      // the size after
inline constexpr std::int32_t IDC_STATS_CLEAR = 1014;     // forget every record, asked first

// Images and the program icon.
inline constexpr std::int32_t IDI_APP = 101;
inline constexpr std::int32_t IDB_BACKGROUND = 104;
inline constexpr std::int32_t IDB_SPHERE_WHITE = 107;
inline constexpr std::int32_t IDB_SPHERE_GREEN = 108;
inline constexpr std::int32_t IDB_SPHERE_RED = 109;
inline constexpr std::int32_t IDB_SPHERE_BLUE = 110;
inline constexpr std::int32_t IDB_TITLE = 111;
inline constexpr std::int32_t IDB_WIN = 112;
// The sphere sheets of edge colors 0 to 7 (resources/sphere_sheet.h), IDB_SPHERE_SHEET_FIRST + color.
inline constexpr std::int32_t IDB_SPHERE_SHEET_FIRST = 120;
inline constexpr std::int32_t IDB_SPHERE_MARKS = 128;  // the marks of all eight
// The menu bar's icons, 24 x 25 each: Undo, Redo, Start over, Marks, Statistics.
inline constexpr std::int32_t IDB_BAR_ICONS = 130;

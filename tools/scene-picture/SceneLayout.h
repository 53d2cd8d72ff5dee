#pragma once

// What the intro's scene does with its picture, as far as the picture's making cares.

// The set-up scrolls the picture up by this many rows before anything is shown.
constexpr int ScrollRows = 13;
// The picture's top rows, 0..13, are kept black.
constexpr int BlackTopRows = 14;
// The scene redefines this palette colour every frame and replaces its pixels by their
// left neighbours, so the picture leaves it unused.
constexpr int CycledIndex = 7;
// After the scroll, rows from here down are cleared in columns 0..ClearedColumns-1.
constexpr int ClearedFirstRow = 184;
constexpr int ClearedColumns = 300;
// Each frame shows only picture columns 0..ShownColumns-1; the rest of the screen row is
// black or the side-text column.
constexpr int ShownColumns = 289;

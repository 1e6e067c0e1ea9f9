#pragma once
// What colouring does to the window's colour slots, by drag and drop or by keys alike: every
// pairing of the place it starts at and the place it ends at on the window as it starts (6
// rows, modulus 4), with the slots involved, and the slots it leaves.
#include <array>

#include "platform/types.h"

namespace colour_outcomes {

using vcl::TColor;
constexpr TColor kWhite = 0x00FFFFFF;
constexpr TColor kSwatch = 0x000000FF;  // Shape1's red

// Places colouring can start or end; the keys reach those up to Background.
enum Spot {
    Swatch,      // Shape1
    Swatch5,     // Shape5
    Circle3,     // legend circle of residue 3
    Circle5,     // legend circle of residue 5
    Background,  // rect1, clear of the circles
    Cell31,      // the cell (3, 1), residue 3
    Cell32,      // the cell (3, 2), residue 3 too
    Cell52,      // the cell (5, 2), residue 2
    Empty,       // the picture where no cell is
};

inline const char* const kSpotNames[] = {"Swatch", "Swatch5", "Circle3", "Circle5", "Background",
                                         "Cell31", "Cell32",  "Cell52",  "Empty"};

enum Result {
    Nothing,  // no slot changes, no redraw
    Paint,    // T takes the swatch's colour
    Move,     // T takes S's colour; S turns white, or keeps its colour with Ctrl
    Clear,    // S turns white, Ctrl or not
};

struct OutcomeCase {
    Spot from, to;
    Result result;
    int s, t;  // the slots involved
};

// From a spot to itself is a plain click, or a key pressed twice.
inline constexpr OutcomeCase kOutcomes[] = {
    {Swatch, Swatch, Nothing, -1, -1},    {Swatch, Swatch5, Nothing, -1, -1},
    {Swatch, Circle5, Paint, -1, 5},      {Swatch, Background, Paint, -1, 10},
    {Swatch, Cell52, Paint, -1, 2},       {Swatch, Empty, Paint, -1, 10},
    {Circle3, Swatch5, Clear, 3, -1},     {Circle3, Circle5, Move, 3, 5},
    {Circle3, Circle3, Nothing, 3, 3},    {Circle3, Background, Move, 3, 10},
    {Circle3, Cell31, Nothing, 3, 3},     {Circle3, Cell52, Move, 3, 2},
    {Circle3, Empty, Move, 3, 10},        {Background, Swatch, Clear, 10, -1},
    {Background, Circle5, Move, 10, 5},   {Background, Background, Nothing, 10, 10},
    {Background, Cell52, Move, 10, 2},    {Background, Empty, Nothing, 10, 10},
    {Cell31, Swatch, Clear, 3, -1},       {Cell31, Circle5, Move, 3, 5},
    {Cell31, Circle3, Nothing, 3, 3},     {Cell31, Background, Move, 3, 10},
    {Cell31, Cell31, Nothing, 3, 3},      {Cell31, Cell32, Nothing, 3, 3},
    {Cell31, Cell52, Move, 3, 2},         {Cell31, Empty, Move, 3, 10},
    {Empty, Swatch5, Clear, 10, -1},      {Empty, Circle5, Move, 10, 5},
    {Empty, Background, Nothing, 10, 10}, {Empty, Empty, Nothing, 10, 10},
    {Empty, Cell52, Move, 10, 2},
};

// The slots after an outcome, from those before it.
inline std::array<TColor, 11> SlotsAfter(const OutcomeCase& c, bool ctrl,
                                         std::array<TColor, 11> colours) {
    switch (c.result) {
        case Nothing:
            break;
        case Paint:
            colours[c.t] = kSwatch;
            break;
        case Move:
            colours[c.t] = colours[c.s];
            if (!ctrl) colours[c.s] = kWhite;
            break;
        case Clear:
            colours[c.s] = kWhite;
            break;
    }
    return colours;
}

}  // namespace colour_outcomes

#pragma once
// Where a cell of the triangle lies, from the tables as a full redraw leaves them: its
// centre in the picture (each row at the height of its first cell), the pixel nearest to
// it, and its centre in the copy, which is twice the size with whole-pixel centres.
#include <QPoint>
#include <QPointF>
#include <cmath>

#include "model/triangle.h"

// In the single precision the screen renderer places it in.
inline QPointF CellCentre(const lodra::LodraState& s, int n, int r) {
    return {static_cast<float>(s.cx + static_cast<double>(s.lodrapos[n][r].x)), s.lodrapos[n][0].y};
}

inline QPoint CellPixel(const lodra::LodraState& s, int n, int r) {
    const QPointF c = CellCentre(s, n, r);
    return {static_cast<int>(std::lround(c.x())), static_cast<int>(std::lround(c.y()))};
}

// Each coordinate rounded, halves to the even neighbour, then doubled; x from the centre
// line.
inline QPoint CopyCentre(const lodra::LodraState& s, int n, int r) {
    return {2 * static_cast<int>(std::nearbyint(s.lodrapos[n][r].x)) + 2 * s.wx,
            2 * static_cast<int>(std::nearbyint(s.lodrapos[n][0].y))};
}

#include "render/vector_renderer.h"

#include <algorithm>

#include "model/rounding.h"

namespace lodra {

VectorQuantities ComputeVectorQuantities(const LodraState& s) {
    const float doubled = 2.0f * s.lodrar;
    const double d = doubled;
    return {ComputeCellQuantities(s, d), doubled, RoundInt(d)};
}

VectorPoint VectorCentre(const LodraState& s, int n, int r) {
    // Rounding comes before doubling, so coordinates stay even: 10.3 gives 20, where doubling
    // first would give 21.
    return {2 * RoundInt(s.lodrapos[n][r].x) + 2 * s.wx, 2 * RoundInt(s.lodrapos[n][0].y)};
}

VectorLook MakeVectorLook(const LodraState& s) {
    const VectorQuantities q = ComputeVectorQuantities(s);
    return {q, vcl::Rect(0, 0, 4 * s.wx, 4 * s.wy), std::min(s.LineNo, s.Blineno), q.R};
}

namespace {

// The most records a picture makes: the background, and per cell its ellipse and, where it
// can have one, its text (residues always, values where they fit).
size_t MostRecords(const LodraState& s, int rows) {
    size_t records = 1;
    for (int n = 0; n < rows; ++n) {
        records += size_t(n) + 1;
        if (s.ShowvalMode == 1) records += size_t(n) + 1;
        if (s.ShowvalMode == 2)
            for (int r = 0; r <= n; ++r) records += s.lodraval[n][r] > 0;
    }
    return records;
}

}  // namespace

int RenderVector(const LodraState& s, vcl::TMetafileCanvas& canvas) {
    const VectorLook look = MakeVectorLook(s);
    // The records of a large picture are grown once, not doubled again and again.
    canvas.Reserve(MostRecords(s, look.rows));
    return DrawCells(s, canvas, look);
}

}  // namespace lodra

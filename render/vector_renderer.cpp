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
    return {2 * RoundInt(s.lodrapos[n][r].x) + 2 * s.wx, 2 * RoundInt(s.lodrapos[n][0].y)};
}

VectorLook MakeVectorLook(const LodraState& s) {
    const VectorQuantities q = ComputeVectorQuantities(s);
    return {q, vcl::Rect(0, 0, 4 * s.wx, 4 * s.wy), std::min(s.LineNo, s.Blineno), q.R};
}

int RenderVector(const LodraState& s, vcl::TMetafileCanvas& canvas) {
    return DrawCells(s, canvas, MakeVectorLook(s));
}

}  // namespace lodra

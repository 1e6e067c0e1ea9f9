// HitTest with random pictures, row counts and points. Its answer must be no cell or a
// cell of the triangle, and for tables built for the current row count the same as a
// plain search of every cell in drawing order with the same arithmetic. Tables built for
// another count (as during a pinch) must still give no cell or a cell within the count.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "model/drawing_area.h"
#include "model/triangle.h"

namespace {

using lodra::CellRef;
using lodra::LodraState;

// The drawing area of a picture of w x h, as the window's resize works it out.
void Layout(LodraState& s, int w, int h) {
    const lodra::DrawingArea a = lodra::DrawingAreaOf(w, h);
    s.cx = a.cx;
    s.wx = a.wx;
    s.wy = a.wy;
}

CellRef Search(const LodraState& s, int32_t X, int32_t Y) {
    if (s.lodrar < 2) return {-1, -1};
    const double dx = static_cast<double>(X) - s.cx;
    for (int n = 0; n < s.LineNo; ++n) {
        const double d = static_cast<double>(Y) - s.lodrapos[n][0].y;
        const float dy2 = static_cast<float>(d * d);
        for (int r = 0; r <= n; ++r) {
            const double ex = dx - s.lodrapos[n][r].x;
            if (ex * ex + dy2 < s.lodrarSqr) return {r, n};
        }
    }
    return {-1, -1};
}

LodraState& State() {
    static std::unique_ptr<LodraState> s = std::make_unique<LodraState>();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    LodraState& s = State();
    // Every input starts from the zero-filled tables of a new window.
    s.~LodraState();
    new (&s) LodraState();
    const int w = in.ConsumeIntegralInRange(0, 4000);
    const int h = in.ConsumeIntegralInRange(0, 4000);
    Layout(s, w, h);
    s.ModeNo = in.ConsumeIntegralInRange(2, 10);
    // Up to three builds, the later ones for other counts, like a user changing rows.
    const int builds = in.ConsumeIntegralInRange(1, 3);
    for (int b = 0; b < builds; ++b) {
        s.LineNo = in.ConsumeIntegralInRange(1, lodra::kMaxLines);
        s.BuildTriangle();
    }
    const bool stale = in.ConsumeBool();
    if (stale) s.LineNo = in.ConsumeIntegralInRange(1, lodra::kMaxLines);
    for (int k = 0; k < 16 && in.remaining_bytes() > 0; ++k) {
        int32_t X, Y;
        if (in.ConsumeBool()) {
            X = in.ConsumeIntegral<int32_t>();
            Y = in.ConsumeIntegral<int32_t>();
        } else {
            X = in.ConsumeIntegralInRange(-50, w + 50);
            Y = in.ConsumeIntegralInRange(-50, h + 50);
        }
        const CellRef got = s.HitTest(X, Y);
        const bool none = got.r == -1 && got.n == -1;
        if (!none && !(got.n >= 0 && got.n < s.LineNo && got.r >= 0 && got.r <= got.n)) abort();
        if (stale) continue;
        const CellRef want = Search(s, X, Y);
        if (got.r != want.r || got.n != want.n) abort();
        if (none) continue;
        // The point lies in the cell's circle.
        const double ex = static_cast<double>(X) - s.cx - s.lodrapos[got.n][got.r].x;
        const double ey = static_cast<double>(Y) - s.lodrapos[got.n][got.r].y;
        if (ex * ex + ey * ey > s.lodrarSqr * (1 + 1e-5) + 1e-3) abort();
        if (s.ColorSlotAt(got) != s.lodranum[got.n][got.r]) abort();
    }
    return 0;
}

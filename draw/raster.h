#pragma once
// Antialiased discs and rings on a 32-bit image (QImage::Format_RGB32), by the exact area
// that a shape covers of each pixel. Pixel (i, j) is the unit square [i, i + 1) x [j, j + 1);
// y grows downward. Every call blends one shape over what is there:
//     pixel := pixel + (colour - pixel) x coverage,   coverage in [0, 1],
// so shapes drawn one after another composite in the order they are drawn. The coverage
// is the analytic area of the shape in the pixel, rounded to 1/256 for the blend. Cells (a
// disc and its ring, either of them possibly empty) up to kCellStampMaxRadius, and single
// rings up to kStampMaxRadius, take it from one kind of table per size that gains each
// snapped centre the first time a shape is drawn there; single circles snap to 1/256 ..
// 1/32 of a pixel (finer for smaller ones), cells as FillDiscAndRing says.
// Nothing is drawn outside the clip rectangle, which must lie within the image.
// Single-threaded: the shapes share one cache of tables. The kernels that blend are the
// processor's best unless kernel_set.h says otherwise; every set gives the same pixels.
#include <algorithm>
#include <cstdint>

namespace draw::raster {

// The pixels of columns left .. right - 1 and rows top .. bottom - 1.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};
// The pixels that lie in both; empty when they share none.
constexpr Rect operator&(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

struct Surface {
    uint32_t* bits;
    int width;
    int height;
    int stride;  // pixels from one row to the next
    Rect Bounds() const { return {0, 0, width, height}; }
};

// Area of the disc of radius r about the origin that lies in {x < X, y < Y}.
double DiscQuadrantArea(double r, double X, double Y);

// Area of the unit square with top-left corner (x, y) inside the disc of radius r about
// the origin; the tests measure the stamps against it.
double PixelCoverage(double r, double x, double y);

// Single rings up to this radius, and cells up to the other, take their areas from tables;
// larger ones are measured as they are drawn.
constexpr double kStampMaxRadius = 16.0;
constexpr double kCellStampMaxRadius = 200.0;

// The ring of the points whose distance from (cx, cy) lies in [rin, rout], blended in
// `rgb` (0x00RRGGBB). rin <= 0 makes it a disc; rout <= 0 or rout <= rin draws nothing.
void FillAnnulus(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                 uint32_t rgb);

// The disc of radius `disc` and then the ring, both about (cx, cy), as two FillAnnulus calls
// would blend them, in one pass: each pixel takes both areas at once and is rounded once.
// Up to kCellStampMaxRadius the centre is snapped to 1/32 of a pixel while the larger of `disc`
// and `rout` is at most 2, and to 1/16 beyond; a disc without a ring as a single circle.
void FillDiscAndRing(const Surface& s, const Rect& clip, double cx, double cy, double disc,
                     uint32_t discRgb, double rin, double rout, uint32_t ringRgb);

// A row of cells of one size about the line y = cy: for each i in turn, the disc of radius
// `disc` about (x[i], cy) in fill[i] and then the ring in ring[i], as FillDiscAndRing does.
void FillCellRow(const Surface& s, const Rect& clip, double cy, const float* x,
                 const uint32_t* fill, const uint32_t* ring, int count, double disc, double rin,
                 double rout);

// A w x h mask of 8-bit coverages (row after row) with its top-left pixel at (x, y),
// blended in `rgb`.
void BlendMask(const Surface& s, const Rect& clip, int x, int y, int w, int h, const uint8_t* alpha,
               uint32_t rgb);

// The rectangle, clipped, set to `rgb`.
void FillRect(const Surface& s, const Rect& r, uint32_t rgb);

}  // namespace draw::raster

#pragma once
// The fastest simple renderer of the screen picture, for measuring the real one against.
// Everything that does not depend on the pixels under it is done before the clock, by
// Prepare: every distinct cell (its two colours and its centre snapped to 1/16 pixel) is
// drawn once by exact coverage into a premultiplied sprite, and every distinct text into
// one from the text faces' digit masks; each sprite row is split into blended edges,
// copied opaque spans and a span of plain fill; and the sprites are listed per row band of
// cells at their places in a buffer with margins wide enough that nothing needs clipping.
// Draw then only fills the background and blends the bands, at the vector width of the
// engine's kernel set in use when Prepare ran. It draws the same picture, not the same
// pixels: its snapping and rounding differ a little.
#include <QImage>
#include <cstdint>
#include <vector>

#include "bench/sprite_plan.h"
#include "draw/kernel_set.h"
#include "model/triangle.h"

namespace bench {

class SpriteRenderer {
  public:
    // The picture of the state's cells on an image of width x height.
    void Prepare(const lodra::LodraState& s, int width, int height);
    // Draws it; the image shares the renderer's buffer.
    const QImage& Draw();

  private:
    draw::raster::KernelSet set_ = draw::raster::KernelSet::kPortable;
    sprite::Plan plan_;
    std::vector<uint32_t> buffer_;
    QImage image_;
};

// Mean absolute difference of the colour channels of two images of one size, in levels.
double MeanDifference(const QImage& a, const QImage& b);

}  // namespace bench

#pragma once
// The fastest simple renderer of the screen picture, for measuring the real one against:
// every distinct cell (its two colours and its centre snapped to 1/16 pixel) is drawn once
// by exact coverage into a premultiplied sprite and then blended 8 pixels at a time; digits
// come from the text faces' masks of each size. It draws the same picture, not the same
// pixels: its snapping and rounding differ a little.
#include <QImage>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/triangle.h"

namespace bench {

class SpriteRenderer {
  public:
    void Render(const lodra::LodraState& s, QImage& image);

  private:
    struct Sprite {
        int x0 = 0, y0 = 0, w = 0, h = 0;  // from the centre's pixel; w a multiple of 8
        std::vector<uint32_t> argb;        // premultiplied, row after row
    };
    const Sprite& SpriteFor(uint32_t fill, uint32_t ring, int qx, int qy);
    void Blit(QImage& image, const Sprite& sp, int ix, int iy);

    double disc_ = -1, rin_ = -1, rout_ = -1;
    std::unordered_map<uint64_t, Sprite> sprites_;
};

// Mean absolute difference of the colour channels of two images of one size, in levels.
double MeanDifference(const QImage& a, const QImage& b);

}  // namespace bench

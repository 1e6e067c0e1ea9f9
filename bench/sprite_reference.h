#pragma once
// The fastest simple renderer of the screen picture, for measuring the real one against:
// every distinct cell (its two colours and its centre snapped to 1/16 pixel) is drawn once
// by exact coverage into a premultiplied sprite and then blended 8 pixels at a time; each
// digit is blended from the text faces' mask of its size and phase. It draws the same
// picture, not the same pixels: its snapping and rounding differ a little.
#include <QImage>
#include <cstdint>
#include <vector>

#include "model/triangle.h"

namespace bench {

class SpriteRenderer {
  public:
    void Render(const lodra::LodraState& s, QImage& image);

  private:
    struct Sprite {
        bool made = false;
        int x0 = 0, y0 = 0, w = 0, h = 0;  // from the centre's pixel; w a multiple of 8
        std::vector<uint32_t> argb;        // premultiplied, row after row
    };
    // The sprite of a residue class's colours at a snapped centre, made at its first use.
    const Sprite& SpriteFor(int residue, uint32_t fill, uint32_t ring, int qx, int qy);
    void Blit(QImage& image, const Sprite& sp, int ix, int iy);

    double disc_ = -1, rin_ = -1, rout_ = -1;
    std::vector<uint32_t> colours_;  // fill and ring of each class the sprites are made in
    std::vector<Sprite> sprites_;    // [residue][qy][qx]
};

// Mean absolute difference of the colour channels of two images of one size, in levels.
double MeanDifference(const QImage& a, const QImage& b);

}  // namespace bench

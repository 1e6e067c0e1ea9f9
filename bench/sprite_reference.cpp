/*
 * Draws the triangle picture by pasting ready-made discs and blending digits over them, and
 * measures how far two images lie apart. Render works out the radii and colours, drops the cached
 * sprites when one of these has changed, and then walks the cells row by row. Each centre is
 * snapped to a sixteenth of a pixel, SpriteFor finds or makes the sprite for that position, and
 * Blit composites it. A cell's text follows its own disc at once, so the cache and the image are
 * the only state that passes between cells.
 */
#include "bench/sprite_reference.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "draw/raster.h"
#include "draw/text_face.h"
#include "model/rounding.h"
#include "platform/graphics.h"
#include "render/colors.h"
#include "render/screen_renderer.h"

namespace bench {

namespace {

constexpr int kSteps = 16;  // centre positions per pixel
const QString kArial = QStringLiteral("arial");

// Swaps red and blue, from 0x00BBGGRR to the 0x00RRGGBB order of QImage: 0x0000C0 becomes
// 0xC00000. The top byte comes out zero.
uint32_t Rgb(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The ring is the outer disc less the inner one, held at zero against rounding. A pen so wide that
// the inner radius is not positive gives a full disc.
double Ring(double rin, double rout, double x, double y) {
    const double outer = draw::raster::PixelCoverage(rout, x, y);
    return rin > 0 ? std::max(0.0, outer - draw::raster::PixelCoverage(rin, x, y)) : outer;
}

// d := s + d (255 - a) / 255 per channel, a the source's alpha.
inline uint32_t Over(uint32_t d, uint32_t s) {
    // Adding 128 and folding the high byte back in divides by 255 with rounding, without a
    // division: 200 * 127 = 25400 gives 25528, then 25627 >> 8 = 100, where 25400 / 255 is 99.6.
    // The minimum keeps a sum from carrying into the next channel.
    const uint32_t inv = 255 - (s >> 24);
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t p = ((d >> sh) & 0xFF) * inv + 128;
        out |= std::min(255u, ((p + (p >> 8)) >> 8) + ((s >> sh) & 0xFF)) << sh;
    }
    return out;
}

#ifdef __x86_64__
// The arithmetic of Over on eight pixels at once. The width must be a multiple of 8 and the whole
// span must lie inside both rows, as nothing is masked at the end.
__attribute__((target("avx2"))) void OverRow8(uint32_t* d, const uint32_t* s, int w) {
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255),
                  c128 = _mm256_set1_epi16(128);
    for (int i = 0; i < w; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i half[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i sw =
                k ? _mm256_unpackhi_epi8(src, zero) : _mm256_unpacklo_epi8(src, zero);
            const __m256i dw =
                k ? _mm256_unpackhi_epi8(dst, zero) : _mm256_unpacklo_epi8(dst, zero);
            // Word 3 of each pixel is its alpha; the two shuffles copy it over all four channels.
            const __m256i a = _mm256_shufflehi_epi16(
                _mm256_shufflelo_epi16(sw, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            // The largest value is 255 * 255 + 128 = 65153, and 65407 after the fold, so 16
            // unsigned bits are enough and the low half of the product is exact.
            __m256i p = _mm256_add_epi16(_mm256_mullo_epi16(dw, _mm256_sub_epi16(c255, a)), c128);
            half[k] = _mm256_srli_epi16(_mm256_add_epi16(p, _mm256_srli_epi16(p, 8)), 8);
        }
        // Unpacking and packing both work within 128-bit lanes, so the pixels return in their
        // order. The saturating add does the work of the minimum in Over.
        const __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(half[0], half[1]), src);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
}
const bool kAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

const SpriteRenderer::Sprite& SpriteRenderer::SpriteFor(int residue, uint32_t fill, uint32_t ring,
                                                        int qx, int qy) {
    // Residue 2, qy 3 and qx 5 give (2 * 16 + 3) * 16 + 5 = 565. The colours are not part of the
    // index, so Render must clear the table when they change.
    Sprite& sp = sprites_[(size_t(residue) * kSteps + qy) * kSteps + qx];
    if (sp.made) return sp;
    sp.made = true;
    const double cx = qx / double(kSteps), cy = qy / double(kSteps);
    const double reach = std::max(disc_, rout_);
    const int x0 = static_cast<int>(std::floor(cx - reach)),
              x1 = static_cast<int>(std::ceil(cx + reach));
    const int y0 = static_cast<int>(std::floor(cy - reach)),
              y1 = static_cast<int>(std::ceil(cy + reach));
    // With cx 0.5 and a reach of 10.2 the columns run from -10 to 11; those 21 are padded to 24.
    // The padding stays zero, which is transparent.
    sp.x0 = x0, sp.y0 = y0, sp.h = y1 - y0, sp.w = (x1 - x0 + 7) & ~7;
    sp.argb.assign(size_t(sp.w) * sp.h, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double px = x - cx, py = y - cy;
            const double b = rout_ > 0 ? Ring(rin_, rout_, px, py) : 0.0;
            // The ring lies over the disc, so the disc keeps just what the ring leaves and f + b
            // cannot pass 1. With b 0.25 on a fully covered pixel, a fill channel of 200 and a
            // ring channel of 100 give 175.
            const double f = draw::raster::PixelCoverage(disc_, px, py) * (1.0 - b);
            uint32_t v = static_cast<uint32_t>(std::lround((f + b) * 255)) << 24;
            for (int sh = 0; sh < 24; sh += 8)
                v |= static_cast<uint32_t>(
                         std::lround(((fill >> sh) & 0xFF) * f + ((ring >> sh) & 0xFF) * b))
                     << sh;
            sp.argb[size_t(y - y0) * sp.w + (x - x0)] = v;
        }
    return sp;
}

void SpriteRenderer::Blit(QImage& image, const Sprite& sp, int ix, int iy) {
    const int left = ix + sp.x0, top = iy + sp.y0;
    const int W = image.width(), H = image.height();
    const auto stride = image.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<uint32_t*>(image.bits());
    // Tested with the padded width, because the vector path writes the padding too. A sprite that
    // crosses an edge takes the loop below, which checks each pixel.
    const bool inside = left >= 0 && top >= 0 && left + sp.w <= W && top + sp.h <= H;
    for (int e = 0; e < sp.h; ++e) {
        const int y = top + e;
        if (y < 0 || y >= H) continue;
        uint32_t* d = bits + size_t(y) * stride + left;
        const uint32_t* s = sp.argb.data() + size_t(e) * sp.w;
#ifdef __x86_64__
        if (inside && kAvx2) {
            OverRow8(d, s, sp.w);
            continue;
        }
#endif
        for (int i = 0; i < sp.w; ++i)
            if (left + i >= 0 && left + i < W && s[i]) d[i] = Over(d[i], s[i]);
    }
}

void SpriteRenderer::Render(const lodra::LodraState& s, QImage& image) {
    const lodra::ScreenQuantities q = lodra::ComputeScreenQuantities(s);
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;
    image.fill(0xFF000000u | Rgb(q.background));
    const double half = q.penWidth / 2.0;
    const double disc = s.bdrStyle ? q.innerRadius : q.fullRadius;
    // The pen straddles the border radius: radius 10 and width 3 give a ring from 8.5 to 11.5.
    // Without a border both radii are 0, which SpriteFor takes as no ring.
    const double rin = s.bdrStyle ? q.borderRadius - half : 0.0;
    const double rout = s.bdrStyle ? q.borderRadius + half : 0.0;
    std::vector<uint32_t> colours;
    for (const uint32_t c : s.ModeColor)
        colours.insert(colours.end(), {c, lodra::BorderColor(c, q.mask)});
    // The radii start at -1, so the first call fills the table with unmade sprites. Later redraws
    // with equal values reuse what is there.
    if (disc != disc_ || rin != rin_ || rout != rout_ || colours != colours_) {
        sprites_.assign(std::size(s.ModeColor) * kSteps * kSteps, Sprite{});
        disc_ = disc, rin_ = rin, rout_ = rout;
        colours_ = std::move(colours);
    }
    int textSize = q.startTextSize;
    // Shrinks the font until two digits are narrower than the cell's radius value; a size that
    // gets down to 2 means no text at all.
    if (withText)
        while (textSize > 2 && draw::TextFace::Get(kArial, textSize).Width("77") >= s.lodrar)
            --textSize;
    const draw::raster::Surface surface{reinterpret_cast<uint32_t*>(image.bits()), image.width(),
                                        image.height(), static_cast<int>(image.bytesPerLine() / 4)};
    const draw::raster::Rect clip = surface.Bounds();
    const bool text = textSize > 2 && withText;
    for (int n = 0; n < s.LineNo; ++n) {
        const float Y = s.lodrapos[n][0].y;
        int iy = static_cast<int>(std::floor(Y));
        int qy = static_cast<int>(std::lround((Y - iy) * kSteps));
        // A fraction that rounds up to a whole pixel moves to the next one: 12.98 gives step 16,
        // which becomes step 0 of pixel 13.
        if (qy == kSteps) qy = 0, ++iy;
        for (int r = 0; r <= n; ++r) {
            const float X = static_cast<float>(s.cx + static_cast<double>(s.lodrapos[n][r].x));
            const int residue = s.lodranum[n][r];
            const uint32_t fill = s.ModeColor[residue];
            const uint32_t border = lodra::BorderColor(fill, q.mask);
            // With borders on, the border colour alone decides whether the disc is skipped. The
            // text below is drawn either way.
            if ((s.bdrStyle ? border : fill) != q.background) {
                int ix = static_cast<int>(std::floor(X));
                int qx = static_cast<int>(std::lround((X - ix) * kSteps));
                if (qx == kSteps) qx = 0, ++ix;
                Blit(image, SpriteFor(residue, Rgb(fill), Rgb(border), qx, qy), ix, iy);
            }
            if (!text) continue;
            const QString t = lodra::CellText(s, n, r);
            const int size = lodra::CellTextSize(s, n, r, textSize);
            if (size <= 0 || t.isEmpty()) continue;
            draw::TextFace& face = draw::TextFace::Get(kArial, size);
            // Text is centred on the rounded centre, not on the snapped one used for the disc.
            const int x = lodra::RoundInt(X) - face.Width(t) / 2;
            const int y = lodra::RoundInt(Y) - face.Height() / 2;
            const uint32_t colour = lodra::IsDarkColor(fill) ? 0xFFFFFFu : 0u;
            if (face.Large() || !draw::TextFace::Digits(t)) {
                QPainter p(&image);
                p.setRenderHint(QPainter::TextAntialiasing);
                p.setFont(face.Font());
                p.setPen(QColor::fromRgb(colour));
                // drawText expects the baseline, so the ascent is added to the top edge.
                p.drawText(QPoint(x, y + face.Ascent()), t);
                continue;
            }
            face.ForEachDigitMask(x, y, t, [&](int left, int top, const draw::TextFace::Mask& m) {
                draw::raster::BlendMask(surface, clip, left, top, m.width, m.height, m.alpha.data(),
                                        colour);
            });
        }
    }
}

// Images of different sizes return 255, the largest mean there can be. Alpha is not compared.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    // Two 3840 x 2160 images can sum to over 6 billion, more than 32 bits hold.
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace bench

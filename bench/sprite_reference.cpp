#include "bench/sprite_reference.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>

#include "draw/raster.h"
#include "draw/text_face.h"
#include "model/rounding.h"
#include "render/colors.h"
#include "render/screen_renderer.h"

namespace bench {

namespace {

using sprite::Plan;

constexpr int kSteps = 16;  // centre positions per pixel
const QString kArial = QStringLiteral("arial");
constexpr uint32_t kOpaque = 0xFF000000u;
// A strip of image rows drawn at a time fits in the level 2 cache with room to spare.
constexpr int kStripBytes = 128 << 10;

// Swaps red and blue, from 0x00BBGGRR to the 0x00RRGGBB order of QImage: 0x0000C0 becomes
// 0xC00000. The top byte comes out zero.
uint32_t Rgb(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// PixelCoverage, with the pixels wholly in or out of the disc answered at once: a large
// cell has millions of them.
double Coverage(double r, double x, double y) {
    const double nx = std::max({x, -1 - x, 0.0}), ny = std::max({y, -1 - y, 0.0});
    if (nx * nx + ny * ny >= r * r) return 0.0;
    const double fx = std::max(std::abs(x), std::abs(x + 1)),
                 fy = std::max(std::abs(y), std::abs(y + 1));
    if (fx * fx + fy * fy <= r * r) return 1.0;
    return draw::raster::PixelCoverage(r, x, y);
}

double Ring(double rin, double rout, double x, double y) {
    const double outer = Coverage(rout, x, y);
    return rin > 0 ? std::max(0.0, outer - Coverage(rin, x, y)) : outer;
}

// Premultiplied pixels w x h whose top-left one lies at (x0, y0) from an anchor.
struct Box {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t& At(int x, int y) { return px[size_t(y) * w + x]; }
};

// The box cut down to its pixels with any alpha; empty if it has none.
Box Trimmed(Box b) {
    int x0 = b.w, x1 = 0, y0 = b.h, y1 = 0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            if (b.At(x, y) >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x + 1),
                                  y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    Box t;
    if (x0 >= x1) return t;
    t.x0 = b.x0 + x0, t.y0 = b.y0 + y0, t.w = x1 - x0, t.h = y1 - y0;
    t.px.resize(size_t(t.w) * t.h);
    for (int y = 0; y < t.h; ++y)
        std::copy_n(&b.At(x0, y0 + y), t.w, &t.At(0, y));
    return t;
}

// A cell's disc and ring in their colours (0x00RRGGBB) about the centre (qx, qy) / kSteps
// of its pixel, from that pixel.
Box CellBox(double disc, double rin, double rout, uint32_t fill, uint32_t ring, int qx, int qy) {
    const double cx = qx / double(kSteps), cy = qy / double(kSteps);
    const double reach = std::max(disc, rout);
    Box b;
    b.x0 = static_cast<int>(std::floor(cx - reach));
    b.y0 = static_cast<int>(std::floor(cy - reach));
    b.w = static_cast<int>(std::ceil(cx + reach)) - b.x0;
    b.h = static_cast<int>(std::ceil(cy + reach)) - b.y0;
    b.px.assign(size_t(b.w) * b.h, 0);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const double px = b.x0 + x - cx, py = b.y0 + y - cy;
            const double br = rout > 0 ? Ring(rin, rout, px, py) : 0.0;
            const double f = Coverage(disc, px, py) * (1.0 - br);
            uint32_t v = static_cast<uint32_t>(std::lround((f + br) * 255)) << 24;
            for (int sh = 0; sh < 24; sh += 8)
                v |= static_cast<uint32_t>(
                         std::lround(((fill >> sh) & 0xFF) * f + ((ring >> sh) & 0xFF) * br))
                     << sh;
            b.At(x, y) = v;
        }
    return Trimmed(std::move(b));
}

// A text of digits from the face's digit masks, joined as the face joins them, from the
// top-left corner of its line: its coverage in the alpha bytes.
Box DigitsBox(draw::TextFace& face, const QString& t) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    face.ForEachDigitMask(0, 0, t, [&](int left, int top, const draw::TextFace::Mask& m) {
        x0 = std::min(x0, left), x1 = std::max(x1, left + m.width);
        y0 = std::min(y0, top), y1 = std::max(y1, top + m.height);
    });
    Box b;
    if (x0 >= x1) return b;
    b.x0 = x0, b.y0 = y0, b.w = x1 - x0, b.h = y1 - y0;
    std::vector<uint8_t> alpha(size_t(b.w) * b.h, 0);
    face.ForEachDigitMask(0, 0, t, [&](int left, int top, const draw::TextFace::Mask& m) {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                uint8_t& to = alpha[size_t(top - y0 + y) * b.w + (left - x0 + x)];
                const int a = to, c = m.alpha[size_t(y) * m.width + x];
                to = static_cast<uint8_t>(a + c - (a * c + 127) / 255);
            }
    });
    b.px.resize(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) b.px[i] = uint32_t(alpha[i]) << 24;
    return Trimmed(std::move(b));
}

// Any other text as Qt draws it, from the top-left corner of its line, likewise.
Box QtTextBox(draw::TextFace& face, const QString& t) {
    const int pad = face.Height();
    QImage img(face.Width(t) + 2 * pad, face.Height() + 2 * pad,
               QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(face.Font());
        p.setPen(Qt::white);
        p.drawText(QPoint(pad, pad + face.Ascent()), t);
    }
    Box b;
    b.x0 = b.y0 = -pad, b.w = img.width(), b.h = img.height();
    b.px.resize(size_t(b.w) * b.h);
    for (int y = 0; y < b.h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(img.constScanLine(y)), b.w, &b.At(0, y));
    return Trimmed(std::move(b));
}

// A sprite as the plan keeps it: its rows' spans at the wide width, and where it is
// narrow enough, its rows a narrow vector each as well.
struct Made {
    int x0, y0, w, h;
    uint32_t head;
    long narrow;  // first pixel in the narrow pool, or -1
    int reach;    // pixels right of x0 that drawing may touch
};

class SpriteMaker {
  public:
    SpriteMaker(Plan& p, int wide, int narrow) : p_(p), wide_(wide), narrow_(narrow) {}

    // `fill` is the colour a span may be stored in without blending, if any.
    Made Add(const Box& b, uint32_t fill) {
        Made m{b.x0, b.y0, b.w, b.h, uint32_t(p_.heads.size()), -1, b.w};
        p_.heads.push_back({uint32_t(p_.rows.size()), uint32_t(b.h), fill, sprite::SpriteHead::kSprite});
        for (int y = 0; y < b.h; ++y) {
            sprite::SpriteRow r = RowOf(b.px.data() + size_t(y) * b.w, b.w, fill);
            // The left part runs to the fill or to where its vectors end, the right one
            // from the fill or from its vectors' start.
            const int l0 = r.blendLeft, l1 = std::max(l0 + r.blendCount * wide_, int(r.fillLeft));
            const int r0 = r.rightCount ? std::min(int(r.rightLeft), int(r.fillRight)) : r.fillRight;
            const int r1 = std::max(r0, r.rightCount ? r.rightLeft + r.rightCount * wide_
                                                     : int(r.copyRight));
            r.left = int32_t(p_.pool.size()) - l0;
            Keep(b, y, l0, l1);
            r.right = int32_t(p_.pool.size()) - r0;
            Keep(b, y, r0, r1);
            m.reach = std::max({m.reach, l1, r1});
            p_.rows.push_back(r);
        }
        if (b.w <= narrow_) {
            m.narrow = long(p_.narrowPool.size());
            m.reach = std::max(m.reach, narrow_);
            for (int y = 0; y < b.h; ++y) {
                const uint32_t* px = b.px.data() + size_t(y) * b.w;
                p_.narrowPool.insert(p_.narrowPool.end(), px, px + b.w);
                p_.narrowPool.resize(p_.narrowPool.size() + narrow_ - b.w, 0);
            }
        }
        return m;
    }

    // A text's coverage (the box's alpha) blended to white or black.
    Made AddMask(const Box& b, bool white) {
        const int W = wide_;
        Made m{b.x0, b.y0, b.w, b.h, uint32_t(p_.heads.size()), -1, 0};
        p_.heads.push_back({uint32_t(p_.rows.size()), uint32_t(b.h), 0,
                            white ? sprite::SpriteHead::kWhiteMask : sprite::SpriteHead::kBlackMask});
        for (int y = 0; y < b.h; ++y) {
            const uint32_t* px = b.px.data() + size_t(y) * b.w;
            int a0 = 0, a1 = b.w;
            while (a0 < a1 && !(px[a0] >> 24)) ++a0;
            while (a1 > a0 && !(px[a1 - 1] >> 24)) --a1;
            const int n = (a1 - a0 + W - 1) / W;
            sprite::SpriteRow r{};
            r.left = int32_t(p_.maskPool.size()) - a0;
            r.blendLeft = uint16_t(a0), r.blendCount = uint16_t(n);
            for (int x = a0; x < a0 + n * W; ++x)
                p_.maskPool.push_back(uint8_t(255 - (x < a1 ? px[x] >> 24 : 0)));
            m.reach = std::max(m.reach, a0 + n * W);
            p_.rows.push_back(r);
        }
        return m;
    }

  private:
    // Pixels [x0, x1) of a row of the box, transparent past its right edge, into the pool.
    void Keep(const Box& b, int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) p_.pool.push_back(x < b.w ? b.px[size_t(y) * b.w + x] : 0);
    }

    // The longest run of pixels [lo, hi) within [from, to) that `take` takes.
    template <class Take>
    static std::pair<int, int> LongestRun(const uint32_t* px, int from, int to, Take take) {
        std::pair<int, int> best{from, from};
        for (int x = from; x < to;) {
            if (!take(px[x])) {
                ++x;
                continue;
            }
            int end = x;
            while (end < to && take(px[end])) ++end;
            if (end - x > best.second - best.first) best = {x, end};
            x = end;
        }
        return best;
    }

    sprite::SpriteRow RowOf(const uint32_t* px, int w, uint32_t fill) const {
        const int W = wide_;
        int a0 = 0, a1 = w;
        while (a0 < a1 && !(px[a0] >> 24)) ++a0;
        while (a1 > a0 && !(px[a1 - 1] >> 24)) --a1;
        const auto [o0, o1] = LongestRun(px, a0, a1, [](uint32_t v) { return v >> 24 == 255; });
        auto [f0, f1] = LongestRun(px, o0, o1, [fill](uint32_t v) { return v == fill; });
        int c0 = a1, c1 = a1;
        if (o1 - o0 >= W) {
            if (f1 - f0 < W) f0 = f1 = o1;
            c0 = f0 - o0 < W ? f0 : o0;
            c1 = o1 - f1 < W ? f1 : o1;
        } else {
            f0 = f1 = a1;
        }
        const int left = (c0 - a0 + W - 1) / W, right = (a1 - c1 + W - 1) / W;
        const auto u = [](int v) { return static_cast<uint16_t>(v); };
        return {0,     0,     u(a0), u(left), u(c0), u(f0), u(f1),
                u(c1), u(right ? a1 - right * W : 0), u(right)};
    }

    Plan& p_;
    int wide_, narrow_;
};

// Pixels a vector and a narrow sprite's row, in the drawing loops of a kernel set.
struct Widths {
    int wide, narrow;
};
Widths WidthsOf(draw::raster::KernelSet set) {
    using draw::raster::KernelSet;
    switch (set) {
        case KernelSet::kAvx512: return {16, 8};
        case KernelSet::kAvx2: return {8, 8};
        default: return {4, 4};
    }
}

// A sprite waiting for its place in the buffer: its top-left pixel from the image's.
struct Pending {
    int left, top;
    Made m;
};

}  // namespace

void SpriteRenderer::Prepare(const lodra::LodraState& s, int width, int height) {
    set_ = draw::raster::KernelSetInUse();
    const Widths widths = WidthsOf(set_);
    plan_ = Plan{};
    Plan& p = plan_;
    SpriteMaker maker(p, widths.wide, widths.narrow);

    const lodra::ScreenQuantities q = lodra::ComputeScreenQuantities(s);
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;
    const double half = q.penWidth / 2.0;
    const double disc = s.bdrStyle ? q.innerRadius : q.fullRadius;
    const double rin = s.bdrStyle ? q.borderRadius - half : 0.0;
    const double rout = s.bdrStyle ? q.borderRadius + half : 0.0;
    int textSize = q.startTextSize;
    if (withText)
        while (textSize > 2 && draw::TextFace::Get(kArial, textSize).Width("77") >= s.lodrar)
            --textSize;
    const bool text = textSize > 2 && withText;

    std::map<std::tuple<int, int, int>, Made> cells;
    std::map<std::tuple<int, QString, uint32_t>, Made> texts;
    std::vector<std::vector<Pending>> bands(s.LineNo);
    for (int n = 0; n < s.LineNo; ++n) {
        const float Y = s.lodrapos[n][0].y;
        int iy = static_cast<int>(std::floor(Y));
        int qy = static_cast<int>(std::lround((Y - iy) * kSteps));
        if (qy == kSteps) qy = 0, ++iy;
        for (int r = 0; r <= n; ++r) {
            const float X = static_cast<float>(s.cx + static_cast<double>(s.lodrapos[n][r].x));
            const int residue = s.lodranum[n][r];
            const uint32_t fill = s.ModeColor[residue];
            const uint32_t border = lodra::BorderColor(fill, q.mask);
            if ((s.bdrStyle ? border : fill) != q.background) {
                int ix = static_cast<int>(std::floor(X));
                int qx = static_cast<int>(std::lround((X - ix) * kSteps));
                if (qx == kSteps) qx = 0, ++ix;
                auto it = cells.find({residue, qx, qy});
                if (it == cells.end()) {
                    const Box b = CellBox(disc, rin, rout, Rgb(fill), Rgb(border), qx, qy);
                    it = cells.emplace(std::tuple{residue, qx, qy}, maker.Add(b, kOpaque | Rgb(fill)))
                             .first;
                }
                if (it->second.w) bands[n].push_back({ix + it->second.x0, iy + it->second.y0, it->second});
            }
            if (!text) continue;
            const QString t = lodra::CellText(s, n, r);
            const int size = lodra::CellTextSize(s, n, r, textSize);
            if (size <= 0 || t.isEmpty()) continue;
            draw::TextFace& face = draw::TextFace::Get(kArial, size);
            const int x = lodra::RoundInt(X) - face.Width(t) / 2;
            const int y = lodra::RoundInt(Y) - face.Height() / 2;
            const uint32_t colour = lodra::IsDarkColor(fill) ? 0xFFFFFFu : 0u;
            auto it = texts.find({size, t, colour});
            if (it == texts.end()) {
                const Box b = face.Large() || !draw::TextFace::Digits(t) ? QtTextBox(face, t)
                                                                        : DigitsBox(face, t);
                it = texts.emplace(std::tuple{size, t, colour}, maker.AddMask(b, colour != 0))
                         .first;
            }
            if (it->second.w) bands[n].push_back({x + it->second.x0, y + it->second.y0, it->second});
        }
    }

    // A buffer with room for every sprite where it lands, the image within it.
    int left = 0, top = 0, right = width, bottom = height;
    for (const auto& band : bands)
        for (const Pending& c : band) {
            left = std::min(left, c.left), top = std::min(top, c.top);
            right = std::max(right, c.left + c.m.reach), bottom = std::max(bottom, c.top + c.m.h);
        }
    constexpr int kAlign = 16;  // pixels: a 512-bit vector's worth
    p.width = width, p.height = height;
    p.stride = (right - left + kAlign - 1) / kAlign * kAlign;
    p.origin = uint32_t(size_t(-top) * p.stride + (-left));
    p.background = kOpaque | Rgb(q.background);
    p.strip = std::max(1, kStripBytes / (4 * p.stride));
    for (const auto& band : bands) {
        if (band.empty()) continue;
        sprite::Band b{uint32_t(p.placed.size()), 0, height, 0, band.front().m.h, true};
        for (const Pending& c : band) {
            b.narrow = b.narrow && c.m.narrow >= 0 && c.m.h == b.height;
            b.top = std::min(b.top, std::max(c.top, 0));
            b.bottom = std::max(b.bottom, std::min(c.top + c.m.h, height));
        }
        for (const Pending& c : band)
            p.placed.push_back({uint32_t(int64_t(p.origin) + int64_t(c.top) * p.stride + c.left),
                                b.narrow ? uint32_t(c.m.narrow) : c.m.head, c.top});
        b.last = uint32_t(p.placed.size());
        p.bands.push_back(b);
    }
    buffer_.assign(size_t(p.stride) * (bottom - top), 0);
    image_ = QImage(reinterpret_cast<uchar*>(buffer_.data() + p.origin), width, height,
                    qsizetype(p.stride) * 4, QImage::Format_RGB32);
}

const QImage& SpriteRenderer::Draw() {
    using draw::raster::KernelSet;
    switch (set_) {
#if defined(__x86_64__)
        case KernelSet::kAvx512: sprite::DrawAvx512(plan_, buffer_.data()); break;
        case KernelSet::kAvx2: sprite::DrawAvx2(plan_, buffer_.data()); break;
        case KernelSet::kSse2: sprite::DrawSse2(plan_, buffer_.data()); break;
#endif
        default: sprite::DrawPortable(plan_, buffer_.data());
    }
    return image_;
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

#include "draw/emf_writer.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "draw/fonts.h"

namespace draw {

namespace {

constexpr double kHundredthMmPerPixel = 2540.0 / kDesignDpi;

U_COLORREF ColorRef(Colour c) {
    return colorref3_set(static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                         static_cast<uint8_t>(c >> 16));
}

// Coordinates are 32 bits in the file; sums beyond them stop at the edge.
int32_t Clamp32(long long v) {
    return static_cast<int32_t>(std::clamp<long long>(v, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

U_RECTL RectL(long long l, long long t, long long r, long long b) {
    return rectl_set(point32_set(Clamp32(l), Clamp32(t)), point32_set(Clamp32(r), Clamp32(b)));
}

std::vector<uint16_t> Utf16(const QString& s) {
    std::vector<uint16_t> out(s.utf16(), s.utf16() + s.size());
    out.push_back(0);
    return out;
}

struct FreeRecord {
    void operator()(void* p) const { std::free(p); }
};
using Record = std::unique_ptr<char, FreeRecord>;

// The metafile under construction with the GDI objects it has made. Each distinct brush,
// pen and font is made once and selected only when it changes.
class EmfBuilder {
  public:
    EmfBuilder() {
        // The library finishes a metafile only on its way to a file; the finished bytes
        // stay in its buffer, so the file can be the null device.
        if (emf_start("/dev/null", 1 << 16, 1 << 16, &et_) != 0 ||
            emf_htable_create(64, 64, &eht_) != 0)
            throw std::runtime_error("The metafile could not be started");
    }
    ~EmfBuilder() {
        if (et_) emf_free(&et_);
        if (eht_) emf_htable_free(&eht_);
    }
    EmfBuilder(const EmfBuilder&) = delete;
    EmfBuilder& operator=(const EmfBuilder&) = delete;

    void Append(char* raw) {
        Record rec(raw);
        if (!rec || emf_append(reinterpret_cast<PU_ENHMETARECORD>(rec.get()), et_, 0) != 0)
            throw std::runtime_error("The metafile could not be written");
    }

    // Bounds reach the far edges, as the library's own writers set them, so that readers
    // take the picture for width x height pixels.
    void Header(int width, int height) {
        const U_RECTL bounds = RectL(0, 0, width, height);
        const U_RECTL frame = RectL(0, 0, std::llround(width * kHundredthMmPerPixel),
                                    std::llround(height * kHundredthMmPerPixel));
        // The reference device is the picture itself at 96 pixels per inch.
        const int devW = width > 0 ? width : 1, devH = height > 0 ? height : 1;
        const U_SIZEL device = sizel_set(devW, devH);
        const U_SIZEL mm = sizel_set(std::max(1L, std::lround(devW * 25.4 / kDesignDpi)),
                                     std::max(1L, std::lround(devH * 25.4 / kDesignDpi)));
        std::vector<uint16_t> desc = Utf16(QStringLiteral("Lodra"));
        const std::vector<uint16_t> title = Utf16(QStringLiteral("Triangle"));
        desc.insert(desc.end(), title.begin(), title.end());
        desc.push_back(0);
        Append(U_EMRHEADER_set(bounds, frame, nullptr, static_cast<U_CBSTR>(desc.size()),
                               desc.data(), device, mm, 0));
    }

    // No fill: a null brush.
    void SelectBrush(std::optional<Colour> fill) {
        const bool clear = !fill;
        const Colour colour = clear ? kBlack : Plain(*fill);
        const auto key = std::make_tuple(clear, colour);
        auto it = brushes_.find(key);
        if (it == brushes_.end()) {
            uint32_t ih = 0;
            const U_LOGBRUSH lb = logbrush_set(clear ? U_BS_NULL : U_BS_SOLID, ColorRef(colour), 0);
            Append(createbrushindirect_set(&ih, eht_, lb));
            it = brushes_.emplace(key, ih).first;
        }
        Select(it->second, brush_);
    }

    // No stroke: a null pen.
    void SelectPen(const std::optional<Stroke>& stroke) {
        const bool clear = !stroke;
        const Stroke pen = clear ? Stroke{kBlack, 0} : Stroke{Plain(stroke->colour), stroke->width};
        const auto key = std::make_tuple(clear, pen.width, pen.colour);
        auto it = pens_.find(key);
        if (it == pens_.end()) {
            uint32_t ih = 0;
            if (clear) {
                Append(createpen_set(
                    &ih, eht_, logpen_set(U_PS_NULL, point32_set(0, 0), colorref3_set(0, 0, 0))));
            } else {
                // A pen of any width as a geometric one: its width holds in every player.
                std::unique_ptr<U_EXTLOGPEN, FreeRecord> elp(
                    extlogpen_set(U_PS_SOLID | U_PS_GEOMETRIC, static_cast<uint32_t>(pen.width),
                                  U_BS_SOLID, ColorRef(pen.colour), 0, 0, nullptr));
                if (!elp) throw std::runtime_error("The metafile could not be written");
                Append(extcreatepen_set(&ih, eht_, nullptr, 0, nullptr, elp.get()));
            }
            it = pens_.emplace(key, ih).first;
        }
        Select(it->second, pen_);
    }

    void SelectFont(const QString& name, int pixelSize) {
        const auto key = std::make_tuple(name, pixelSize);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            uint32_t ih = 0;
            std::vector<uint16_t> face = Utf16(name.left(U_LF_FACESIZE - 1));
            // A negative height is the em height.
            const U_LOGFONT lf =
                logfont_set(Clamp32(-static_cast<long long>(pixelSize)), 0, 0, 0, U_FW_NORMAL, 0, 0,
                            0, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                            U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
            Append(
                extcreatefontindirectw_set(&ih, eht_, reinterpret_cast<const char*>(&lf), nullptr));
            it = fonts_.emplace(key, ih).first;
        }
        Select(it->second, font_);
    }

    void TextColor(Colour c) {
        c = Plain(c);
        if (textColor_ && *textColor_ == c) return;
        Append(U_EMRSETTEXTCOLOR_set(ColorRef(c)));
        textColor_ = c;
    }

    void Background(bool opaque, Colour c) {
        c = Plain(c);
        if (bkMode_ != (opaque ? U_OPAQUE : U_TRANSPARENT)) {
            bkMode_ = opaque ? U_OPAQUE : U_TRANSPARENT;
            Append(U_EMRSETBKMODE_set(bkMode_));
        }
        if (opaque && !(bkColor_ && *bkColor_ == c)) {
            Append(U_EMRSETBKCOLOR_set(ColorRef(c)));
            bkColor_ = c;
        }
    }

    QByteArray Finish() {
        Append(U_EMREOF_set(0, nullptr, et_));
        if (emf_finish(et_, eht_) != 0)
            throw std::runtime_error("The metafile could not be finished");
        return QByteArray(et_->buf, static_cast<qsizetype>(et_->used));
    }

  private:
    void Select(uint32_t ih, uint32_t& current) {
        if (current == ih) return;
        Append(selectobject_set(ih, eht_));
        current = ih;
    }

    EMFTRACK* et_ = nullptr;
    EMFHANDLES* eht_ = nullptr;
    std::map<std::tuple<bool, Colour>, uint32_t> brushes_;
    std::map<std::tuple<bool, int, Colour>, uint32_t> pens_;
    std::map<std::tuple<QString, int>, uint32_t> fonts_;
    uint32_t brush_ = 0, pen_ = 0, font_ = 0;
    std::optional<Colour> textColor_, bkColor_;
    uint32_t bkMode_ = U_OPAQUE;  // a fresh device context draws text opaque
};

void Write(EmfBuilder& b, const FillRectRecord& f) {
    b.SelectBrush(f.colour);
    b.SelectPen(std::nullopt);
    // Without a pen a rectangle leaves its right and bottom edge unfilled.
    b.Append(U_EMRRECTANGLE_set(
        RectL(f.rect.left, f.rect.top, f.rect.right + 1LL, f.rect.bottom + 1LL)));
}

void Write(EmfBuilder& b, const EllipseRecord& e) {
    b.SelectBrush(e.fill);
    b.SelectPen(e.stroke);
    b.Append(U_EMRELLIPSE_set(RectL(e.box.left, e.box.top, e.box.right, e.box.bottom)));
}

void Write(EmfBuilder& b, const TextRecord& t) {
    if (t.text.isEmpty()) return;  // draws nothing, and the library takes no empty text
    b.SelectFont(t.fontName, t.pixelSize);
    b.TextColor(t.colour);
    b.Background(t.opaque, t.background);
    std::vector<uint16_t> chars(t.text.utf16(), t.text.utf16() + t.text.size());
    // One step per character, whatever the record holds.
    std::vector<uint32_t> dx(chars.size());
    std::copy_n(t.advances.begin(), std::min(t.advances.size(), dx.size()), dx.begin());
    const U_RECTL box = RectL(t.x, t.y, t.x + t.Width(), static_cast<long long>(t.y) + t.height);
    Record text(emrtext_set(point32_set(t.x, t.y), static_cast<U_NUM_STR>(chars.size()), 2,
                            chars.data(), 0, box, dx.data()));
    if (!text) throw std::runtime_error("The metafile could not be written");
    b.Append(U_EMREXTTEXTOUTW_set(box, U_GM_COMPATIBLE, static_cast<U_FLOAT>(kHundredthMmPerPixel),
                                  static_cast<U_FLOAT>(kHundredthMmPerPixel),
                                  reinterpret_cast<PU_EMRTEXT>(text.get())));
}

}  // namespace

QByteArray EmfBytes(const Picture& picture) {
    EmfBuilder b;
    b.Header(picture.width, picture.height);
    for (const MetaRecord& r : picture.records)
        std::visit([&](const auto& rec) { Write(b, rec); }, r);
    return b.Finish();
}

}  // namespace draw

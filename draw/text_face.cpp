#include "draw/text_face.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

#include "draw/fonts.h"

namespace draw {

namespace {

// Text is measured at 96 pixels per inch, also while no bitmap has pixels.
QPaintDevice* MetricsDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        SetDesignDpi(img);
        return img;
    }();
    return &device;
}

// Masks of every face together stay below this; past it the other faces drop theirs.
constexpr size_t kMaskBudget = 8u << 20;
size_t maskBytes = 0;

using FaceKey = std::tuple<QString, int, double>;

std::map<FaceKey, std::unique_ptr<TextFace>>& Faces() {
    static std::map<FaceKey, std::unique_ptr<TextFace>> faces;
    return faces;
}

uint64_t useClock = 0;

const QString kDigits = QStringLiteral("0123456789");

}  // namespace

// A font as Qt found it for a name, with what it takes to move it to any size as Qt would
// make it there: TrueType fonts that ask for it are scaled to whole pixels per em, and the
// text shaper scales the font's kerning to 1/64 pixel rounding half up.
struct FontFamily {
    QRawFont font;
    QRawFont outlines;  // where the digits' outlines are read (see OutlineCopy)
    bool wholePixels = false;
    int unitsPerEm = 0;
    QList<quint32> glyphs;        // of the digits
    std::array<int, 100> kern{};  // [left * 10 + right] in font units

    double PixelsPerEm(double pixels) const {
        if (!wholePixels) return pixels;
        return double((std::lround(pixels * 64) + 32) >> 6);
    }
    int Kern64(int pair, double ppem) const {
        const long long mult = (std::llround(ppem * 64) << 16) / unitsPerEm;
        return static_cast<int>((kern[pair] * mult + 32768) >> 16);
    }
};

namespace {

// Qt's fonts do not outlive the application: the faces and families let go of theirs with
// it, and keep the rest.
std::map<QString, std::unique_ptr<FontFamily>>& Families();

void ReleaseAllFonts() {
    for (auto& [key, face] : Faces()) face->ReleaseFonts();
    for (auto& [name, family] : Families())
        if (family) family->font = family->outlines = QRawFont();
}

std::map<QString, std::unique_ptr<FontFamily>>& Families() {
    static std::map<QString, std::unique_ptr<FontFamily>> families;
    static const bool released = (qAddPostRoutine(ReleaseAllFonts), true);
    (void)released;
    return families;
}

// Qt draws a glyph from an image of it up to this many pixels per em (its
// QT_MAX_CACHED_GLYPH_SIZE), and fills its outline past it.
int GlyphImagePixels() {
    static const int pixels = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set ? set : 64;
    }();
    return pixels;
}

// Qt's engines of one font file share a FreeType face, and an outline read from it is moved
// by the sub-pixel offset of the last glyph image made from it: texts filled from outlines
// came out a little different once other texts had been drawn. A copy of the font made
// from its tables has a face of its own, from which no glyph image is ever made. The font
// itself where the copy does not load or does not advance the digits alike.
QRawFont OutlineCopy(const QRawFont& font, const QList<quint32>& digits) {
    // What TrueType and CFF outlines, their metrics and their hinting read, in tag order.
    static const char* const kTables[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm",
                                          "gasp", "glyf", "head", "hhea", "hmtx",
                                          "loca", "maxp", "name", "post", "prep"};
    QList<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : kTables)
        if (QByteArray data = font.fontTable(tag); !data.isEmpty()) tables.append({tag, data});
    QByteArray sfnt;
    const auto put = [&sfnt](auto v) {
        char bytes[sizeof v];
        qToBigEndian(v, bytes);
        sfnt.append(bytes, sizeof v);
    };
    const auto n = static_cast<quint16>(tables.size());
    quint16 selector = 0;  // the largest power of two up to n, as its exponent
    while ((2 << selector) <= n) ++selector;
    const bool glyf = std::any_of(tables.begin(), tables.end(),
                                  [](const auto& table) { return table.first == "glyf"; });
    put(quint32(glyf ? 0x00010000 : 0x4F54544F));  // TrueType, or "OTTO"
    put(n);
    put(quint16(16 << selector));
    put(selector);
    put(quint16(n * 16 - (16 << selector)));
    quint32 offset = 12 + 16 * n;  // past this header and the tables' records
    for (const auto& [tag, data] : tables) {
        sfnt += tag;
        put(quint32(0));  // the checksum, which nothing reads
        put(offset);
        put(quint32(data.size()));
        offset += (data.size() + 3) & ~3;
    }
    for (const auto& [tag, data] : tables) sfnt += data + QByteArray((4 - data.size() % 4) % 4, 0);
    const QRawFont copy(sfnt, font.pixelSize(), font.hintingPreference());
    const bool alike = copy.isValid() &&
                       copy.advancesForGlyphIndexes(digits) == font.advancesForGlyphIndexes(digits);
    return alike ? copy : font;
}

// The family of a name, or null where its digits cannot be taken from the font alone: no
// such font, digits from another one, or advances and kerning that Qt's layout of the
// font at a size of its own does not confirm.
std::unique_ptr<FontFamily> FindFamily(const QString& name) {
    constexpr double kProbePixels = 10 * kDesignDpi / 72.0;  // 10 pt, not whole pixels
    const QFont probe = FontInPixels(name, kProbePixels);
    auto f = std::make_unique<FontFamily>();
    f->font = QRawFont::fromFont(probe);
    if (!f->font.isValid() || f->font.unitsPerEm() < 1) return nullptr;
    f->glyphs = f->font.glyphIndexesForString(kDigits);
    if (f->glyphs.size() != 10 || f->glyphs.contains(0)) return nullptr;
    const QByteArray head = f->font.fontTable("head");
    f->wholePixels = head.size() >= 18 && (qFromBigEndian<quint16>(head.constData() + 16) & 8);
    f->unitsPerEm = static_cast<int>(f->font.unitsPerEm());
    QRawFont units = f->font;
    units.setPixelSize(f->unitsPerEm);
    const QList<QPointF> advances = units.advancesForGlyphIndexes(f->glyphs);
    for (int l = 0; l < 10; ++l)
        for (int r = 0; r < 10; ++r) {
            const QList<QPointF> kerned = units.advancesForGlyphIndexes(
                QList<quint32>{f->glyphs[l], f->glyphs[r]}, QRawFont::KernedAdvances);
            f->kern[l * 10 + r] = static_cast<int>(std::lround(kerned[0].x() - advances[l].x()));
        }
    QRawFont sized = f->font;
    const double ppem = f->PixelsPerEm(kProbePixels);
    sized.setPixelSize(ppem);
    const QList<QPointF> sizedAdvances = sized.advancesForGlyphIndexes(f->glyphs);
    const QFontMetricsF qt(probe, MetricsDevice());
    const auto laidOut64 = [&](const QString& t) {
        return std::lround(qt.horizontalAdvance(t) * 64);
    };
    std::array<long, 10> digit64;
    for (int d = 0; d < 10; ++d) {
        digit64[d] = laidOut64(kDigits.mid(d, 1));
        if (digit64[d] != std::lround(sizedAdvances[d].x() * 64)) return nullptr;
    }
    for (int l = 0; l < 10; ++l)
        for (int r = 0; r < 10; ++r)
            if (laidOut64(kDigits.mid(l, 1) + kDigits.mid(r, 1)) !=
                digit64[l] + digit64[r] + f->Kern64(l * 10 + r, ppem))
                return nullptr;
    f->outlines = OutlineCopy(f->font, f->glyphs);
    return f;
}

const FontFamily* FamilyOf(const QString& name) {
    auto& families = Families();
    auto it = families.find(name);
    if (it == families.end()) it = families.emplace(name, FindFamily(name)).first;
    return it->second.get();
}

}  // namespace

// A picture's texts take turns between a few sizes, a face looked up for every cell: the
// last faces found are tried first, by size before name, where the table compares names
// at every step of its search.
TextFace& TextFace::Get(const QString& name, int points, double scale) {
    struct Recent {
        int points;
        double scale;
        TextFace* face;
    };
    static std::array<Recent, 4> recent{};
    static size_t next = 0;
    for (const Recent& r : recent)
        if (r.face && r.points == points && r.scale == scale && r.face->name_ == name) {
            r.face->lastUse_ = ++useClock;
            return *r.face;
        }
    auto& faces = Faces();
    FaceKey key{name, points, scale};
    auto it = faces.find(key);
    if (it == faces.end())
        it = faces.emplace(key, std::unique_ptr<TextFace>(new TextFace(name, points, scale))).first;
    recent[next] = {points, scale, it->second.get()};
    next = (next + 1) % recent.size();
    it->second->lastUse_ = ++useClock;
    return *it->second;
}

void TextFace::Hold() const {
    static std::vector<const TextFace*> live;
    if (qt_ || sized_) return;
    if (live.size() < kLiveFaces) {
        live.push_back(this);
    } else {
        const auto oldest = std::min_element(
            live.begin(), live.end(), [](auto* a, auto* b) { return a->lastUse_ < b->lastUse_; });
        (*oldest)->ReleaseFonts();
        *oldest = this;
    }
}

void TextFace::ReleaseFonts() const {
    qt_.reset();
    sized_.reset();
}

TextFace::QtFont& TextFace::Made() const {
    lastUse_ = ++useClock;
    if (qt_) return *qt_;
    Hold();
    QFont font = FontInPixels(name_, points_ * kDesignDpi / 72.0 * scale_);
    QFontMetrics metrics(font, MetricsDevice());
    qt_.reset(new QtFont{std::move(font), std::move(metrics)});
    return *qt_;
}

const QRawFont* TextFace::Sized() const {
    if (!family_) return nullptr;
    lastUse_ = ++useClock;
    if (!sized_) {
        Hold();
        sized_ = family_->font;
        sized_->setPixelSize(pixels_);
    }
    return &*sized_;
}

TextFace::TextFace(const QString& name, int points, double scale)
    : name_(name), points_(points), scale_(scale), family_(FamilyOf(name)) {
    if (family_) {
        pixels_ = family_->PixelsPerEm(points * kDesignDpi / 72.0 * scale);
        QRawFont sized = family_->font;
        if (pixels_ >= 1) sized.setPixelSize(pixels_);
        if (pixels_ >= 1 && sized.isValid()) {
            Hold();
            sized_ = std::move(sized);
        } else {
            family_ = nullptr;
        }
    }
    if (!family_) {
        height_ = Made().metrics.height();
        ascent_ = Made().metrics.ascent();
        return;
    }
    const QRawFont& font = *Sized();
    ascent_ = qRound(font.ascent());
    height_ = ascent_ + qRound(font.descent());
    const QList<QPointF> advances = font.advancesForGlyphIndexes(family_->glyphs);
    for (int d = 0; d < 10; ++d)
        advance64_[d] = static_cast<int>(std::lround(advances[d].x() * 64));
    for (int pair = 0; pair < 100; ++pair) kern64_[pair] = family_->Kern64(pair, pixels_);
}

bool TextFace::Digits(const QString& text) {
    for (QChar c : text)
        if (c < QChar('0') || c > QChar('9')) return false;
    return !text.isEmpty();
}

// A line of digits is as wide as their advances with the kerning of each pair, rounded as
// Qt rounds a line's width.
int TextFace::Width(const QString& text) const {
    if (!family_ || !Digits(text)) return Made().metrics.horizontalAdvance(text);
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) sum += Advance64(text, i);
    return (sum + 32) >> 6;
}

const TextFace::Mask& TextFace::RenderMask(int digit, int phase) {
    if (masks_.empty()) masks_.assign(10 * kPhases, Mask{});
    Mask& m = masks_[digit * kPhases + phase];
    if (m.made) return m;
    m.made = true;
    const QRawFont& font = *Sized();
    const int pad = 2 + height_ / 4;
    const int width = static_cast<int>(std::ceil(font.maxCharWidth())) + 2 * pad + 1;
    const int height = height_ + 2 * pad;
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    SetDesignDpi(canvas);  // as the metrics, not the screen
    canvas.fill(Qt::transparent);
    {
        const QPointF pen(pad + phase / double(kPhases), pad + ascent_);
        QPainter painter(&canvas);
        if (pixels_ > GlyphImagePixels()) {
            // What Qt would draw, from an outline that stays where it is.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(DigitOutline(digit).translated(pen), Qt::white);
        } else {
            QGlyphRun glyph;
            glyph.setRawFont(font);
            glyph.setGlyphIndexes({family_->glyphs[digit]});
            glyph.setPositions({QPointF(0, 0)});
            painter.setPen(Qt::white);
            painter.drawGlyphRun(pen, glyph);
        }
    }
    // The ink's box, each row read from both ends to its first and last inked pixels.
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    const auto ink = [](QRgb p) { return qAlpha(p) != 0; };
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        const QRgb* first = std::find_if(line, line + width, ink);
        if (first == line + width) continue;
        const QRgb* end = std::find_if(std::make_reverse_iterator(line + width),
                                       std::make_reverse_iterator(first), ink)
                              .base();
        x0 = std::min(x0, static_cast<int>(first - line));
        x1 = std::max(x1, static_cast<int>(end - line));
        y0 = std::min(y0, y), y1 = y + 1;
    }
    if (x0 >= x1) return m;
    m.left = x0 - pad, m.top = y0 - pad, m.width = x1 - x0, m.height = y1 - y0;
    m.alpha.resize(size_t(m.width) * m.height);
    for (int y = 0; y < m.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y0 + y));
        for (int x = 0; x < m.width; ++x)
            m.alpha[size_t(y) * m.width + x] = static_cast<uint8_t>(qAlpha(line[x0 + x]));
    }
    maskBytes += m.alpha.size();
    return m;
}

const QPainterPath& TextFace::Outline(const QString& text) {
    // A picture has a few texts of each size; a face seldom sees more than a few dozen.
    if (outlines_.size() > 256) outlines_.clear();
    auto it = outlines_.find(text);
    if (it == outlines_.end()) {
        QPainterPath path;
        if (family_ && Digits(text)) {
            long long pen64 = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                path.addPath(DigitOutline(text[i].unicode() - '0').translated(pen64 / 64.0, 0));
                pen64 += Advance64(text, i);
            }
        } else {
            path.addText(0, 0, Made().font, text);
        }
        it = outlines_.emplace(text, std::move(path)).first;
    }
    return it->second;
}

const QPainterPath& TextFace::DigitOutline(int digit) {
    if (digitOutlines_.empty()) {
        QRawFont font = family_->outlines;
        font.setPixelSize(pixels_);
        for (quint32 glyph : family_->glyphs) digitOutlines_.push_back(font.pathForGlyph(glyph));
    }
    return digitOutlines_[digit];
}

// Where two digits' masks overlap, the text's mask holds what blending one after the
// other covers, a + b - ab.
const TextFace::Mask& TextFace::TextMask(const TextKey& key, const QString& text) {
    Mask& t = texts_[key];
    if (t.made) return t;
    t.made = true;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    ForEachDigitMask(0, 0, text, [&](int left, int top, const Mask& m) {
        x0 = std::min(x0, left), x1 = std::max(x1, left + m.width);
        y0 = std::min(y0, top), y1 = std::max(y1, top + m.height);
    });
    if (x0 >= x1) return t;
    // Whole groups of eight pixels, which blend without a pixel-by-pixel tail.
    t.left = x0, t.top = y0, t.width = (x1 - x0 + 7) & ~7, t.height = y1 - y0;
    t.alpha.assign(size_t(t.width) * t.height, 0);
    ForEachDigitMask(0, 0, text, [&](int left, int top, const Mask& m) {
        for (int y = 0; y < m.height; ++y) {
            uint8_t* to = t.alpha.data() + size_t(top - y0 + y) * t.width + (left - x0);
            const uint8_t* from = m.alpha.data() + size_t(y) * m.width;
            for (int x = 0; x < m.width; ++x) {
                const int a = to[x], b = from[x];
                to[x] = static_cast<uint8_t>(a + b - (a * b + 127) / 255);
            }
        }
    });
    maskBytes += t.alpha.size();
    return t;
}

bool TextFace::DrawDigits(const raster::Surface& s, const raster::Rect& clip, int x, int y,
                          const QString& text, uint32_t rgb) {
    if (text.isEmpty() || Large() || !family_) return false;
    TextKey key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned d = text[i].unicode() - '0';
        if (d > 9) return false;
        if (i < kKeyDigits) (i < 16 ? key.lo : key.hi) |= uint64_t(d + 1) << (4 * (i % 16));
    }
    if (maskBytes > kMaskBudget) {
        for (auto& [name, face] : Faces()) face->masks_.clear(), face->texts_.clear();
        maskBytes = 0;
    }
    const auto blend = [&](int left, int top, const Mask& m) {
        if (m.width) raster::BlendMask(s, clip, left, top, m.width, m.height, m.alpha.data(), rgb);
    };
    // A digit alone is its own mask; texts too long for a key are as rare as cells wide
    // enough to show them.
    if (text.size() == 1 || text.size() > kKeyDigits) {
        ForEachDigitMask(x, y, text, blend);
        return true;
    }
    const Mask& m = TextMask(key, text);
    blend(x + m.left, y + m.top, m);
    return true;
}

}  // namespace draw

#include "draw/emf_writer.h"

#include <uemf.h>
#include <uemf_endian.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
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

// The terminating zero is part of the vector, so its size counts it.
std::vector<uint16_t> Utf16(const QString& s) {
    std::vector<uint16_t> out(s.utf16(), s.utf16() + s.size());
    out.push_back(0);
    return out;
}

// The library allocates its records with malloc, so they go back through free and not delete.
struct FreeRecord {
    void operator()(void* p) const { std::free(p); }
};
using Record = std::unique_ptr<char, FreeRecord>;

// The objects made so far by what they were made for. A picture's shapes take turns among
// a few brushes and pens, which are found among the last ones used before the whole table.
class Handles {
  public:
    // 0 when none was made for the key.
    uint32_t Find(uint64_t key) {
        for (const Entry& e : recent_)
            if (e.ih && e.key == key) return e.ih;
        const auto it = all_.find(key);
        if (it == all_.end()) return 0;
        Remember(key, it->second);
        return it->second;
    }
    void Add(uint64_t key, uint32_t ih) {
        all_.emplace(key, ih);
        Remember(key, ih);
    }

  private:
    struct Entry {
        uint64_t key = 0;
        uint32_t ih = 0;
    };
    void Remember(uint64_t key, uint32_t ih) {
        recent_[next_] = {key, ih};
        next_ = (next_ + 1) % recent_.size();
    }
    std::array<Entry, 8> recent_{};
    size_t next_ = 0;
    std::unordered_map<uint64_t, uint32_t> all_;
};

// The metafile under construction with the GDI objects it has made. Each distinct brush,
// pen and font is made once and selected only when it changes.
class EmfBuilder {
  public:
    // `expected` bytes are room for the whole metafile, most likely.
    explicit EmfBuilder(size_t expected) {
        // Reserved first, so that the room is what was asked for and no more.
        const auto room = static_cast<qsizetype>(std::clamp(expected, kMinRoom, kMaxRoom));
        bytes_.reserve(room);
        bytes_.resize(room);
        base_ = bytes_.data();
        if (emf_htable_create(64, 64, &eht_) != 0)
            throw std::runtime_error("The metafile could not be started");
    }
    ~EmfBuilder() {
        if (eht_) emf_htable_free(&eht_);
    }
    EmfBuilder(const EmfBuilder&) = delete;
    EmfBuilder& operator=(const EmfBuilder&) = delete;

    // A record the library made.
    void Append(char* raw) {
        Record rec(raw);
        if (!rec) throw std::runtime_error("The metafile could not be written");
        Put(rec.get());
    }
    // A record of fixed size, made here.
    template <class Emr>
    void AppendRecord(const Emr& rec) {
        Put(&rec);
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
        const uint64_t key = uint64_t(clear) << 32 | colour;
        if (brush_ && key == brushKey_) return;  // neighbours mostly share their brush
        brushKey_ = key;
        uint32_t ih = brushes_.Find(key);
        if (!ih) {
            const U_LOGBRUSH lb = logbrush_set(clear ? U_BS_NULL : U_BS_SOLID, ColorRef(colour), 0);
            Append(createbrushindirect_set(&ih, eht_, lb));
            brushes_.Add(key, ih);
        }
        Select(ih, brush_);
    }

    // No stroke: a null pen.
    void SelectPen(const std::optional<Stroke>& stroke) {
        const bool clear = !stroke;
        const Stroke pen = clear ? Stroke{kBlack, 0} : Stroke{Plain(stroke->colour), stroke->width};
        const uint64_t key =
            uint64_t(clear) << 56 | uint64_t(uint32_t(pen.width)) << 24 | Plain(pen.colour);
        if (pen_ && key == penKey_) return;
        penKey_ = key;
        uint32_t ih = pens_.Find(key);
        if (!ih) {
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
            pens_.Add(key, ih);
        }
        Select(ih, pen_);
    }

    void SelectFont(const QString& name, int pixelSize) {
        if (font_ && pixelSize == fontSize_ && name == fontName_) return;
        fontName_ = name, fontSize_ = pixelSize;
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
        U_EMRSETTEXTCOLOR rec{};
        rec.emr.iType = U_EMR_SETTEXTCOLOR;
        rec.emr.nSize = sizeof(rec);
        rec.crColor = ColorRef(c);
        AppendRecord(rec);
        textColor_ = c;
    }

    // Room for a record of `size` bytes at the end, zeroed, to be made in place.
    char* Extend(size_t size) {
        char* at = Room(size);
        std::memset(at, 0, size);
        used_ += size;
        ++records_;
        return at;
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

    // The header learns the size, the record count and the handles used, as the library's
    // own finish sets them.
    QByteArray Finish() {
        // The end record is made from what the library would have tracked so far.
        EMFTRACK track{};
        track.used = used_;
        track.records = records_;
        Append(U_EMREOF_set(0, nullptr, &track));
        bytes_.resize(static_cast<qsizetype>(used_));
        auto* header = reinterpret_cast<U_EMRHEADER*>(bytes_.data());
        header->nBytes = static_cast<uint32_t>(used_);
        header->nRecords = records_;
        header->nHandles = static_cast<uint16_t>(eht_->peak + 1);
        header->nPalEntries = 0;
#if U_BYTE_SWAP
        U_emf_endian(bytes_.data(), size_t(bytes_.size()), 1);
#endif
        bytes_.squeeze();  // the clipboard keeps them
        return std::move(bytes_);
    }

  private:
    static constexpr size_t kMinRoom = 1 << 12, kMaxRoom = 1 << 28;

    // Records go straight into the bytes, which grow by doubling.
    void Put(const void* rec) {
        const uint32_t size = static_cast<const U_EMR*>(rec)->nSize;
        std::memcpy(Room(size), rec, size);
        used_ += size;
        ++records_;
    }
    // Where the next n bytes go, written through a pointer of their own.
    char* Room(size_t n) {
        if (size_t(bytes_.size()) - used_ < n) {
            bytes_.resize(static_cast<qsizetype>(std::max(2 * used_, used_ + n)));
            base_ = bytes_.data();
        }
        return base_ + used_;
    }

    // Only objects made here are selected, so the handle needs no check.
    void Select(uint32_t ih, uint32_t& current) {
        if (current == ih) return;
        U_EMRSELECTOBJECT rec{};
        rec.emr.iType = U_EMR_SELECTOBJECT;
        rec.emr.nSize = sizeof(rec);
        rec.ihObject = ih;
        AppendRecord(rec);
        current = ih;
    }

    QByteArray bytes_;  // written up to used_
    char* base_ = nullptr;
    size_t used_ = 0;
    uint32_t records_ = 0;
    EMFHANDLES* eht_ = nullptr;
    // Keyed by clear, width and colour in one word: looked up for every shape.
    Handles brushes_, pens_;
    std::map<std::tuple<QString, int>, uint32_t> fonts_;
    uint32_t brush_ = 0, pen_ = 0, font_ = 0;
    // What the selected objects were made for.
    uint64_t brushKey_ = 0, penKey_ = 0;
    QString fontName_;
    int fontSize_ = 0;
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
    // The commonest record, made in place.
    U_EMRELLIPSE rec{};
    rec.emr.iType = U_EMR_ELLIPSE;
    rec.emr.nSize = sizeof(rec);
    rec.rclBox = RectL(e.box.left, e.box.top, e.box.right, e.box.bottom);
    b.AppendRecord(rec);
}

void Write(EmfBuilder& b, const TextRecord& t) {
    if (t.text.isEmpty()) return;  // draws nothing, and the library takes no empty text
    b.SelectFont(t.fontName, t.pixelSize);
    b.TextColor(t.colour);
    b.Background(t.opaque, t.background);
    // The record made in place, as the library lays it out: the fixed part, the clipping
    // box, the offset of the steps, the characters padded to four bytes, one step each.
    const size_t n = size_t(t.text.size());
    const size_t chars = 2 * n, padded = (chars + 3) / 4 * 4;
    const size_t atString = sizeof(U_EMREXTTEXTOUTW) + sizeof(U_RECTL) + sizeof(U_OFFDX);
    const size_t atDx = atString + padded, size = atDx + 4 * n;
    const U_RECTL box = RectL(t.x, t.y, t.x + t.Width(), static_cast<long long>(t.y) + t.height);
    char* rec = b.Extend(size);
    U_EMREXTTEXTOUTW head{};
    head.emr.iType = U_EMR_EXTTEXTOUTW;
    head.emr.nSize = static_cast<uint32_t>(size);
    head.rclBounds = box;
    head.iGraphicsMode = U_GM_COMPATIBLE;
    head.exScale = head.eyScale = static_cast<U_FLOAT>(kHundredthMmPerPixel);
    head.emrtext.ptlReference = point32_set(t.x, t.y);
    head.emrtext.nChars = static_cast<U_NUM_STR>(n);
    head.emrtext.offString = static_cast<U_OFFSTR>(atString);
    head.emrtext.fOptions = 0;
    const auto offDx = static_cast<U_OFFDX>(atDx);
    std::memcpy(rec, &head, sizeof(head));
    std::memcpy(rec + sizeof(head), &box, sizeof(box));
    std::memcpy(rec + sizeof(head) + sizeof(box), &offDx, sizeof(offDx));
    std::memcpy(rec + atString, t.text.utf16(), chars);
    // One step per character, whatever the record holds.
    for (size_t i = 0; i < n && i < t.advances.size(); ++i) {
        const auto step = static_cast<uint32_t>(t.advances[i]);
        std::memcpy(rec + atDx + 4 * i, &step, sizeof(step));
    }
}

// About what the metafile of a picture takes: a shape with the selections before it
// about 50 bytes, a text with its font and colours about 100 and six a character.
size_t ExpectedSize(const Picture& picture) {
    constexpr size_t kStart = 4096, kShape = 48, kText = 112, kPerChar = 6;
    size_t bytes = kStart;
    for (const MetaRecord& r : picture.records) {
        const auto* t = std::get_if<TextRecord>(&r);
        bytes += t ? kText + kPerChar * size_t(t->text.size()) : kShape;
    }
    return bytes;
}

}  // namespace

QByteArray EmfBytes(const Picture& picture) {
    EmfBuilder b(ExpectedSize(picture));
    b.Header(picture.width, picture.height);
    for (const MetaRecord& r : picture.records)
        std::visit([&](const auto& rec) { Write(b, rec); }, r);
    return b.Finish();
}

}  // namespace draw

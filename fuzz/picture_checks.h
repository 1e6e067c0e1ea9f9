#pragma once
// What a reader of the written pictures relies on, read back from the bytes alone: an
// SVG that is well-formed XML, and an Enhanced Metafile whose records add up (each
// record's size a multiple of 4 and at least 8, the sizes summing to the header's byte
// count, the header's record count, the end record last, objects selected only once
// made, and texts within their records). Each check gives what it counted, or an error.
#include <QByteArray>
#include <QXmlStreamReader>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// What a picture is made of, as read back.
struct Counted {
    std::string error;  // empty when the bytes are well formed
    size_t rects = 0, ellipses = 0, texts = 0;
    std::vector<uint32_t> textUnits;            // the characters of each text (EMF)
    std::vector<std::array<int32_t, 4>> boxes;  // of each rectangle and ellipse (EMF)
};

inline Counted CheckSvg(const QByteArray& svg) {
    Counted c;
    QXmlStreamReader xml(svg);
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (!root && xml.name() != QLatin1String("svg")) c.error = "the root is not svg";
        root = true;
        c.rects += xml.name() == QLatin1String("rect");
        c.ellipses += xml.name() == QLatin1String("ellipse");
        c.texts += xml.name() == QLatin1String("text");
    }
    if (xml.hasError()) c.error = "XML: " + xml.errorString().toStdString();
    return c;
}

namespace emf {
// Record types and offsets of the format.
constexpr uint32_t kHeader = 1, kEof = 14, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39,
                   kEllipse = 42, kRectangle = 43, kCreateFont = 82, kExtTextOutW = 84,
                   kExtCreatePen = 95;
constexpr uint32_t kStockObject = 0x80000000u;
constexpr uint32_t kSignature = 0x464D4520u;  // " EMF"
constexpr size_t kSignatureAt = 40, kBytesAt = 48, kRecordsAt = 52, kHandlesAt = 56;
constexpr size_t kObjectAt = 8;                    // of the object a create or select record names
constexpr size_t kBoxAt = 8, kBoxRecordSize = 24;  // a rectangle's or an ellipse's
// Within an ExtTextOutW record whose text has a rectangle.
constexpr size_t kCharsAt = 44, kStringAt = 48, kDxAt = 72, kTextRecordSize = 76;
}  // namespace emf

// The little-endian word at `at`; 0 beyond the end.
inline uint32_t U32(std::string_view b, size_t at) {
    uint32_t v = 0;
    if (at <= b.size() && b.size() - at >= sizeof v) std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

inline Counted CheckEmf(const QByteArray& metafile) {
    using namespace emf;
    Counted c;
    const std::string bytes = metafile.toStdString();
    const size_t total = bytes.size();
    if (total < kHandlesAt + 2) return c.error = "shorter than a header", c;
    if (U32(bytes, 0) != kHeader) return c.error = "no header first", c;
    if (U32(bytes, kSignatureAt) != kSignature) return c.error = "no signature", c;
    if (U32(bytes, kBytesAt) != total) return c.error = "the header's byte count is wrong", c;
    uint16_t handles;
    std::memcpy(&handles, bytes.data() + kHandlesAt, sizeof handles);
    std::vector<bool> made(handles, false);
    size_t at = 0, records = 0;
    uint32_t last = 0;
    while (at < total) {
        if (total - at < 8) return c.error = "a record shorter than 8 bytes at the end", c;
        const uint32_t type = U32(bytes, at), size = U32(bytes, at + 4);
        if (size < 8 || size % 4) return c.error = "a record size of " + std::to_string(size), c;
        if (size > total - at) return c.error = "a record beyond the end", c;
        if (type == kCreatePen || type == kCreateBrush || type == kCreateFont ||
            type == kExtCreatePen) {
            if (size < kObjectAt + 4) return c.error = "a create record too short", c;
            const uint32_t object = U32(bytes, at + kObjectAt);
            if (object == 0 || object >= handles)
                return c.error = "an object beyond the handles", c;
            made[object] = true;
        } else if (type == kSelectObject) {
            if (size < kObjectAt + 4) return c.error = "a select record too short", c;
            const uint32_t object = U32(bytes, at + kObjectAt);
            if (!(object & kStockObject) && (object >= handles || !made[object]))
                return c.error = "an object selected before it was made", c;
        } else if (type == kExtTextOutW) {
            if (size < kTextRecordSize) return c.error = "a text record too short", c;
            const uint64_t chars = U32(bytes, at + kCharsAt);
            const uint64_t string = U32(bytes, at + kStringAt), dx = U32(bytes, at + kDxAt);
            if (string + 2 * chars > size || dx + 4 * chars > size)
                return c.error = "a text beyond its record", c;
            c.textUnits.push_back(uint32_t(chars));
            ++c.texts;
        }
        if (type == kEllipse || type == kRectangle) {
            if (size < kBoxRecordSize) return c.error = "a shape record too short", c;
            std::array<int32_t, 4> box;
            std::memcpy(box.data(), bytes.data() + at + kBoxAt, sizeof box);
            c.boxes.push_back(box);
        }
        c.ellipses += type == kEllipse;
        c.rects += type == kRectangle;
        last = type;
        at += size;
        ++records;
    }
    if (records != U32(bytes, kRecordsAt)) return c.error = "the header's record count is wrong", c;
    if (last != kEof) return c.error = "the last record is not the end", c;
    return c;
}

}  // namespace fuzz

// The metafile writer with records the program itself never makes: the bytes must still
// add up as a reader walks them (the fuzzer's check of the records), with one record per
// drawing call and coordinates held at the edge of 32 bits rather than wrapped.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "draw/emf_writer.h"
#include "fuzz/picture_checks.h"

namespace {

using namespace draw;

TextRecord Text(const QString& text, std::vector<int> advances, bool opaque = true,
                const QString& font = "arial") {
    TextRecord t;
    t.x = 5, t.y = 6, t.text = text, t.fontName = font, t.pixelSize = 16;
    t.ascent = 12, t.height = 18, t.opaque = opaque;
    t.advances = std::move(advances);
    return t;
}

struct EmfCase {
    const char* name;
    Picture picture;
    size_t rects, ellipses;
    std::vector<uint32_t> textUnits;
    std::vector<std::array<int32_t, 4>> boxes;
};

TEST(EmfWriterTest, AnyRecordsAddUp) {
    constexpr int kMax = INT_MAX, kMin = INT_MIN;
    const QString odd = QString::fromUtf16(u"\x01\xFFFF\xD800 \xDC00\xD83D\xDE00");
    const EmfCase cases[] = {
        {"NothingDrawn", Picture{0, 0, {}}, 0, 0, {}, {}},
        // Found by the fuzzer: an empty text made the library refuse the metafile.
        {"EmptyTexts", Picture{10, 10, {Text("", {}), Text("", {3, 4}, false)}}, 0, 0, {}, {}},
        {"AdvancesNotOnePerUnit",
         Picture{10, 10, {Text("123", {7}), Text("1", {1, 2, 3, 4})}},
         0,
         0,
         {3, 1},
         {}},
        {"AnyUnits",
         Picture{10, 10, {Text(odd, std::vector<int>(size_t(odd.size()), 9))}},
         0,
         0,
         {uint32_t(odd.size())},
         {}},
        // Face names longer than the record holds, of any units, or none.
        {"AnyFontNames",
         Picture{10,
                 10,
                 {Text("1", {5}, true, QString(200, QChar(0xD800))), Text("2", {5}, false, odd),
                  Text("3", {5}, true, QString())}},
         0,
         0,
         {1, 1, 1},
         {}},
        // A rectangle's far edges are one further out, and stop at the largest coordinate.
        {"FarCoordinates",
         Picture{
             kMax,
             kMax,
             {FillRectRecord{{kMin, kMin, kMax, kMax}, 0xFF123456},
              EllipseRecord{{kMax, kMin, kMin, kMax}, {}, Stroke{kBlack, kMax}},
              EllipseRecord{{0, 0, 1, 1}, kWhite, Stroke{kBlack, kMin}}, Text("77", {kMax, kMax})}},
         1,
         2,
         {2},
         {{kMin, kMin, kMax, kMax}, {kMax, kMin, kMin, kMax}, {0, 0, 1, 1}}},
    };
    for (const EmfCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        ASSERT_NO_THROW(bytes = EmfBytes(c.picture));
        const fuzz::Counted read = fuzz::CheckEmf(bytes);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.rects, c.rects);
        EXPECT_EQ(read.ellipses, c.ellipses);
        EXPECT_EQ(read.textUnits, c.textUnits);
        EXPECT_EQ(read.boxes, c.boxes);
    }
    // The frame, in hundredths of a millimetre, holds at the edge too.
    const std::string far = EmfBytes(Picture{kMax, kMax, {}}).toStdString();
    constexpr int kFrameRight = 32, kFrameBottom = 36;
    EXPECT_EQ(fuzz::U32(far, kFrameRight), uint32_t(kMax));
    EXPECT_EQ(fuzz::U32(far, kFrameBottom), uint32_t(kMax));
}

}  // namespace

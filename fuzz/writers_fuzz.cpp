// The picture writers with random pictures: the copy of random tables (1 .. 512 rows,
// moduli, colours, text modes, outlines, a pinch's stale row count) drawn by the vector
// renderer, and random drawing records with arbitrary texts, font names and numbers
// straight into the writers. Every SVG must be well-formed XML and every metafile's records
// must add up, each with one element or record per drawing call.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "draw/emf_writer.h"
#include "draw/svg_writer.h"
#include "fuzz/picture_checks.h"
#include "model/drawing_area.h"
#include "model/triangle.h"
#include "platform/metafile.h"
#include "render/vector_renderer.h"

namespace {

constexpr int kMaxSide = 4000;      // of the window's picture
constexpr int kFewLines = 40;       // the rows of most pictures
constexpr size_t kMaxRecords = 64;  // drawing calls of a random picture
constexpr size_t kMaxUnits = 96;    // UTF-16 units of a random text or font name

[[noreturn]] void Fail(const char* format, const std::string& what) {
    std::fprintf(stderr, format, what.c_str());
    std::abort();
}

// Both pictures of the records, each checked as it is written.
void WriteAndCheck(const draw::Picture& picture) {
    size_t fills = 0, ellipses = 0, texts = 0, opaque = 0;
    std::vector<uint32_t> units;
    for (const draw::MetaRecord& r : picture.records) {
        fills += std::holds_alternative<draw::FillRectRecord>(r);
        ellipses += std::holds_alternative<draw::EllipseRecord>(r);
        if (const auto* t = std::get_if<draw::TextRecord>(&r); t && !t->text.isEmpty()) {
            ++texts;
            opaque += t->opaque;
            units.push_back(uint32_t(t->text.size()));
        }
    }
    const fuzz::Counted svg = fuzz::CheckSvg(draw::SvgBytes(picture));
    if (!svg.error.empty()) Fail("SVG: %s\n", svg.error);
    if (svg.rects != fills + opaque || svg.ellipses != ellipses || svg.texts != texts)
        Fail("SVG: %s\n", "the elements are not the drawing calls");
    const fuzz::Counted emf = fuzz::CheckEmf(draw::EmfBytes(picture));
    if (!emf.error.empty()) Fail("EMF: %s\n", emf.error);
    if (emf.rects != fills || emf.ellipses != ellipses || emf.textUnits != units)
        Fail("EMF: %s\n", "the records are not the drawing calls");
}

// ---- The program's own pictures ----

lodra::LodraState& State() {
    static std::unique_ptr<lodra::LodraState> s = std::make_unique<lodra::LodraState>();
    return *s;
}

uint32_t AnyColour(FuzzedDataProvider& in) {
    // Mostly plain colours, some of the system palette, some with other high bytes.
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return 0xFF000000u | in.ConsumeIntegralInRange<uint32_t>(0, 0x1F);
        case 1:
            return in.ConsumeIntegral<uint32_t>();
        default:
            return in.ConsumeIntegralInRange<uint32_t>(0, 0x00FFFFFF);
    }
}

void ProgramPicture(FuzzedDataProvider& in) {
    lodra::LodraState& s = State();
    // Every input starts from the zero-filled tables of a new window.
    s.~LodraState();
    new (&s) lodra::LodraState();
    const lodra::DrawingArea area = lodra::DrawingAreaOf(in.ConsumeIntegralInRange(0, kMaxSide),
                                                         in.ConsumeIntegralInRange(0, kMaxSide));
    s.cx = area.cx;
    s.wx = area.wx;
    s.wy = area.wy;
    // Large tables now and then: a picture of 512 rows takes a good part of a second.
    s.LineNo = in.ConsumeIntegralInRange(
        1, in.ConsumeIntegralInRange(0, 7) ? kFewLines : lodra::kMaxLines);
    s.ModeNo = in.ConsumeIntegralInRange(2, 10);
    s.bdrStyle = in.ConsumeBool();
    s.ShowvalMode = in.ConsumeIntegralInRange(0, 2);
    for (uint32_t& c : s.ModeColor) c = AnyColour(in);
    s.BuildTriangle();
    s.Blineno = s.LineNo;
    // A pinch changes the row count before the tables follow.
    if (in.ConsumeBool()) s.LineNo = in.ConsumeIntegralInRange(1, lodra::kMaxLines);

    vcl::TMetafile metafile;
    metafile.SetWidth(4 * s.wx);
    metafile.SetHeight(4 * s.wy);
    {
        vcl::TMetafileCanvas canvas(&metafile, nullptr);
        lodra::RenderVector(s, canvas);
    }
    WriteAndCheck(metafile.Picture());
}

// ---- Any records ----

int AnyInt(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(-100, 10000);
}

draw::Box AnyBox(FuzzedDataProvider& in) {
    return {AnyInt(in), AnyInt(in), AnyInt(in), AnyInt(in)};
}

// Any UTF-16 units: surrogates alone or paired, controls, noncharacters.
QString AnyText(FuzzedDataProvider& in) {
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, kMaxUnits);
    QString s;
    for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        const bool ascii = in.ConsumeBool();
        s += QChar(ascii ? in.ConsumeIntegralInRange<char16_t>(0, 0x7F)
                         : in.ConsumeIntegral<char16_t>());
    }
    return s;
}

draw::TextRecord AnyTextRecord(FuzzedDataProvider& in) {
    draw::TextRecord t;
    t.x = AnyInt(in);
    t.y = AnyInt(in);
    t.text = AnyText(in);
    t.fontName = in.ConsumeBool() ? QStringLiteral("arial") : AnyText(in);
    t.pixelSize = AnyInt(in);
    t.colour = in.ConsumeIntegral<uint32_t>();
    t.opaque = in.ConsumeBool();
    t.background = in.ConsumeIntegral<uint32_t>();
    t.ascent = AnyInt(in);
    t.height = AnyInt(in);
    // One advance per unit as recorded, or any number of them.
    const size_t n =
        in.ConsumeBool() ? size_t(t.text.size()) : in.ConsumeIntegralInRange<size_t>(0, kMaxUnits);
    for (size_t i = 0; i < n; ++i) t.advances.push_back(AnyInt(in));
    return t;
}

void AnyPicture(FuzzedDataProvider& in) {
    draw::Picture picture;
    picture.width = AnyInt(in);
    picture.height = AnyInt(in);
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, kMaxRecords);
    for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                picture.records.push_back(
                    draw::FillRectRecord{AnyBox(in), in.ConsumeIntegral<uint32_t>()});
                break;
            case 1: {
                draw::EllipseRecord e{AnyBox(in), {}, {}};
                if (in.ConsumeBool()) e.fill = in.ConsumeIntegral<uint32_t>();
                if (in.ConsumeBool())
                    e.stroke = draw::Stroke{in.ConsumeIntegral<uint32_t>(), AnyInt(in)};
                picture.records.push_back(e);
                break;
            }
            default:
                picture.records.push_back(AnyTextRecord(in));
        }
    }
    WriteAndCheck(picture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The canvas measures text with the application's fonts and its palette's colours.
    // The fuzzer's own options are none of Qt's business.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        ProgramPicture(in);
    else
        AnyPicture(in);
    return 0;
}

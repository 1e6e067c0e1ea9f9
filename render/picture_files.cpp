/*
 * Encodes a picture in memory as one file format and, as a separate step, puts finished bytes on
 * disk. The encoders answer with empty bytes where they can make no file, so these need checking
 * before WriteWhole, which takes an empty array as valid content and would replace the target with
 * an empty file. One table, kFormats, serves the lookups from extension to format and back.
 */
#include "render/picture_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <array>

#include "draw/emf_writer.h"
#include "draw/fonts.h"
#include "draw/svg_writer.h"

namespace lodra {

namespace {

struct Named {
    PictureFormat format;
    const char* suffix;
};
constexpr std::array<Named, 4> kFormats = {{{PictureFormat::kPng, "png"},
                                            {PictureFormat::kSvg, "svg"},
                                            {PictureFormat::kPdf, "pdf"},
                                            {PictureFormat::kEmf, "emf"}}};

// The picture's SVG drawn by Qt onto a PDF page of the picture's size, so that circles and
// texts stay vectors.
QByteArray PdfBytes(const draw::Picture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(draw::kDesignDpi);
    // Points are 72 to the inch: at 96 pixels per inch a picture 960 wide gets a page 720 points
    // wide, which at the resolution set above is 960 painter units again.
    pdf.setPageSize(QPageSize(QSizeF(picture.width, picture.height) * 72.0 / draw::kDesignDpi,
                              QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Lodra"));
    QSvgRenderer svg(draw::SvgBytes(picture));
    QPainter painter(&pdf);
    svg.render(&painter, QRectF(0, 0, picture.width, picture.height));
    // Ending the painter writes the rest of the document to the buffer; the bytes are no complete
    // PDF before it.
    painter.end();
    return bytes;
}

}  // namespace

std::optional<PictureFormat> FormatOfName(const QString& fileName) {
    // Only the part after the last dot counts: "a.b.PNG" gives "png".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const Named& n : kFormats)
        if (suffix == QLatin1String(n.suffix)) return n.format;
    return std::nullopt;
}

QString SuffixOf(PictureFormat format) {
    for (const Named& n : kFormats)
        if (n.format == format) return QLatin1String(n.suffix);
    return {};
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

QByteArray VectorFileBytes(const draw::Picture& picture, PictureFormat format) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    switch (format) {
        case PictureFormat::kSvg:
            return draw::SvgBytes(picture);
        case PictureFormat::kEmf:
            return draw::EmfBytes(picture);
        case PictureFormat::kPdf:
            return PdfBytes(picture);
        case PictureFormat::kPng:
            break;
    }
    return {};
}

QString WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // The error is copied before cancelling, so that it tells of the write.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace lodra

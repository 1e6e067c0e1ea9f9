#pragma once
// The picture as a file: the device picture as PNG, and the vector picture (as the Shift
// copy draws it) as SVG, PDF or Enhanced Metafile, written whole or not at all.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "draw/records.h"

namespace lodra {

enum class PictureFormat { kPng, kSvg, kPdf, kEmf };

// The format a file name's extension names (any case); none for another extension.
std::optional<PictureFormat> FormatOfName(const QString& fileName);
// The extension of a format's files, without the dot.
QString SuffixOf(PictureFormat format);

// A file of the device picture.
QByteArray PngBytes(const QImage& image);
// A file of the recorded picture in a vector format (not kPng): the PDF is one page of the
// picture's size at 96 pixels per inch. Empty where the picture has no area.
QByteArray VectorFileBytes(const draw::Picture& picture, PictureFormat format);

// Writes `bytes` to a temporary file beside `path` and renames it onto `path`, so that an
// existing file is replaced whole or not at all and nothing partial is left. Returns what
// went wrong, in the system's words, or an empty text.
QString WriteWhole(const QString& path, const QByteArray& bytes);

}  // namespace lodra

#include "platform/clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "draw/emf_writer.h"
#include "draw/svg_writer.h"

namespace vcl {

void TClipboard::Assign(const TBitmap& bitmap) {
    auto data = std::make_unique<QMimeData>();
    data->setImageData(bitmap.Image());
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TClipboard::Assign(const draw::TMetafile& metafile) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kEmfMime, draw::EmfBytes(metafile));
    data->setData(kSvgMime, draw::SvgBytes(metafile));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vcl

/*
 * Packs a bitmap or a recorded picture into one QMimeData and hands it to Qt's clipboard; the
 * shared TClipboard keeps no state of its own.
 */
#include "platform/clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "draw/emf_writer.h"
#include "draw/svg_writer.h"

namespace vcl {

void TClipboard::Assign(const TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    auto data = std::make_unique<QMimeData>();
    data->setImageData(bitmap.Image());
    // The clipboard takes ownership here, hence release(); until then the unique_ptr frees the
    // data if filling it throws.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TClipboard::Assign(const TMetafile& metafile) {
    if (metafile.Width() == 0 || metafile.Height() == 0) return;
    auto data = std::make_unique<QMimeData>();
    const QByteArray emf = draw::EmfBytes(metafile.Picture());
    data->setData(kEmfMime, emf);
    data->setData(kOfficeEmfMime, emf);
    data->setData(kSvgMime, draw::SvgBytes(metafile.Picture()));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vcl

#include "ui/picture_actions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QSvgRenderer>
#include <algorithm>

#include "app/lodraform.h"
#include "draw/svg_writer.h"
#include "platform/metafile.h"
#include "platform/system_calls.h"

namespace lodra {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PictureActions)
};

struct Filter {
    PictureFormat format;
    const char* text;
};
// The dialog's filters, in the order it offers them.
constexpr Filter kFilters[] = {{PictureFormat::kPng, "PNG (*.png)"},
                               {PictureFormat::kSvg, "SVG (*.svg)"},
                               {PictureFormat::kPdf, "PDF (*.pdf)"},
                               {PictureFormat::kEmf, "EMF (*.emf)"}};

const QKeySequence kCopy(Qt::CTRL | Qt::Key_C), kCopyVectors(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
    kSave(Qt::CTRL | Qt::Key_S), kPrint(Qt::CTRL | Qt::Key_P);

void ShowError(const QString& text) {
    vcl::ShowMessageBox(text, vcl::Application()->Title(), vcl::TMsgIcon::Error);
}

}  // namespace

PictureActions::PictureActions(Tform1* form) : form_(form) {
    QWidget* window = form->Widget();
    const auto bind = [&](const QKeySequence& keys, auto act) {
        auto* shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    bind(kCopy, [this] { form_->CopyPicture(false); });
    bind(kCopyVectors, [this] { form_->CopyPicture(true); });
    bind(kSave, [this] { SaveAs(); });
    bind(kPrint, [this] { Print(); });
}

void PictureActions::AddTo(QMenu* menu) {
    QAction* before = menu->actions().value(0);
    const auto add = [&](const char* text, const QKeySequence& keys, auto act) {
        auto* action = new QAction(Texts::tr(text), menu);
        // Shown beside the entry; the window's shortcuts take the keys.
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, act);
        menu->insertAction(before, action);
    };
    add(QT_TRANSLATE_NOOP("PictureActions", "コピー"), kCopy,
        [this] { form_->CopyPicture(false); });  // Copy
    // Copy as vectors
    add(QT_TRANSLATE_NOOP("PictureActions", "ベクター画像としてコピー"), kCopyVectors,
        [this] { form_->CopyPicture(true); });
    add(QT_TRANSLATE_NOOP("PictureActions", "画像を保存..."), kSave,
        [this] { SaveAs(); });  // Save picture as...
    add(QT_TRANSLATE_NOOP("PictureActions", "印刷..."), kPrint, [this] { Print(); });  // Print...
    if (before) menu->insertSeparator(before);
}

void PictureActions::SaveAs() {
    QStringList filters;
    for (const Filter& f : kFilters) filters << QString::fromLatin1(f.text);
    QString chosen;
    // "画像を保存": Save the picture.
    const QString path =
        QFileDialog::getSaveFileName(form_->Widget(), Texts::tr("画像を保存"), QString(),
                                     filters.join(QStringLiteral(";;")), &chosen);
    if (!path.isEmpty()) SaveTo(path, chosen);
}

void PictureActions::SaveTo(const QString& path, const QString& filter) {
    std::optional<PictureFormat> format = FormatOfName(path);
    QString target = path;
    if (!format) {
        for (const Filter& f : kFilters)
            if (filter == QLatin1String(f.text)) format = f.format;
        if (!format) format = PictureFormat::kPng;
        target += QLatin1Char('.') + SuffixOf(*format);
    }
    if (const QString error = Save(target, format); !error.isEmpty()) ShowError(error);
}

QString PictureActions::Save(const QString& path, std::optional<PictureFormat> format) {
    if (!format) format = FormatOfName(path);
    // "'%1' は画像の形式ではありません": '%1' names no picture format.
    if (!format) return Texts::tr("'%1' は画像の形式ではありません").arg(path);
    QByteArray bytes;
    if (*format == PictureFormat::kPng) {
        bytes = PngBytes(form_->PImage->Picture()->Image());
    } else {
        vcl::TMetafile metafile;
        form_->ExportMetafile(&metafile);
        bytes = VectorFileBytes(metafile.Picture(), *format);
    }
    // "保存する画像がありません": There is no picture to save.
    if (bytes.isEmpty()) return Texts::tr("保存する画像がありません");
    if (const QString error = WriteWhole(path, bytes); !error.isEmpty())
        // "'%1' を保存できません: %2": '%1' cannot be saved: %2.
        return Texts::tr("'%1' を保存できません: %2").arg(path, error);
    return {};
}

void PictureActions::Print() {
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed the dialog offers a PDF file; it is named here.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("lodra.pdf")));
    QPrintDialog dialog(&printer, form_->Widget());
    if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

void PictureActions::PrintOn(QPrinter& printer) {
    vcl::TMetafile metafile;
    form_->ExportMetafile(&metafile);
    const draw::Picture& picture = metafile.Picture();
    if (picture.width <= 0 || picture.height <= 0) {
        ShowError(Texts::tr("保存する画像がありません"));
        return;
    }
    QSvgRenderer svg(draw::SvgBytes(picture));
    QPainter painter;
    // "印刷できません": Cannot print.
    if (!painter.begin(&printer)) return ShowError(Texts::tr("印刷できません"));
    const QRectF page = painter.viewport();
    const double scale = std::min(page.width() / picture.width, page.height() / picture.height);
    const QSizeF size(picture.width * scale, picture.height * scale);
    svg.render(&painter, QRectF(page.center() - QPointF(size.width(), size.height()) / 2, size));
    painter.end();
}

}  // namespace lodra

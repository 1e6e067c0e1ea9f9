/*
 * Keeps exceptions from handlers out of the event loop by turning them into an error box that is
 * queued, not shown on the spot.
 */
#include "platform/dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/forms.h"
#include "platform/system_calls.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

void ReportException(const Exception& e) {
    QString text = e.Message();
    if (!text.isEmpty() && !text.endsWith(u'.')) text += u'.';
    const QString caption = Application()->Title();
    // Text and caption are captured by value, because the exception is gone when the queued call
    // runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text, caption] { ShowMessageBox(text, caption, TMsgIcon::Error); }, Qt::QueuedConnection);
}

}  // namespace

namespace detail {

void Guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        ReportException(e);
    } catch (const std::exception& e) {
        // Wrapped so that standard exceptions take the same path.
        ReportException(Exception(QString::fromUtf8(e.what())));
    }
}

}  // namespace detail

}  // namespace vcl

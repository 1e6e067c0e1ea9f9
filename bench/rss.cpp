// Peak resident memory of a shown window, read from the kernel after it has painted:
// `rss empty` an empty Qt Widgets window, `rss lodra` the main window on a 1920 x 1080
// monitor set to 512 rows the way a user sets them; `rss copy` that window's resident
// memory before and after a Shift copy, while the clipboard holds it; `rss explorer` that
// window's resident memory alone and after its explorer, 1920 x 1080, showed 100 views.
#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "bench/scene.h"
#include "platform/system_calls.h"
#include "ui/explorer.h"
#include "ui/explorer_link.h"

namespace {

long Kilobytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Views at random places and depths, as a user might go through them.
void SweepExplorer(Tform1& form) {
    constexpr int kViews = 100, kWidth = 1920, kHeight = 1080, kMostOut = 1000;
    form.Explorer->Open();
    lodra::ExplorerWindow* w = form.Explorer->Window();
    w->SetBounds(0, 0, kWidth, kHeight + w->Sbar->Height());
    QRandomGenerator random(36);
    for (int i = 0; i < kViews; ++i) {
        const quint64 n = random.bounded(quint64(1) << 62);
        w->GoTo(QString("%1 %2").arg(n).arg(random.bounded(n + 1)));
        w->ZoomAt(-int(random.bounded(kMostOut)),
                  QPointF(random.bounded(kWidth), random.bounded(kHeight)));
        w->WaitIdle();
    }
    w->WaitAllTiles();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const bool copy = argc > 1 && std::strcmp(argv[1], "copy") == 0;
    const bool explorer = argc > 1 && std::strcmp(argv[1], "explorer") == 0;
    const bool lodra = copy || explorer || (argc > 1 && std::strcmp(argv[1], "lodra") == 0);
    std::unique_ptr<Tform1> form;
    QWidget empty;
    if (lodra) {
        vcl::Application()->SetTitle("Lodra");
        form = bench::OpenWindow(bench::kFullHd);
        form->ShowForm();
        form->Edit1->SetText("512");
        form->Edit1Exit(nullptr);
    } else {
        empty.resize(1369, 964);
        empty.show();
    }
    QTest::qWait(200);
    if (explorer) {
        const long alone = Kilobytes("VmRSS:");
        SweepExplorer(*form);
        QTest::qWait(200);
        std::printf("%ld %ld\n", alone, Kilobytes("VmRSS:"));
        return 0;
    }
    if (copy) {
        const long before = Kilobytes("VmRSS:");
        vcl::Sys().keyboardModifiers = [] { return Qt::ShiftModifier; };
        form->BtnCopyClick(nullptr);
        vcl::Sys().keyboardModifiers = [] { return Qt::NoModifier; };
        QTest::qWait(200);
        std::printf("%ld %ld\n", before, Kilobytes("VmRSS:"));
        return 0;
    }
    std::printf("%ld\n", Kilobytes("VmHWM:"));
    return 0;
}

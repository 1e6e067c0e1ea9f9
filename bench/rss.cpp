// Peak resident memory of a shown window, read from the kernel after it has painted:
// `rss empty` an empty Qt Widgets window, `rss lodra` the main window on a 1920 x 1080
// monitor set to 512 rows the way a user sets them.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "bench/scene.h"

namespace {

long PeakKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const bool lodra = argc > 1 && std::strcmp(argv[1], "lodra") == 0;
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
    std::printf("%ld\n", PeakKilobytes());
    return 0;
}

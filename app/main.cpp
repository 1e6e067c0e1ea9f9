// Program entry: the application object, its title, the main window, the event loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/language.h"
#include "app/leak_suppressions.h"
#include "app/lodraform.h"
#include "platform/desktop.h"

int main(int, char** argv) {
    // The window scales itself once from the monitor's size in pixels; Qt's own scaling
    // would stretch it a second time and blur the picture.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    if (const QByteArray missing = vcl::MissingDisplay(); !missing.isEmpty()) {
        std::fprintf(stderr, "lodra: %s\n", missing.constData());
        return EXIT_FAILURE;
    }
    vcl::PrepareDesktop();
    // The command line is not read; Qt sees only the program's name.
    int argc = 1;
    char* args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    vcl::UseDefaultFontInPixels();
    // The user's language, before the window makes its texts.
    const lodra::Translations translations{QLocale()};

    vcl::Application()->SetTitle("Lodra");
    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("io.github.lodra.lodra");
    QApplication::setWindowIcon(QIcon(":/icons/lodra.svg"));
    form1 = vcl::Application()->CreateForm<Tform1>();
    const int rc = vcl::Application()->Run();
    delete form1;
    form1 = nullptr;
    return rc;
}

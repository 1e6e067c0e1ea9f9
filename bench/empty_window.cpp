// The yardstick for the program's window on a real X server: a Qt Widgets window of the
// given size with nothing in it, or with one label (`lodra_empty WIDTH HEIGHT [label]`).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    // As the program does, so that both windows get the same pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QWidget window;
    window.setWindowTitle("Lodra yardstick");
    if (argc > 3 && std::strcmp(argv[3], "label") == 0)
        (new QVBoxLayout(&window))->addWidget(new QLabel("Lodra", &window));
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return app.exec();
}

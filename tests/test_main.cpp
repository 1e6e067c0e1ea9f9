// Shared entry of every test executable: a QApplication exists for the widget tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/leak_suppressions.h"
#include "platform/desktop.h"

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::PrepareDesktop();
    QApplication app(argc, argv);
    vcl::UseDefaultFontInPixels();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The window shrunk and grown across every size, each painted whole, at the design scale
// and scaled up: Qt has nothing to warn about at any of them (a control that hands Qt a
// negative rectangle to draw makes it say so on stderr).
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <ostream>
#include <string>

#include "form_fixture.h"

namespace {

QStringList* collected = nullptr;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && collected) collected->append(text);
}

struct ScreenCase {
    const char* name;
    int width, height;
};
std::ostream& operator<<(std::ostream& o, const ScreenCase& c) {
    return o << c.name;
}

class ResizeWarningsTest : public FormTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        collected = &warnings_;
        previous_ = qInstallMessageHandler(Collect);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        collected = nullptr;
        FormTest::TearDown();
    }
    // The client size set and every control painted as the screen would show it; the first
    // size that made Qt warn is kept.
    void Show(Tform1& f, int w, int h) {
        f.SetClientWidth(w);
        f.SetClientHeight(h);
        static_cast<void>(f.grab());
        if (!warnings_.isEmpty() && firstAt_.isEmpty())
            firstAt_ = QString("%1 x %2").arg(w).arg(h);
    }

    QStringList warnings_;
    QString firstAt_;
    QtMessageHandler previous_ = nullptr;
};

TEST_P(ResizeWarningsTest, NoWarningAtAnySize) {
    const ScreenCase c = GetParam();
    system.monitors = {Monitor(0, 0, c.width, c.height)};
    auto f = MakeActiveForm();
    const int width = f->ClientWidth(), height = f->ClientHeight();
    // Narrower a pixel at a time to nothing and wider again, then the same in height.
    for (int w = width; w >= 0; --w) Show(*f, w, height);
    for (int w = 0; w <= width; w += 5) Show(*f, w, height);
    for (int h = height; h >= 0; --h) Show(*f, width, h);
    for (int h = 0; h <= height; h += 5) Show(*f, width, h);
    Show(*f, width, height);
    EXPECT_TRUE(warnings_.isEmpty())
        << warnings_.size() << " warnings, first at " << firstAt_.toStdString() << ": "
        << warnings_.value(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeWarningsTest,
                         ::testing::Values(ScreenCase{"DesignSize", 827, 626},
                                           ScreenCase{"FullHd", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

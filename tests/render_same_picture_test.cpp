// The same state gives the same picture, whatever was drawn before it: the first redraw in
// a process of its own and a redraw after other states, sizes and pixel ratios are the same
// pixels. On a large monitor at ratios above 1 the larger texts are drawn from outlines,
// which once came out a little moved after other texts had been drawn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "form_fixture.h"
#include "test_helpers.h"

namespace {

// Set in a process this test starts: the file its first picture goes to.
constexpr char kFirstPictureFile[] = "LODRA_FIRST_PICTURE";

struct State {
    int rows, modulus, textMode;
    bool outlines;
};

// The case found: values at 20 rows modulo 2 without outlines, whose texts of up to three
// digits are too large for masks at ratio 1.5 and 2.
constexpr State kState{20, 2, 2, false};

void Apply(Tform1& f, const State& s) {
    f.LineNo = s.rows;
    f.ModeNo = s.modulus;
    f.ShowvalMode = s.textMode;
    f.bdrStyle = s.outlines;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class SamePictureTest : public FormTest, public ::testing::WithParamInterface<double> {
  protected:
    // The window on a 3840 x 2160 monitor, at `ratio`, scaled as the program scales it.
    std::unique_ptr<Tform1> LargeMonitorForm(double ratio) {
        system.monitors = {Monitor(0, 0, 3840, 2160)};
        current = ratio;
        vcl::Sys().pixelRatio = [this](const QWidget*) { return current; };
        return MakeActiveForm();
    }
    static QImage Draw(Tform1& f, const State& s) {
        Apply(f, s);
        f.Redraw();
        return f.PImage->Picture()->Image().copy();
    }
    // The picture of kState as the first redraw of that state in a new process of this
    // test's own, or a null image with the failure recorded.
    static QImage FirstInOwnProcess() {
        QTemporaryDir dir;
        const QString file = dir.filePath("first.png");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFirstPictureFile, file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        const bool finished = child.waitForFinished(120000);
        EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << child.readAll().toStdString();
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    double current = 1;
};

TEST_P(SamePictureTest, RedrawIsTheSameWhateverCameBefore) {
    const double ratio = GetParam();
    if (const QString file = qEnvironmentVariable(kFirstPictureFile); !file.isEmpty()) {
        // The process started below: its first redraw of the state, written out, and its
        // second the same.
        auto f = LargeMonitorForm(ratio);
        const QImage first = Draw(*f, kState);
        EXPECT_EQ(DifferingPixels(Draw(*f, kState), first), 0) << "the second redraw";
        ASSERT_TRUE(first.save(file));
        return;
    }
    const QImage fresh = FirstInOwnProcess();
    ASSERT_FALSE(fresh.isNull());

    // Here the state comes after others, a smaller window and other ratios, the state
    // itself among them.
    auto f = LargeMonitorForm(ratio);
    const int width = f->ClientWidth(), height = f->ClientHeight();
    for (const State& s : {State{7, 5, 1, true}, State{40, 3, 2, false}, State{20, 2, 1, false},
                           State{120, 10, 2, true}})
        Draw(*f, s);
    f->SetClientWidth(width * 2 / 3);
    f->SetClientHeight(height * 3 / 4);
    Draw(*f, State{33, 7, 2, false});
    f->SetClientWidth(width);
    f->SetClientHeight(height);
    for (double other : {1.25, 1.0, ratio}) {
        current = other;
        f->PImage->repaint();
        QCoreApplication::processEvents();
        Draw(*f, kState);
    }
    const QImage after = Draw(*f, kState).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), fresh.size());
    EXPECT_EQ(DifferingPixels(after, fresh), 0) << "after other pictures, and in a new process";
}

INSTANTIATE_TEST_SUITE_P(Ratios, SamePictureTest, ::testing::Values(1.5, 2.0));

}  // namespace

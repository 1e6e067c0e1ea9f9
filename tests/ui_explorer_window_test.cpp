// The explorer window with the main window: opened by Ctrl+E and the picture's menu, one at a
// time; following the window's modulus, colours, text mode and outlines; panned, zoomed and
// sent to a cell by real input; its readout; bad go-to entries; saving; and its memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

#include "cells.h"
#include "form_fixture.h"
#include "render/explorer_cells.h"
#include "ui/explorer.h"
#include "ui/explorer_goto.h"
#include "ui/explorer_link.h"
#include "ui/explorer_readout.h"
#include "window_mouse.h"

namespace {

using lodra::ExplorerCell;
using lodra::ExplorerWindow;

// Where the explorer's picture shows a cell's centre, in its own coordinates.
QPointF CentreOf(const ExplorerWindow& w, uint64_t n, uint64_t r) {
    const lodra::PixelGrid g = w.View().Grid();
    const lodra::Fixed u = lodra::ToFixed(int64_t(r)) - lodra::ToFixed(int64_t(n)) / 2;
    const lodra::Fixed v = lodra::ToFixed(int64_t(n));
    const double ratio = w.View().Port().ratio;
    return {double(u - g.u0) / double(g.stepU) / ratio, double(v - g.v0) / double(g.stepV) / ratio};
}

// The frame's colour at a point of the picture, as a colour word 0x00BBGGRR.
uint32_t ColourAt(ExplorerWindow& w, QPointF at) {
    const double ratio = w.View().Port().ratio;
    const QRgb p = w.Picture->Frame().pixel(int(at.x() * ratio), int(at.y() * ratio));
    return uint32_t(qRed(p)) | uint32_t(qGreen(p)) << 8 | uint32_t(qBlue(p)) << 16;
}

int Explorers() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += dynamic_cast<ExplorerWindow*>(w) != nullptr && w->isVisible();
    return count;
}

class ExplorerTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
    }
    void TearDown() override {
        form.reset();
        QCoreApplication::processEvents();
        FormTest::TearDown();
    }
    void CtrlE(QWidget* to) { QTest::keyClick(to, Qt::Key_E, Qt::ControlModifier); }
    ExplorerWindow* Open() {
        CtrlE(form.get());
        ExplorerWindow* w = form->Explorer->Window();
        if (w) w->WaitIdle();
        return w;
    }
    std::unique_ptr<Tform1> form;
};

TEST_F(ExplorerTest, CtrlEOpensOneOnTheWindowsRows) {
    ASSERT_EQ(form->Explorer->Window(), nullptr);
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->View().Rows(), uint64_t(form->LineNo));
    EXPECT_EQ(w->Picture->Width(), form->PImage->Width());
    EXPECT_EQ(w->Picture->Height(), form->PImage->Height());
    // The whole triangle in view: the apex and both ends of the last row.
    for (const auto& [n, r] : {std::pair{0, 0}, {5, 0}, {5, 5}}) {
        const QPointF c = CentreOf(*w, n, r);
        EXPECT_TRUE(w->Picture->rect().contains(c.toPoint())) << n << " " << r;
    }
    // A second Ctrl+E, from the row-count box too, raises the same one.
    form->activateWindow();
    form->Edit1->setFocus();
    CtrlE(form->Edit1);
    EXPECT_EQ(form->Explorer->Window(), w);
    EXPECT_EQ(Explorers(), 1);
    // Closed, it goes; the next one opens anew.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->Explorer->Window(), nullptr);
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(Explorers(), 1);
}

TEST_F(ExplorerTest, ThePicturesMenuOpensIt) {
    WindowMouse mouse{form.get()};
    QMenu* menu = form->Explorer->Menu();
    const QPoint onPicture = mouse.Centre(form->PImage);
    auto shown = [menu] {
        QCoreApplication::processEvents();
        const bool visible = menu->isVisible();
        if (visible) QTest::keyClick(menu, Qt::Key_Escape);
        return visible;
    };
    // The right button over the picture.
    mouse.Press(onPicture, Qt::RightButton);
    mouse.Release(onPicture, Qt::RightButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    // The menu's entry for the explorer, among the picture's other entries.
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_E)) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_NE(form->Explorer->Window(), nullptr);
    form->Explorer->Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Shift+F10 and the menu key, from the form with the focus.
    form->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(shown());
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), form->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.get(), &key);
    EXPECT_TRUE(shown());
    // The row-count box keeps its own menu for the key.
    QContextMenuEvent inBox(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            form->Edit1->mapToGlobal(QPoint(5, 5)));
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QApplication::sendEvent(form->Edit1, &inBox);
    EXPECT_FALSE(shown());
    // A right press released off the picture opens none.
    mouse.Press(onPicture, Qt::RightButton);
    mouse.Release(mouse.Centre(form->circle3), Qt::RightButton);
    EXPECT_FALSE(shown());

    // A right press that gives up a colour drag opens none either.
    const QPoint swatch = mouse.Centre(form->Shape1);
    mouse.Press(swatch);
    mouse.Move(onPicture);
    ASSERT_TRUE(form->Shape1->Dragging());
    mouse.Press(onPicture, Qt::RightButton);
    mouse.Release(onPicture, Qt::RightButton);
    mouse.Release(onPicture);
    EXPECT_FALSE(shown());
    EXPECT_EQ(form->Explorer->Window(), nullptr);

    // The menus leave the colour drag as it was.
    mouse.Drag(swatch, mouse.Centre(form->circle3));
    EXPECT_EQ(form->ModeColor[3], form->Shape1->Brush().Color);
}

TEST_F(ExplorerTest, FollowsTheWindowsSettings) {
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GoTo("40 13"));
    w->WaitIdle();
    const QPointF cell = CentreOf(*w, 40, 13);
    // Off the text: a third of the radius up from the centre... of a 64-pixel cell.
    const QPointF fill = cell - QPointF(0, 20);
    EXPECT_EQ(ColourAt(*w, fill), 0xFFFFFFu);

    // A colour dropped on a legend circle: C(40, 13) = 12033222880 is 0 mod 4 and 10.
    WindowMouse mouse{form.get()};
    mouse.Drag(mouse.Centre(form->Shape1), mouse.Centre(form->circle0));
    ASSERT_EQ(form->ModeColor[0], form->Shape1->Brush().Color);
    EXPECT_EQ(w->Style().colours[0], form->Shape1->Brush().Color);
    w->WaitIdle();
    EXPECT_EQ(ColourAt(*w, fill), form->Shape1->Brush().Color);

    // Another modulus: 12033222880 is 1 mod 3, whose colour is white.
    form->ComboBox1->SetItemIndex(1);
    form->ComboBox1Change(form->ComboBox1);
    EXPECT_EQ(w->Style().modulus, 3);
    w->WaitIdle();
    EXPECT_EQ(ColourAt(*w, fill), 0xFFFFFFu);

    // Text mode and outlines.
    form->RadioButton2->SetChecked(true);
    form->RadioButton2Click(form->RadioButton2);
    EXPECT_EQ(w->Style().textMode, 1);
    form->cbBdr->SetChecked(false);
    form->cbBdrClick(form->cbBdr);
    EXPECT_FALSE(w->Style().outlines);

    // A redraw that changes nothing the explorer shows leaves its picture alone.
    w->WaitIdle();
    const qint64 frame = w->Picture->Frame().cacheKey();
    const uint64_t rows = w->View().Rows();
    const int redraws = form->RedrawCount;
    form->TrackBar1->SetPosition(form->LineNo + 3);
    ASSERT_GT(form->RedrawCount, redraws);
    EXPECT_EQ(w->Picture->Frame().cacheKey(), frame);
    EXPECT_EQ(w->View().Rows(), rows) << "the rows are the explorer's own once open";
}

TEST_F(ExplorerTest, GoToAndItsErrors) {
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    const lodra::ExplorerView before = w->View();
    for (const char* bad : {"12 13", "x", "-1 0", "4611686018427387904 1"}) {
        SCOPED_TRACE(bad);
        system.boxes.clear();
        EXPECT_FALSE(w->GoTo(bad));
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0].text, lodra::ParseGoTo(bad).error);
        EXPECT_EQ(system.boxes[0].icon, vcl::TMsgIcon::Warning);
        EXPECT_EQ(w->View().StepU(), before.StepU());
        EXPECT_EQ(w->View().Left(), before.Left());
        EXPECT_EQ(w->View().Top(), before.Top());
        EXPECT_EQ(w->View().Rows(), before.Rows());
    }
    system.boxes.clear();
    ASSERT_TRUE(w->GoTo("1000000000000000000 3"));
    EXPECT_TRUE(system.boxes.empty());
    const QPointF c = CentreOf(*w, 1000000000000000000, 3);
    EXPECT_NEAR(c.x(), w->Picture->width() / 2.0, 1);
    EXPECT_NEAR(c.y(), w->Picture->height() / 2.0, 1);
    w->WaitIdle();
}

TEST_F(ExplorerTest, ReadsOutTheCellUnderThePointer) {
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GoTo("1000000000000000000 3"));
    w->WaitIdle();
    WindowMouse mouse{w};
    const QPointF c = CentreOf(*w, 1000000000000000000, 3);
    mouse.Move(mouse.At(w->Picture, c.toPoint()));
    const lodra::ReadoutTexts t = lodra::ExplorerReadout({1000000000000000000, 3}, 4);
    EXPECT_EQ(w->Sbar->Panel(0).Text, t.cell);
    EXPECT_EQ(w->Sbar->Panel(1).Text, t.value);
    // The copy: the picture, and the readout as text.
    w->Copy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), t.cell + "\n" + t.value);
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).convertToFormat(QImage::Format_RGB32),
              w->Picture->Frame());
    // Between three cells, none.
    const double d = w->View().CellPixels() / w->View().Port().ratio;
    const QPointF gap = c - QPointF(d / 2, d * std::sqrt(3.0) / 6);
    mouse.Move(mouse.At(w->Picture, gap.toPoint()));
    EXPECT_TRUE(w->Sbar->Panel(0).Text.isEmpty());
    EXPECT_TRUE(w->Sbar->Panel(1).Text.isEmpty());
}

TEST_F(ExplorerTest, PanAndZoomByRealInput) {
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GoTo("300 100"));
    WindowMouse mouse{w};
    // A drag moves the picture with the pointer.
    const QPointF before = CentreOf(*w, 300, 100);
    const QPoint from = mouse.Centre(w->Picture);
    mouse.Drag(from, from + QPoint(30, -20));
    const QPointF after = CentreOf(*w, 300, 100);
    EXPECT_NEAR(after.x() - before.x(), 30, 1e-6);
    EXPECT_NEAR(after.y() - before.y(), -20, 1e-6);

    // A wheel notch away zooms in about the pointer.
    const QPointF at(100, 80);
    const double size = w->View().CellPixels();
    const lodra::ExplorerView::Point under = w->View().At(at.x(), at.y());
    QWheelEvent wheel(at, w->Picture->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->Picture, &wheel);
    EXPECT_NEAR(w->View().CellPixels() / size, std::pow(2.0, 0.25), 1e-7);
    const lodra::ExplorerView::Point now = w->View().At(at.x(), at.y());
    EXPECT_LE(std::abs(double(now.u - under.u)), double(w->View().StepU()));
    EXPECT_LE(std::abs(double(now.v - under.v)), double(w->View().StepV()));

    // Keys: the arrows move an eighth of the view, + and - zoom, Home shows the rows.
    w->Picture->setFocus();
    const QPointF p0 = CentreOf(*w, 300, 100);
    QTest::keyClick(w->Picture, Qt::Key_Left);
    EXPECT_NEAR(CentreOf(*w, 300, 100).x() - p0.x(), w->Picture->width() / 8, 1);
    QTest::keyClick(w->Picture, Qt::Key_Up);
    EXPECT_NEAR(CentreOf(*w, 300, 100).y() - p0.y(), w->Picture->height() / 8, 1);
    const double s0 = w->View().CellPixels();
    QTest::keyClick(w->Picture, Qt::Key_Plus);
    EXPECT_GT(w->View().CellPixels(), s0);
    QTest::keyClick(w->Picture, Qt::Key_Minus);
    QTest::keyClick(w->Picture, Qt::Key_Minus);
    EXPECT_LT(w->View().CellPixels(), s0);
    QTest::keyClick(w->Picture, Qt::Key_Home);
    const lodra::ExplorerView home(w->View().Port(), w->View().Rows());
    EXPECT_EQ(w->View().StepU(), home.StepU());
    EXPECT_EQ(w->View().Left(), home.Left());
    EXPECT_EQ(w->View().Top(), home.Top());
    w->WaitIdle();
}

// What a test reads of a saved SVG.
struct SvgSeen {
    QSize size;
    int ellipses = 0;
    QList<QByteArray> images;  // the PNGs of the images' data addresses
    bool wellFormed = false;
};
SvgSeen ReadSvg(const QString& path) {
    SvgSeen seen;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return seen;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"svg") seen.size = QSize(a.value("width").toInt(), a.value("height").toInt());
        seen.ellipses += xml.name() == u"ellipse";
        const QString prefix = "data:image/png;base64,";
        if (xml.name() == u"image" && a.value("href").startsWith(prefix))
            seen.images << QByteArray::fromBase64(a.value("href").mid(prefix.size()).toLatin1());
    }
    seen.wellFormed = !xml.hasError();
    return seen;
}

// The mean over channels of |a - b|.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += Diff(a.pixel(x, y), b.pixel(x, y));
    return sum / (double(a.width()) * a.height());
}

// The saved PNG is the frame; the SVG holds a circle for every cell in view, which drawn
// again give the picture, or where the view shows mean colours its pixels as one image;
// errors are named.
TEST_F(ExplorerTest, SavesTheView) {
    // Circles alone, which SVG draws as the screen does but for the antialiasing.
    form->RadioButton3->SetChecked(true);
    form->RadioButton3Click(form->RadioButton3);
    form->cbBdr->SetChecked(false);
    form->cbBdrClick(form->cbBdr);
    for (int i = 0; i < 4; ++i) form->ModeColor[i] = 0x2060A0 + 0x300000 * i;
    form->Redraw();
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GoTo("200 90"));
    QTemporaryDir dir;
    const QString png = dir.filePath("view.png");
    ASSERT_TRUE(w->SaveView(png));
    const QImage read(png);
    ASSERT_FALSE(read.isNull());
    const QImage& frame = w->Picture->Frame();
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), frame);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"view.png"});

    const QString svg = dir.filePath("view.svg");
    ASSERT_TRUE(w->SaveView(svg));
    SvgSeen seen = ReadSvg(svg);
    EXPECT_TRUE(seen.wellFormed);
    const lodra::ExplorerView& v = w->View();
    EXPECT_EQ(size_t(seen.ellipses),
              lodra::CellsInTile(v.Grid(), v.Rows(), 4, false, v.CellPixels() / 2).size());
    EXPECT_TRUE(seen.images.isEmpty());
    EXPECT_EQ(seen.size, 2 * w->Picture->size());
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(frame.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    // Every cell where the screen has it, in its colour (the copy's outlines, a pen wide
    // over the edge, make its circles a little larger).
    int cells = 0;
    for (const lodra::TileCell& c : lodra::CellsInTile(v.Grid(), v.Rows(), 4, false, 0)) {
        if (!frame.rect().adjusted(3, 3, -3, -3).contains(QPoint(int(c.x), int(c.y)))) continue;
        ++cells;
        EXPECT_EQ(drawn.pixel(int(c.x), int(c.y)), frame.pixel(int(c.x), int(c.y)))
            << c.x << ", " << c.y;
    }
    EXPECT_GT(cells, 50);
    EXPECT_LT(MeanDifference(drawn, frame), 12);

    // Far out, the pixels.
    while (w->View().CellPixels() > 1) w->ZoomAt(-16, QPointF(10, 10));
    ASSERT_TRUE(w->SaveView(svg));
    seen = ReadSvg(svg);
    EXPECT_TRUE(seen.wellFormed);
    EXPECT_EQ(seen.ellipses, 0);
    ASSERT_EQ(seen.images.size(), 1);
    EXPECT_EQ(QImage::fromData(seen.images[0], "PNG").convertToFormat(QImage::Format_RGB32),
              w->Picture->Frame());

    system.boxes.clear();
    const QString nowhere = dir.filePath("no such folder/view.png");
    EXPECT_FALSE(w->SaveView(nowhere));
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_TRUE(system.boxes[0].text.contains(QDir::toNativeSeparators(nowhere)));
    EXPECT_EQ(system.boxes[0].icon, vcl::TMsgIcon::Error);
}

// The cache is bounded: a sweep of 100 views at 1920 x 1080, at any depth, leaves the
// process at most 64 MB above what the window took alone.
long ResidentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

TEST_F(ExplorerTest, ASweepOfAHundredViewsStaysWithinItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    const long alone = ResidentKilobytes();
    ASSERT_GT(alone, 0);
    ExplorerWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 1920, 1080 + w->Sbar->Height());
    QRandomGenerator random(36);
    for (int i = 0; i < 100; ++i) {
        const quint64 n = random.bounded(quint64(1) << 62);
        w->GoTo(QString("%1 %2").arg(n).arg(random.bounded(n + 1)));
        w->ZoomAt(-int(random.bounded(1000)), QPointF(random.bounded(1920), random.bounded(1080)));
        w->WaitIdle();
    }
    w->WaitAllTiles();
    const long after = ResidentKilobytes();
    EXPECT_LE(after - alone, 64 * 1024) << alone << " kB alone, " << after << " kB after";
}

}  // namespace

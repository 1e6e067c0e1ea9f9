// The cell under the pointer: the hit test on the window's own picture, and its readout
// in the status bar as real mouse moves over the picture produce it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>

#include "binomials.h"
#include "cells.h"
#include "form_fixture.h"

namespace {

using lodra::CellRef;

// Each test gets a fresh active form. MoveTo sends a real mouse event and reads the status bar
// afterwards, so most checks cover the whole way from pointer to panel text; the table test asks
// HitTest directly.
class ReadoutTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
    }

    // The window's client size that gives the picture control this size.
    void PictureSize(int w, int h) {
        // A 600 x 520 picture thus needs a client area of 779 x 555. The asserts below return only
        // from this helper, so a caller that depends on the geometry has to assert it again
        // itself.
        form->SetClientWidth(w + 165 + 14);
        form->SetClientHeight(h + 21 + 14);
        ASSERT_EQ(form->PImage->Width(), w);
        ASSERT_EQ(form->PImage->Height(), h);
    }

    QPoint Centre(int n, int r) const { return CellPixel(*form, n, r); }

    // Moves the pointer over the picture and returns the two panels.
    std::pair<QString, QString> MoveTo(QPoint at) {
        QTest::mouseMove(form->PImage, at);
        QCoreApplication::processEvents();
        return {form->Sbar->Panel(0).Text, form->Sbar->Panel(1).Text};
    }

    std::unique_ptr<Tform1> form;
};

// The cell is given as r before n, the reverse of the readout's order; -1, -1 stands for no cell.
struct PointCase {
    int x, y, r, n;
};

// Six rows in a drawing area of 600 x 520 (wx 300, wy 260): a picture of that size, and
// a taller one, whose extra height lies below the triangle.
class HitTableTest : public ReadoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(HitTableTest, PointsOfSixRows) {
    PictureSize(600, GetParam());
    ASSERT_EQ(form->cx, 300);
    ASSERT_EQ(form->wx, 300);
    ASSERT_EQ(form->wy, 260);
    ASSERT_FLOAT_EQ(form->lodrar, 48.5f);
    // The points fit touching circles of radius 48.5 whose edge no longer counts. The last cell of
    // row 5 has its centre at x = 300 + 5 * 48.5 = 542.5 and its edge at 591, so 590 hits and 591
    // misses; in row 1 the two cells meet at x = 300, which belongs to neither.
    const PointCase cases[] = {
        {300, 50, 0, 0},    {300, 2, 0, 0},   {300, 1, -1, -1},   {300, 134, -1, -1},
        {299, 134, 0, 1},   {301, 134, 1, 1}, {300, 100, -1, -1}, {590, 470, 5, 5},
        {591, 470, -1, -1}, {10, 470, 0, 5},  {9, 470, -1, -1},   {252, 518, 2, 5},
        {300, 519, -1, -1},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const CellRef got = form->HitTest(c.x, c.y);
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.n, c.n);
    }
}

INSTANTIATE_TEST_SUITE_P(PictureHeights, HitTableTest, ::testing::Values(520, 700));

TEST_F(ReadoutTest, ApexAndAnInnerCell) {
    EXPECT_EQ(MoveTo(Centre(0, 0)), std::make_pair(QString(" ( n , r ) = ( 0 , 0 )"),
                                                   QString::fromUtf8(" nCr=1 , nCr ≡ 1 (mod 4)")));
    EXPECT_EQ(MoveTo(Centre(5, 2)), std::make_pair(QString(" ( n , r ) = ( 5 , 2 )"),
                                                   QString::fromUtf8(" nCr=10 , nCr ≡ 2 (mod 4)")));
    // 4 mod 7 is 4, while the old modulus 4 would give 0, so the text tells which one was used.
    form->ModeNo = 7;
    form->Redraw();
    EXPECT_EQ(MoveTo(Centre(4, 1)).second, QString::fromUtf8(" nCr=4 , nCr ≡ 4 (mod 7)"));
}

TEST_F(ReadoutTest, PointOnNoCellEmptiesBothPanels) {
    // Fills the panels first; otherwise they could be empty without the next move having cleared
    // them.
    MoveTo(Centre(1, 0));
    // Where the two cells of row 1 touch.
    const QPoint touch((Centre(1, 0).x() + Centre(1, 1).x()) / 2, Centre(1, 0).y());
    EXPECT_EQ(MoveTo(touch), std::make_pair(QString(), QString()));
    MoveTo(Centre(1, 0));
    EXPECT_EQ(MoveTo(QPoint(3, 3)), std::make_pair(QString(), QString()));
}

TEST_F(ReadoutTest, OverflowedValuesShowHyphensAndTheirExactResidue) {
    form->TrackBar1->SetPosition(68);
    form->ModeNo = 9;
    form->Redraw();
    // Below 2 no cell is hit and the readouts would be empty, as the last test expects.
    ASSERT_GE(form->lodrar, 2.0f);
    int hyphens = 0;
    for (int n : {66, 67}) {
        for (int r = 0; r <= n; ++r) {
            SCOPED_TRACE(testing::Message() << "C(" << n << ", " << r << ")");
            const Binomials& c = Binomials::Get();
            const QString value =
                c.Fits64(n, r) ? " nCr=" + c.Text(n, r) + " " : QString(" nCr= ----------------- ");
            // Row 66 peaks at C(66, 33), about 7.2e18, below the signed 64-bit limit of about
            // 9.22e18. In row 67, C(67, 29) is about 7.9e18 and still fits, while C(67, 30), about
            // 1.0e19, does not; by symmetry positions 30 to 37 overflow.
            hyphens += !c.Fits64(n, r);
            const auto panels = MoveTo(Centre(n, r));
            EXPECT_EQ(panels.first, QString(" ( n , r ) = ( %1 , %2 )").arg(n).arg(r));
            EXPECT_EQ(panels.second,
                      value + QString::fromUtf8(", nCr ≡ %1 (mod 9)").arg(c.Residue(n, r, 9)));
        }
    }
    EXPECT_EQ(hyphens, 8) << "positions 30 .. 37 of row 67";
}

TEST_F(ReadoutTest, PanelsKeepTheLastReadoutUntilTheNextMoveOverThePicture) {
    const auto apex = MoveTo(Centre(0, 0));
    QTest::mouseMove(form->Panel1, QPoint(20, 20));
    QCoreApplication::processEvents();
    form->TrackBar1->SetPosition(40);
    EXPECT_EQ(form->Sbar->Panel(0).Text, apex.first);
    EXPECT_EQ(form->Sbar->Panel(1).Text, apex.second);
}

TEST_F(ReadoutTest, CellsTooSmallToHitEmptyThePanelsEverywhere) {
    MoveTo(Centre(0, 0));
    form->TrackBar1->SetPosition(512);
    ASSERT_LT(form->lodrar, 2.0f);
    // The centres are taken after the row count was set, since a cell's place depends on it.
    for (const QPoint at : {Centre(0, 0), Centre(300, 150), Centre(511, 511)})
        EXPECT_EQ(MoveTo(at), std::make_pair(QString(), QString()));
}

}  // namespace

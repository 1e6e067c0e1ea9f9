// Layout and sizing of the platform layer: alignment inside forms and panels, form
// resizes, ownership, font units, the window-long calls and font resolution.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "platform/system_calls.h"

using namespace vcl;

namespace {

// Creates a control the way most tests here need it: bounds first, then parent, then alignment.
// The alignment comes last, so it starts from the size given, of which a strip keeps its
// thickness. The control is created with owner as its owner, and the tests use the returned
// pointer without deleting it, except where deletion itself is tested.
template <class C>
C* Add(TComponent* owner, TWinControl* parent, TAlign align, int l, int t, int w, int h) {
    auto* c = new C(owner);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    c->SetAlign(align);
    return c;
}

// A panel without bevels, so that only the alignment places it.
TPanel* Plain(TComponent* owner, TWinControl* parent, TAlign align, int l, int t, int w, int h) {
    // The bevel goes before the caller can add children, so a child aligned to alClient in such a
    // panel fills it completely.
    auto* p = Add<TPanel>(owner, parent, align, l, t, w, h);
    p->BevelOuter = TBevelCut::bvNone;
    return p;
}

// Checks the bounds twice, as the control reports them and as the Qt widget has them, because the
// alignment could update one and forget the other. Right and bottom of a TRect are exclusive,
// while QRect takes a width and a height: Rect(0, 20, 300, 50) is 300 wide and 30 high.
void ExpectBounds(const TControl* c, const TRect& r, const char* what) {
    EXPECT_EQ(c->BoundsRect(), r) << what << ": " << c->Left() << "," << c->Top() << " "
                                  << c->Width() << "x" << c->Height();
    // The widget that shows the control is where the control says.
    EXPECT_EQ(c->Widget()->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height())) << what;
}

class PlatformLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        // The tests use these bounds as the client area: a strip aligned to the bottom ends at 200
        // and one to the right at 300.
        form->SetBounds(0, 0, 300, 200);
    }
    std::unique_ptr<TForm> form;
};

// ---- Alignment ----

TEST_F(PlatformLayout, KindsAreLaidOutTopBottomLeftRightClient) {
    TForm* f = form.get();
    // Created in an order that differs from the order of kinds.
    auto* client = Plain(f, f, TAlign::alClient, 0, 0, 10, 10);
    // The position (50, 50) and the width 10 are given up to the alignment; only the height of 20
    // survives.
    auto* top1 = Plain(f, f, TAlign::alTop, 50, 50, 10, 20);
    auto* bottom1 = Plain(f, f, TAlign::alBottom, 0, 0, 10, 10);
    auto* right = Plain(f, f, TAlign::alRight, 0, 0, 40, 10);
    auto* top2 = Plain(f, f, TAlign::alTop, 0, 0, 10, 30);
    auto* left = Plain(f, f, TAlign::alLeft, 0, 0, 25, 10);
    auto* bottom2 = Plain(f, f, TAlign::alBottom, 0, 0, 10, 15);
    // Lies over the aligned panels without taking space from them, and keeps its place when the
    // form grows.
    auto* loose = Plain(f, f, TAlign::alNone, 7, 8, 9, 10);

    struct Expect {
        TControl* c;
        const char* name;
        TRect at300x200, at400x260;
    };
    // Within a kind, the one created first is outermost. The tops take 20 and 30, so the rest
    // starts at 50; the bottoms take 10 and 15 and end it at 175. Left and right share that height
    // with 25 and 40, and the client gets what remains, 25 to 260.
    const Expect expects[] = {
        {top1, "top1", Rect(0, 0, 300, 20), Rect(0, 0, 400, 20)},
        {top2, "top2", Rect(0, 20, 300, 50), Rect(0, 20, 400, 50)},
        {bottom1, "bottom1", Rect(0, 190, 300, 200), Rect(0, 250, 400, 260)},
        {bottom2, "bottom2", Rect(0, 175, 300, 190), Rect(0, 235, 400, 250)},
        {left, "left", Rect(0, 50, 25, 175), Rect(0, 50, 25, 235)},
        {right, "right", Rect(260, 50, 300, 175), Rect(360, 50, 400, 235)},
        {client, "client", Rect(25, 50, 260, 175), Rect(25, 50, 360, 235)},
        {loose, "loose", Rect(7, 8, 16, 18), Rect(7, 8, 16, 18)},
    };
    for (const Expect& e : expects) ExpectBounds(e.c, e.at300x200, e.name);
    // Width and height change in two calls, each with its own alignment. The result must depend on
    // the final size alone, so strips must not gather errors from the step at 400 x 200.
    form->SetClientWidth(400);
    form->SetClientHeight(260);
    for (const Expect& e : expects) ExpectBounds(e.c, e.at400x260, e.name);
}

// Hiding top1 must move top2 up at once, without a resize of the form.
TEST_F(PlatformLayout, HiddenAlignedControlsTakeNoSpace) {
    TForm* f = form.get();
    auto* top1 = Plain(f, f, TAlign::alTop, 0, 0, 10, 20);
    auto* top2 = Plain(f, f, TAlign::alTop, 0, 0, 10, 30);
    auto* client = Plain(f, f, TAlign::alClient, 0, 0, 10, 10);
    top1->SetVisible(false);
    ExpectBounds(top2, Rect(0, 0, 300, 30), "top2");
    ExpectBounds(client, Rect(0, 30, 300, 200), "client");
    // Shown again, top1 returns above top2, not below it: its place comes from the creation order
    // and not from the moment it became visible.
    top1->SetVisible(true);
    ExpectBounds(top2, Rect(0, 20, 300, 50), "top2 again");
    ExpectBounds(client, Rect(0, 50, 300, 200), "client again");
}

TEST_F(PlatformLayout, MarginsComeOffTheSpaceTaken) {
    TForm* f = form.get();
    auto* top = new TPanel(f);
    top->BevelOuter = TBevelCut::bvNone;
    top->SetBounds(0, 0, 10, 20);
    // Set before SetAlign, as AlignWithMargins is assigned directly and the alignment that follows
    // has to find it already true.
    top->AlignWithMargins = true;
    top->SetParent(f);
    top->SetAlign(TAlign::alTop);
    auto* next = Plain(f, f, TAlign::alTop, 0, 0, 10, 10);
    auto* client = new TPanel(f);
    client->AlignWithMargins = true;
    client->SetParent(f);
    client->SetAlign(TAlign::alClient);

    // The margined top strip takes 3 + 20 + 3 of the height.
    ExpectBounds(top, Rect(3, 3, 297, 23), "top");
    ExpectBounds(next, Rect(0, 26, 300, 36), "next");
    // After the two strips the free space starts at 36; three off each side leaves 39 to 197 and 3
    // to 297.
    ExpectBounds(client, Rect(3, 39, 297, 197), "client");
}

// A bevel that is not bvNone takes BevelWidth from each side, and the outer and inner one add up:
// two bevels of width 2 give an inset of 4, one of width 1 gives 1, and without bevels the width
// does not count.
TEST(PlatformPanelAlignRect, BevelsInsetAlignedChildren) {
    struct Case {
        TBevelCut outer, inner;
        int width, inset;
    };
    const Case cases[] = {
        {TBevelCut::bvLowered, TBevelCut::bvRaised, 2, 4},
        {TBevelCut::bvLowered, TBevelCut::bvRaised, 1, 2},
        {TBevelCut::bvRaised, TBevelCut::bvNone, 1, 1},
        {TBevelCut::bvNone, TBevelCut::bvLowered, 2, 2},
        {TBevelCut::bvNone, TBevelCut::bvNone, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " inset " << c.inset);
        TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* panel = new TPanel(&form);
        panel->BevelOuter = c.outer;
        panel->BevelInner = c.inner;
        panel->BevelWidth = c.width;
        panel->SetBounds(10, 10, 160, 100);
        panel->SetParent(&form);
        const int i = c.inset;
        // The rectangle is in the panel's own coordinates, so the panel's position (10, 10) does
        // not appear in it.
        EXPECT_EQ(panel->AlignRect(), Rect(i, i, 160 - i, 100 - i));
        auto* client = Plain(&form, panel, TAlign::alClient, 0, 0, 1, 1);
        ExpectBounds(client, Rect(i, i, 160 - i, 100 - i), "client");
        // Bevels do not move a child that is not aligned.
        auto* loose = Plain(&form, panel, TAlign::alNone, 0, 0, 5, 5);
        ExpectBounds(loose, Rect(0, 0, 5, 5), "loose");
    }
}

// The main window's picture column: at a client area of 824 x 580 the picture is 645 x 545.
TEST_F(PlatformLayout, NestedPanelsBevelsAndMargins) {
    TForm* f = form.get();
    // Starts 7 higher than the final client area, so that the sizes checked below come from a
    // realignment through both levels and not from the bounds given at creation.
    form->SetBounds(0, 0, 824, 587);
    auto* side = Add<TPanel>(f, f, TAlign::alRight, 659, 0, 165, 587);
    auto* area = new TPanel(f);
    area->BevelInner = TBevelCut::bvRaised;
    area->BevelOuter = TBevelCut::bvLowered;
    area->BevelWidth = 2;
    area->SetBounds(0, 0, 659, 587);
    area->SetParent(f);
    area->SetAlign(TAlign::alClient);
    auto* picture = new TImage(f);
    picture->SetBounds(7, 7, 645, 552);
    picture->SetParent(area);
    picture->AlignWithMargins = true;
    picture->SetAlign(TAlign::alClient);
    // Created after the picture, yet it takes its strip first, because bottom comes before client
    // whatever the order of creation.
    auto* bar = Add<TStatusBar>(f, area, TAlign::alBottom, 4, 562, 651, 21);

    form->SetClientHeight(580);
    ExpectBounds(side, Rect(659, 0, 824, 580), "side");
    ExpectBounds(area, Rect(0, 0, 659, 580), "area");
    ExpectBounds(bar, Rect(4, 555, 655, 576), "bar");
    // The bevels of area leave 4 to 655 and 4 to 576. The bar takes the lowest 21, from 555, and
    // margins of 3 then bring the picture to 7 to 652 and 7 to 552, which is 645 x 545.
    ExpectBounds(picture, Rect(7, 7, 652, 552), "picture");
}

// What the alignment leaves free keeps the value set; the rest follows the parent.
TEST_F(PlatformLayout, FreeDimensionKeepsTheSetValue) {
    struct Case {
        const char* name;
        TAlign align;
        // A pointer to the setter under test, so that one loop can try width, height, left and
        // top.
        void (TControl::*set)(int);
        int value;
        TRect expected, afterParentResize;
    };
    // A top strip decides only its height, a right one only its width; other values set are
    // overruled at once. Width 60 at the right moves the left edge to 300 - 60 = 240, and to 360 -
    // 60 = 300 after the form has grown. Height 33 at the bottom gives 200 - 33 = 167 and then
    // 217.
    const Case cases[] = {
        {"top height", TAlign::alTop, &TControl::SetHeight, 40, Rect(0, 0, 300, 40),
         Rect(0, 0, 360, 40)},
        {"top width", TAlign::alTop, &TControl::SetWidth, 10, Rect(0, 0, 300, 20),
         Rect(0, 0, 360, 20)},
        {"top top", TAlign::alTop, &TControl::SetTop, 50, Rect(0, 0, 300, 20), Rect(0, 0, 360, 20)},
        {"right width", TAlign::alRight, &TControl::SetWidth, 60, Rect(240, 0, 300, 200),
         Rect(300, 0, 360, 250)},
        {"right height", TAlign::alRight, &TControl::SetHeight, 5, Rect(270, 0, 300, 200),
         Rect(330, 0, 360, 250)},
        {"right left", TAlign::alRight, &TControl::SetLeft, 3, Rect(270, 0, 300, 200),
         Rect(330, 0, 360, 250)},
        {"bottom height", TAlign::alBottom, &TControl::SetHeight, 33, Rect(0, 167, 300, 200),
         Rect(0, 217, 360, 250)},
        {"client width", TAlign::alClient, &TControl::SetWidth, 10, Rect(0, 0, 300, 200),
         Rect(0, 0, 360, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm f(nullptr);
        f.SetBounds(0, 0, 300, 200);
        auto* p = Plain(&f, &f, c.align, 0, 0, 30, 20);
        (p->*c.set)(c.value);
        ExpectBounds(p, c.expected, "after set");
        // The form grows so that a value merely hidden by the first alignment, such as the width
        // of 10 for a top strip, would show if it came back now.
        f.SetClientWidth(360);
        f.SetClientHeight(250);
        ExpectBounds(p, c.afterParentResize, "after parent resize");
    }
}

// ---- Form sizes and resize events ----

class PlatformFormResize : public PlatformLayout, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        PlatformLayout::SetUp();
        // Two nested client panels: the handler must find both levels already at the new size, not
        // just the form's direct child.
        client = Plain(form.get(), form.get(), TAlign::alClient, 0, 0, 1, 1);
        inner = Plain(form.get(), client, TAlign::alClient, 0, 0, 1, 1);
        form->OnResize = [this](TObject* s) {
            EXPECT_EQ(s, form.get());
            // The children are realigned before the handler runs.
            seen.push_back({form->ClientWidth(), form->ClientHeight(), client->Width(),
                            client->Height(), inner->Width(), inner->Height()});
        };
        // The parameter decides whether the form is on the screen. The same steps must give the
        // same events either way, though a shown window can also get resize events from the window
        // system.
        if (GetParam()) {
            form->ShowForm();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
    }
    TPanel* client = nullptr;
    TPanel* inner = nullptr;
    // One entry for each resize event: width and height of the form, of the client panel and of
    // the inner panel, as they were inside the handler.
    std::vector<std::vector<int>> seen;
};

TEST_P(PlatformFormResize, OnlyARealChangeRaisesOneResizeInsideTheCall) {
    // The children are aligned even before DoCreate; only the event is held back.
    form->SetClientHeight(180);  // before the create handler: no resize event
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(client->Height(), 180);
    form->DoCreate();

    struct Step {
        bool width;
        int value;
        bool raises;
    };
    // The first two steps repeat the size the form already has and must stay silent, as must the
    // second 320. The others change one dimension each.
    const Step steps[] = {{false, 180, false},
                          {true, 300, false},
                          {false, 170, true},
                          {true, 320, true},
                          {true, 320, false}};
    // The expected client area, carried from step to step because a step sets one dimension and
    // must leave the other alone.
    int w = 300, h = 180;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.width ? "width " : "height ") << s.value);
        seen.clear();
        if (s.width) {
            form->SetClientWidth(s.value);
            w = s.value;
        } else {
            form->SetClientHeight(s.value);
            h = s.value;
        }
        // The same pair three times, since both panels fill their parent without bevels or
        // margins.
        const std::vector<std::vector<int>> expected =
            s.raises ? std::vector<std::vector<int>>{{w, h, w, h, w, h}}
                     : std::vector<std::vector<int>>{};
        EXPECT_EQ(seen, expected);  // synchronous
        // Lets the event loop run for 20 ms, so that a late resize event from the window system
        // would arrive and show up as a second entry.
        QTest::qWait(20);
        EXPECT_EQ(seen, expected);  // and no echo from the window system later
        // Asks QWidget itself, to see that the real widget has the size the form reports.
        EXPECT_EQ(form->QWidget::size(), QSize(w, h));
    }
}

// Bool() yields false and true, so the test runs once with a hidden and once with a shown form.
INSTANTIATE_TEST_SUITE_P(HiddenAndShown, PlatformFormResize, ::testing::Bool());

TEST_F(PlatformLayout, WindowSystemResizeReachesOnResize) {
    auto* client = Plain(form.get(), form.get(), TAlign::alClient, 0, 0, 1, 1);
    std::vector<QSize> seen;
    form->OnResize = [&](TObject*) { seen.push_back(QSize(client->Width(), client->Height())); };
    form->DoCreate();
    form->ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Resizes behind the form's back, through QWidget instead of the client size setters, as a
    // user dragging the border would. Form and children must follow.
    form->QWidget::resize(350, 220);
    QTest::qWait(20);
    EXPECT_EQ(form->ClientWidth(), 350);
    EXPECT_EQ(form->ClientHeight(), 220);
    // A single entry, already with the new client size: showing the form earlier must not have
    // raised a resize of its own.
    EXPECT_EQ(seen, std::vector<QSize>{QSize(350, 220)});
}

// ---- Ownership ----

TEST(PlatformComponents, OwnedInCreationOrderAndFoundByName) {
    TForm form(nullptr);
    auto* panel = Plain(&form, &form, TAlign::alNone, 0, 0, 10, 10);
    panel->Name = "Panel1";
    auto* label = Add<TLabel>(&form, panel, TAlign::alNone, 0, 0, 5, 5);
    label->Name = "Label4";
    auto* timer = new TTimer(&form, &form);
    timer->Name = "Timer1";
    // Owned by the panel, not the form.
    auto* deep = Add<TLabel>(panel, panel, TAlign::alNone, 0, 0, 5, 5);
    deep->Name = "Deep";

    // The owner counts, not the parent: label sits in the panel but belongs to the form, while
    // deep belongs to the panel and is missing here.
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(0), panel);
    EXPECT_EQ(form.Components(1), label);
    EXPECT_EQ(form.Components(2), timer);
    EXPECT_EQ(label->Owner(), &form);

    struct Lookup {
        const char* name;
        TComponent* found;
    };
    // The lookup ignores case, searches the form's own components without descending into the
    // panel's, and finds nothing for an empty name, even though a component may have no name.
    const Lookup lookups[] = {{"Panel1", panel},   {"label4", label}, {"TIMER1", timer},
                              {"Label5", nullptr}, {"Deep", nullptr}, {"", nullptr}};
    for (const Lookup& l : lookups) EXPECT_EQ(form.FindComponent(l.name), l.found) << l.name;
    EXPECT_EQ(dynamic_cast<TLabel*>(form.FindComponent("Label4")), label);

    // Deleting an owned component must also take it off the owner's list; otherwise the count
    // would stay at 3 and the lookup would touch freed memory.
    delete timer;
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.FindComponent("Timer1"), nullptr);
}

// ---- Font units and MulDiv ----

TEST(PlatformFontUnits, HeightToSizeAt96Dpi) {
    // The size is the height times 72 / 96, rounded: 15 gives 11.25 and so 11, 17 gives 12.75 and
    // so 13. For 18 it is exactly 13.5, and the half goes up to 14.
    const std::pair<int, int> pairs[] = {{-15, 11}, {-16, 12}, {-17, 13}, {-18, 14},
                                         {-20, 15}, {-23, 17}, {-13, 10}};
    for (const auto& [height, size] : pairs) {
        TFont f;
        f.Height = height;
        EXPECT_EQ(f.Size(), size) << height;
    }
}

TEST(PlatformFontUnits, SizeToHeightAt96Dpi) {
    // Height = -MulDiv(Size, 96, 72); 14 pt is 18.67 px and rounds to 19, so -18 does not
    // come back from its own size.
    const std::pair<int, int> pairs[] = {{11, -15}, {12, -16}, {13, -17}, {14, -19},
                                         {15, -20}, {17, -23}, {10, -13}};
    for (const auto& [size, height] : pairs) {
        TFont f;
        f.SetSize(size);
        EXPECT_EQ(f.Height, height) << size;
    }
}

// Checks a * b / c with exact halves of either sign: 5 / 2 gives 3, not the even 2, and -5 / 2
// gives -3. The product 100000 * 100000 does not fit in 32 bits and must be formed in a wider
// type. A divisor of zero answers -1 instead of dividing.
TEST(PlatformMulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, r;
    };
    const Case cases[] = {
        {3, 1, 2, 2},
        {5, 1, 2, 3},
        {-3, 1, 2, -2},
        {-5, 1, 2, -3},
        {3, -1, 2, -2},
        {3, 1, -2, -2},
        {-3, -1, 2, 2},
        {-3, 1, -2, 2},
        {-3, -1, -2, -2},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {-1, 1, 3, 0},
        {18, 72, 96, 14},
        {14, 96, 72, 19},
        {7, 5, 1, 35},
        {100000, 100000, 100000, 100000},
        {0, 5, 7, 0},
        {7, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << " * " << c.b << " / " << c.c;
}

// ---- Window-long calls and the system version ----

TEST(PlatformWindowLong, StyleReadsAndWritesBack) {
    TForm form(nullptr);
    auto* tb = Add<TTrackBar>(&form, &form, TAlign::alNone, 2, 359, 153, 25);
    const int32_t style = GetWindowLongW(tb, GWL_STYLE);
    EXPECT_TRUE(style & TBS_ENABLESELRANGE);
    // The call returns the style as it was before, not the new one; the next line reads back what
    // was stored.
    EXPECT_EQ(SetWindowLongW(tb, GWL_STYLE, style & ~int32_t(TBS_ENABLESELRANGE)), style);
    EXPECT_EQ(GetWindowLongW(tb, GWL_STYLE), style & ~int32_t(TBS_ENABLESELRANGE));
    // Other indexes and no window read zero and change nothing.
    EXPECT_EQ(SetWindowLongW(tb, -20, 0x7), 0);
    EXPECT_EQ(GetWindowLongW(tb, -20), 0);
    // Read once more to show that the write to the other index did not land in the style.
    EXPECT_EQ(GetWindowLongW(tb, GWL_STYLE), style & ~int32_t(TBS_ENABLESELRANGE));
    EXPECT_EQ(GetWindowLongW(nullptr, GWL_STYLE), 0);
}

// Compares pictures of the same track bar: with a range, with the range emptied, and with the
// range set but its style bit cleared. The last two must be identical, so the bit alone has to
// hide the range.
TEST(PlatformWindowLong, ClearedSelectionStyleHidesTheRange) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    auto* tb = Add<TTrackBar>(&form, &form, TAlign::alNone, 2, 10, 153, 25);
    tb->SetMin(1);
    tb->SetMax(512);
    tb->SetPosition(6);
    tb->SetSelEnd(300);
    const QImage withRange = tb->grab().toImage();
    tb->SetSelEnd(0);
    const QImage noRange = tb->grab().toImage();
    // Without this check the final comparison would also pass if a range made no difference to the
    // picture.
    ASSERT_NE(withRange, noRange) << "the selection range is never drawn at all";

    tb->SetSelEnd(300);
    SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) & ~int32_t(TBS_ENABLESELRANGE));
    // 0x27 combines SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER and SWP_FRAMECHANGED, so the zeros for
    // position and size are ignored and the bar stays where it was.
    EXPECT_TRUE(SetWindowPos(tb, nullptr, 0, 0, 0, 0, 0x27));
    ExpectBounds(tb, Rect(2, 10, 155, 35), "track bar");
    EXPECT_EQ(tb->grab().toImage(), noRange);
}

TEST(PlatformWindowLong, SetWindowPosHonoursItsFlags) {
    struct Case {
        unsigned flags;
        TRect expected;
    };
    // The call asks for (1, 2) and 30 x 40 on a panel at (10, 20) of 50 x 40. SWP_NOSIZE keeps 50
    // x 40 and gives 1 + 50 = 51 as the right edge; SWP_NOMOVE keeps (10, 20) and gives 10 + 30 =
    // 40.
    const Case cases[] = {
        {SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED, Rect(10, 20, 60, 60)},
        {SWP_NOZORDER, Rect(1, 2, 31, 42)},
        {SWP_NOSIZE | SWP_NOZORDER, Rect(1, 2, 51, 42)},
        {SWP_NOMOVE | SWP_NOZORDER, Rect(10, 20, 40, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TForm form(nullptr);
        auto* p = Plain(&form, &form, TAlign::alNone, 10, 20, 50, 40);
        EXPECT_TRUE(SetWindowPos(p, nullptr, 1, 2, 30, 40, c.flags));
        ExpectBounds(p, c.expected, "panel");
    }
    EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 0, 0, 0x27));
}

// The major version the program starts on is the window's test; here, only the size.
TEST(PlatformSystemVersion, RealQueryAnswersOnlyAWholeStructure) {
    Sys().Reset();
    // Five 32-bit fields and 128 characters of 16 bits: 20 + 256. A wider character type would
    // change the size and break this.
    EXPECT_EQ(sizeof(OSVERSIONINFOW), 276u);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwOSVersionInfoSize, 276u);
    OSVERSIONINFOW small{};
    // 20 covers the numeric fields but not the text after them; a size that is not the whole
    // structure must be refused.
    small.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(GetVersionExW(&small));
}

// ---- Fonts ----

struct FontCase {
    const char* name;
    // The family expected both in the list of candidates and as the font Qt finally picks.
    const char* family;
};

// The two spellings of Arial show that case does not matter. The two Japanese names differ in one
// letter and must still lead to different families.
const FontCase kFontCases[] = {
    {"arial", "Liberation Sans"},      {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"},
};

TEST(PlatformFonts, KnownNamesResolveToInstalledFamilies) {
    for (const FontCase& c : kFontCases) {
        // The names in the table are UTF-8 and two of them are not ASCII, so they are converted
        // explicitly.
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FontFamilies(name).contains(c.family));
        // Every list can show Japanese captions.
        EXPECT_TRUE(FontFamilies(name).contains("IPAPGothic"));
        TFont f;
        f.Name = name;
        f.Height = -20;
        const QFontInfo info(ToQFont(f));
        // QFontInfo tells which font is really used, not which was asked for, so this fails when
        // the family is not installed. The negative height of -20 becomes a size of 20 pixels.
        EXPECT_EQ(info.family(), c.family);
        EXPECT_EQ(info.pixelSize(), 20);
    }
}

// Pins the metrics that text placement rests on: two digits at 45 pixels advance by 25 each. The
// numbers belong to the substituted family, so a different font for Arial changes them.
TEST(PlatformFonts, ArialDigitsHaveTheirKnownExtent) {
    TFont f;
    f.Name = "arial";
    f.Height = -45;
    const QFontMetrics m(ToQFont(f));
    EXPECT_EQ(m.horizontalAdvance("77"), 50);
    EXPECT_EQ(m.height(), 51);
}

}  // namespace

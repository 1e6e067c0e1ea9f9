// A thousand full redraws and a thousand copies leave the process's memory where it was:
// the heap in use (malloc's own count) and the resident size, measured after a warm-up
// that fills Qt's caches of fonts and glyphs.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>
#include <functional>
#include <iostream>

#include "form_fixture.h"
#include "platform/clipbrd.h"
#include "platform/system_calls.h"

namespace {

// Less than a leak of 256 bytes a redraw or copy would add up to.
constexpr long long kHeapSlack = 256 * 1000;
// The resident size also moves with how the allocator keeps freed pages.
constexpr long long kResidentSlack = 8 << 20;

struct Memory {
    long long heap;      // bytes malloc has handed out and not got back
    long long resident;  // bytes of the process in memory
};

Memory Now() {
    Memory m{static_cast<long long>(mallinfo2().uordblks), 0};
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    m.resident = resident * 4096;
    return m;
}

class NoGrowthTest : public FormTest {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
        FormTest::SetUp();
        form = MakeForm();
        form->Timer1->SetEnabled(false);  // its start-up tick would add a redraw
        form->TrackBar1->SetPosition(60);
    }
    void TearDown() override {
        vcl::Sys().keyboardModifiers = nullptr;
        FormTest::TearDown();
    }

    // Memory with the clipboard empty, so that the last copy, whose size depends on its
    // text mode, does not count.
    static Memory Settled() {
        QGuiApplication::clipboard()->clear();
        QCoreApplication::processEvents();
        return Now();
    }

    // Memory after `times` runs of `action`, against that after `warmUp` runs of the same.
    void ExpectNoGrowth(const char* what, int warmUp, int times,
                        const std::function<void(int)>& action) {
        for (int i = 0; i < warmUp; ++i) action(i);
        const Memory before = Settled();
        for (int i = 0; i < times; ++i) action(i);
        const Memory after = Settled();
        std::cout << what << ": heap in use " << before.heap << " -> " << after.heap
                  << " bytes, resident " << before.resident << " -> " << after.resident
                  << " bytes\n";
        EXPECT_GT(before.heap, 0) << "malloc reports its heap";
        EXPECT_LT(after.heap - before.heap, kHeapSlack) << what;
        EXPECT_LT(after.resident - before.resident, kResidentSlack) << what;
    }

    std::unique_ptr<Tform1> form;
};

TEST_F(NoGrowthTest, ThousandFullRedraws) {
    const int before = form->RedrawCount;
    // Each text mode and outlines on and off, so that every path of the renderer runs.
    ExpectNoGrowth("1000 full redraws", 50, 1000, [this](int i) {
        form->ShowvalMode = i % 3;
        form->bdrStyle = i % 2 == 0;
        form->Redraw();
    });
    EXPECT_EQ(form->RedrawCount - before, 1050);
}

TEST_F(NoGrowthTest, ThousandCopiesPlainAndWithShift) {
    // A metafile of 60 rows takes ten times as long as one of 20 and finds no more: every
    // cell of 20 rows gets its text, a record leaked per cell would leak more than the
    // slack over 210 cells, and the plain copy is the whole picture at any row count.
    form->TrackBar1->SetPosition(20);
    int shifted = 0, plain = 0;
    // The heap in use creeps up over the first few hundred metafiles with text, then stays.
    ExpectNoGrowth("1000 copies", 500, 1000, [&](int i) {
        const bool shift = i % 2 == 1;
        // Each text mode and outlines on and off in both kinds of copy.
        form->ShowvalMode = i / 2 % 3;
        form->bdrStyle = i / 6 % 2 == 0;
        vcl::Sys().keyboardModifiers = [shift] {
            return shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
        };
        form->BtnCopy->Click();
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        if (clip && (shift ? clip->hasFormat(vcl::kEmfMime) : clip->hasImage()))
            ++(shift ? shifted : plain);
    });
    EXPECT_EQ(shifted, 750) << "every Shift copy put a metafile on the clipboard";
    EXPECT_EQ(plain, 750) << "every plain copy put the bitmap on the clipboard";
}

}  // namespace

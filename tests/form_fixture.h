#pragma once
// The main window as the program creates it, with the system calls replaced by
// recorders, so that no test opens a real message box. The monitor makes the display
// scale exactly 1, so the window keeps its design sizes unless a test says otherwise.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <vector>

#include "app/lodraform.h"
#include "platform/system_calls.h"
#include "test_helpers.h"

struct RecordedSystem {
    std::vector<vcl::MessageBoxCall> boxes;
    int majorVersion = 10;
    std::vector<vcl::TMonitor> monitors = {Monitor(0, 0, 827, 626)};

    void Install() {
        vcl::Sys().Reset();
        vcl::Sys().getVersion = [this](vcl::OSVERSIONINFOW* info) {
            info->dwMajorVersion = static_cast<uint32_t>(majorVersion);
            return true;
        };
        vcl::Sys().messageBox = [this](const vcl::MessageBoxCall& c) { boxes.push_back(c); };
        vcl::Sys().monitors = [this] { return monitors; };
    }
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        system.Install();
        vcl::Application()->SetTitle("Lodra");
    }
    void TearDown() override { vcl::Sys().Reset(); }

    // Runs the window's creation and its create handler, as the program entry does.
    std::unique_ptr<Tform1> MakeForm() {
        auto f = std::make_unique<Tform1>(nullptr);
        f->DoCreate();
        return f;
    }

    // The window shown and active for real input. Its start-up tick is stopped, so that
    // no redraw comes in the middle of what a test counts.
    std::unique_ptr<Tform1> MakeActiveForm() {
        auto f = MakeForm();
        f->Timer1->SetEnabled(false);
        f->ShowForm();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }

    RecordedSystem system;
};

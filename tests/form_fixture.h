#pragma once
// The main window as the program creates it, with the system calls replaced by
// recorders, so that no test opens a real message box.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/lodraform.h"
#include "platform/win32.h"

struct RecordedSystem {
    std::vector<vcl::MessageBoxCall> boxes;
    int majorVersion = 10;

    void Install() {
        vcl::Sys().Reset();
        vcl::Sys().getVersion = [this](vcl::OSVERSIONINFOW* info) {
            info->dwMajorVersion = static_cast<uint32_t>(majorVersion);
            return true;
        };
        vcl::Sys().messageBox = [this](const vcl::MessageBoxCall& c) { boxes.push_back(c); };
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

    RecordedSystem system;
};

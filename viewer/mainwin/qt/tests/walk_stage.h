#pragma once

#include "frmMainWindow.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// The program folder a walk of the real start procedure runs in: a private
// copy of the staged one (the procedure writes to its program folder), with
// the shared state reset. Empty when no sample disc is staged.
inline std::filesystem::path walkProgramDir()
{
    if (!std::filesystem::exists(testsupport::stageDir() / "program/ORVA.INI"))
        return {};
    orva::resetDeclare();
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return testsupport::privateStage(test->name()) / "program";
}

// Runs the real start procedure; window holds the main window it shows, of
// the edition that windows makes.
inline void startViewer(std::unique_ptr<orva::FrmMainWindow> &window, orva::ViewerWindows windows)
{
    sub_Routines::Show_Main_Window = [&window, windows = std::move(windows)] {
        window = orva::Make_Main_Window(windows);
        window->form().Form_Load();
    };
    sub_Routines::Main();
}

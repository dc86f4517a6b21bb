#pragma once

#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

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

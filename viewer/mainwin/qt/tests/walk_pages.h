#pragma once

#include "walk_stage.h"

#include <filesystem>
#include <string>
#include <vector>

// The pages the viewer generates into its work folder (the .HTM files of
// sub_Declare.TempDir) as a walk leaves them at each of its steps, kept under
// the build tree's artifacts/pages/WALK/FORM/NNN-STEP, the test's own folders
// written as %STAGE% and %WORK%, and an edition's name on the Jet form (the
// walk types it as a customer) as on the SQLite form. Once the walk has passed, its pages are
// compared byte for byte with those of the same walk on the other form of the
// disc, when that walk has passed in the same run (the same test program,
// started by the same CTest run): whichever of the two ends last compares.
class WalkPages {
public:
    // A new record for the current test, whose private stage is stage.
    WalkPages(DiscForm form, std::filesystem::path stage);

    // The pages as they are now, as the step's; only those named in only
    // (without regard to case) when it names any.
    void record(const std::string &step, const std::vector<std::string> &only = {});

    // The walk has passed: its record is complete, and compared with the
    // other form's when that one is too. A difference is a test failure.
    void finish();

private:
    std::filesystem::path recordOf(DiscForm form) const;

    DiscForm m_form;
    std::filesystem::path m_stage;
    std::filesystem::path m_walk; // artifacts/pages/WALK
    std::string m_ownName;        // an edition's name on the Jet form: XP_Jet
    std::string m_sharedName;     // and on the SQLite form: XP
    int m_steps = 0;
};

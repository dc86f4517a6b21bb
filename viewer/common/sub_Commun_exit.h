#pragma once

#include <filesystem>

namespace sub_Commun {

// The normal end of the viewer: deletes the temporary files of the work folder
// (the pages tmp*.htm and the fixed list of pictures and pages the windows
// write there), closes the databases and ends the process with code 0. Other
// files of the work folder are left alone, unless it is the folder this
// process made for itself (Set_Own_Work_Folder): then the folder goes with
// all it holds. Reports nothing. Does not return unless a test's end handler
// does.
void Clean_Up_And_End();

// Names the folder that this process created as its private work folder;
// empty: none. The folder is removed with all it holds at every end of the
// process (std::exit, hence platform::endProcess), with or without the
// clean-up.
void Set_Own_Work_Folder(const std::filesystem::path &folder);

} // namespace sub_Commun

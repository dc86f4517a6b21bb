#pragma once

#include <filesystem>

namespace sub_Commun {

// The normal end of the viewer: deletes the temporary files of the work folder
// (the pages tmp*.htm and the fixed list of pictures and pages the windows
// write there), closes the databases and ends the process with code 0. Other
// files of the work folder are left alone, unless it is the folder this
// process made for itself (Set_Own_Work_Folder): then the work copy of the
// work database and the converted drawing go as well, and the folder is
// removed when nothing else is left in it. Reports nothing. Does not return
// unless a test's end handler does.
void Clean_Up_And_End();

// Names the folder that this process created as its private work folder;
// empty: none.
void Set_Own_Work_Folder(const std::filesystem::path &folder);

} // namespace sub_Commun

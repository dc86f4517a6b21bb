#pragma once

#include <filesystem>
#include <string>

// Extraction of the drawing archives and of the local pages pack.
namespace VBUnzBas {

// Answers of Unzip_Files.
enum UnzipCode : int {
    UnzOk = 0,
    UnzWarning = 1,     // some members were refused (their names would leave the target folder)
    UnzError = 2,       // a member could not be read or written, or was too large
    UnzBadArchive = 3,  // the archive cannot be read
    UnzNoArchive = 9,   // the archive does not exist
    UnzNoMatch = 11,    // no member has the name asked for
};

// The zip layer is linked into the program: always there.
constexpr bool Unzip_Available()
{
    return true;
}

// Extracts from archive into target (an existing folder), overwriting without
// asking. With keepFolders the archive's folders are recreated under target,
// otherwise every file lands directly in target. With an include name, only
// the first member whose file name (its folder left aside) equals it without
// regard to case is extracted, under the name asked for; with none, every
// member is. A member whose name is absolute, holds a drive or a device name
// or a ".." component is refused: nothing is ever written outside target.
// Names are cp1252 text; archive and target are looked up without regard to
// case. A member whose size is out of proportion with the archive, or above
// a limit no drawing or page pack comes near, is refused with a message on
// the error stream, as is one the file system has no room for: nothing is
// written for it. The members to extract are held to the same limit and room
// test together: an archive whose members exceed them is refused whole,
// before anything is written. written, when given, receives the path of the last file
// written.
int Unzip_Files(const std::filesystem::path &archive, const std::filesystem::path &target, bool keepFolders,
                const std::string &include = {}, std::filesystem::path *written = nullptr);

// Extracts the drawing NUMIMG.TIF from the archive <DrawingsDir>/<SMOD>.zip
// into the work folder, flat; returns the path of the extracted file, or the
// empty text on any failure.
std::string Extract_Drawing(const std::string &NUMIMG, const std::string &SMOD);

// Unpacks local.zip of the program folder into the program folder, keeping
// its folders. The answer is not used: missing pages show later as missing.
void Extract_Local_Pack();

} // namespace VBUnzBas

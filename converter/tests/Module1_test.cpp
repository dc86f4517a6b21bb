/*
 * Checks the functions of Module1 that form names, converter arguments and texts, mostly with
 * tables of inputs and expected results. These functions supply what a run needs: where a picture
 * goes, whether the size is acceptable, how the converter is called, and how its messages and the
 * progress are worded. Converter_Program also looks at the environment and the disk, so its
 * fixture sets up both and restores the settings afterwards.
 */
#include "Module1.h"

#include "folders.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct TextCase {
    const char *name;
    std::string input;
    std::string expected;
};

// Slash and backslash both separate, and the last of either kind decides. A path that ends in a
// separator has an empty file name.
TEST(GetFileName, PartAfterLastSeparator)
{
    const TextCase cases[] = {
        {"slashes", "/src/A12/A1234567.TIF", "A1234567.TIF"},
        {"backslashes", "V:\\htdocs\\dessins\\A12\\A1234567.TIF", "A1234567.TIF"},
        {"mixed", "src\\A12/B.tif", "B.tif"},
        {"none", "A1234567.TIF", "A1234567.TIF"},
        {"folder", "/src/A12/", ""},
    };
    for (const TextCase &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Module1::Get_FileName(row.input), row.expected);
    }
}

// The separator added is a slash, but a closing backslash is accepted as it is. Empty text becomes
// "/".
TEST(AddBackslash, OneSeparatorAtTheEnd)
{
    const TextCase cases[] = {
        {"empty", "", "/"},
        {"missing", "/out", "/out/"},
        {"present", "/out/", "/out/"},
        {"backslash present", "K:\\EXPORT\\", "K:\\EXPORT\\"},
    };
    for (const TextCase &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Module1::Add_Backslash(row.input), row.expected);
    }
}

TEST(OutputPlace, GroupFromTheNameBaseWithoutExtension)
{
    struct Case {
        const char *name;
        std::string source;
        std::string root;
        std::string folder;
        std::string file;
    };
    // The group is the first three characters of the name, and the picture's name is all but the
    // last four plus ".gif", whatever those four are: Thumbs.db gives Thumb.gif, and ABCDE gives
    // A.gif. An escape is \x81 with six hex digits; its literals are split so that the digits do
    // not join the \x81.
    const Case cases[] = {
        {"usual", "/src/A12/A1234567.TIF", "/out/", "/out/A12", "/out/A12/A1234567.gif"},
        {"root without separator", "/src/A12/A1234567.TIF", "/out", "/out/A12", "/out/A12/A1234567.gif"},
        {"group not the source folder", "/src/X99/A1234567.TIF", "/out/", "/out/A12", "/out/A12/A1234567.gif"},
        {"any extension", "/src/Thumbs.db", "/out/", "/out/Thu", "/out/Thu/Thumb.gif"},
        {"five characters", "/src/ABCDE", "/out/", "/out/ABC", "/out/ABC/A.gif"},
        {"backslash source", "V:\\dessins\\C08\\C0812345.TIF", "K:\\EXPORT\\", "K:\\EXPORT\\C08",
         "K:\\EXPORT\\C08/C0812345.gif"},
        // Letters outside cp1252 (as their escapes) count as one character each.
        {"letters outside cp1252", "/src/\x81" "000141\x81" "00015A" "1\x81" "000105.TIF", "/out/",
         "/out/\x81" "000141\x81" "00015A" "1",
         "/out/\x81" "000141\x81" "00015A" "1/\x81" "000141\x81" "00015A" "1\x81" "000105.gif"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Module1::OutputPlace place;
        ASSERT_TRUE(Module1::Output_Place(row.source, row.root, place));
        EXPECT_EQ(place.folder, row.folder);
        EXPECT_EQ(place.file, row.file);
    }
}

// Five characters are the least, since four are cut off and one must remain. The last name is 16
// bytes long but has only four characters, two of them escapes, so it is refused.
TEST(OutputPlace, NameTooShortGivesNone)
{
    for (const std::string source : {"/src/ABCD", "/src/abc", "/src/", "/src/\x81" "000141\x81" "00015A.g"}) {
        SCOPED_TRACE(source);
        Module1::OutputPlace place;
        EXPECT_FALSE(Module1::Output_Place(source, "/out/", place));
    }
}

TEST(ValidSize, WholePixelGeometriesOnly)
{
    struct Case {
        const char *size;
        bool valid;
    };
    // Digits on at least one side of a small x are required, or digits alone. A ">" is refused
    // here because Convert_Args adds it. Signs, decimals, a capital X and a second x are refused
    // too.
    const Case cases[] = {{"400x473", true}, {"400", true},     {"400x", true},       {"x473", true},
                          {"", false},       {"x", false},      {"400x473>", false},  {"400x473\" -x", false},
                          {"40.5x3", false}, {"400X473", false}, {"400x473x2", false}, {"-400", false}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(Module1::Valid_Size(row.size), row.valid);
    }
}

// The drawing read as TIFF first, the limits, the GIF output; the converter
// runs in the drawing's folder.
TEST(ConvertArgs, InputFirstThenLimitsThenGifOutput)
{
    const std::vector<std::string> expected = {"tiff:/src/A12/A1234567.TIF", "-define", "filename:literal=true",
                                               "-geometry", "400x473>", "-colors", "16", "gif:/out/A12/.part"};
    // The blanks around the size are dropped before the ">" is added.
    const platform::ImageConversion run = Module1::Convert_Args("/src/A12/A1234567.TIF", "  400x473 ", "/out/A12/.part");
    EXPECT_EQ(run.args, expected);
    EXPECT_EQ(run.workingDir, fs::path("/src/A12"));
}

TEST(ConvertArgs, RelativeNamesBecomeAbsolute)
{
    // The converter runs in the drawing's folder, where a relative output name would point to the
    // wrong place. A full path also keeps a name such as -help.tif from starting with a dash.
    const platform::ImageConversion run = Module1::Convert_Args("-help.tif", "400x473", "out.gif");
    EXPECT_EQ(run.args.front(), "tiff:" + (fs::current_path() / "-help.tif").native());
    EXPECT_EQ(run.args.back(), "gif:" + (fs::current_path() / "out.gif").native());
    EXPECT_EQ(run.workingDir, fs::current_path());
}

// The converter's lines as a user reads them: its name, the failing routine
// and the place in its source left out, file names kept.
TEST(DamageWarning, OnlyWarningsOfDamagedInputCount)
{
    struct Case {
        const char *messages;
        const char *damage;
    };
    // The first line that tells of damage is returned, even after harmless ones: in the third row
    // the unknown field is passed over and the later Premature EOL is not added. Unknown fields
    // alone give an empty result. LZWDecode stays because it belongs to the message, and so does
    // `a.tif', whereas `Fax4Decode' before the place in the source goes.
    const Case cases[] = {
        {"", ""},
        {"convert: Unknown field with tag 33723 (0x837b) encountered. `TIFFReadDirectory' @ warning/tiff.c/TIFFWarnings/981.\n",
         ""},
        {"convert: Unknown field with tag 292 encountered.\n"
         "convert: Premature EOF at line 268 of strip 0 (x 58). `Fax4Decode' @ warning/tiff.c/TIFFWarnings/981.\n"
         "convert: Premature EOL at line 268 of strip 0.\n",
         "Premature EOF at line 268 of strip 0 (x 58)."},
        {"convert: LZWDecode: Not enough data at scanline 12 (short 400 bytes).", "LZWDecode: Not enough data at scanline 12 (short 400 bytes)."},
        {"convert: Read error at scanline 4; got 0 bytes, expected 2000.\r\n", "Read error at scanline 4; got 0 bytes, expected 2000."},
        {"convert: corrupt image `a.tif'\n", "corrupt image `a.tif'"},
        {"convert: insufficient image data in file `a.tif' @ error/tiff.c/ReadTIFFImage.\n",
         "insufficient image data in file `a.tif'"},
        {"convert: Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength.\n",
         "Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.messages);
        EXPECT_EQ(Module1::Damage_Warning(c.messages), c.damage);
    }
}

TEST(FirstMessage, TheConvertersFirstLineAsAUserReadsIt)
{
    struct Case {
        const char *messages;
        const char *first;
    };
    // Blank lines do not count, so a text made only of them gives an empty result. The program
    // name is cut off whatever its suffix, as with convert-im6.q16. The converter's UTF-8 bytes
    // \xc3\xa9 become the single byte \xe9 that the form uses.
    const Case cases[] = {
        {"", ""},
        {"\n  \r\n", ""},
        {"convert-im6.q16: Not a TIFF file, bad magic number 19280 (0x4b50). `TIFFClientOpen' @ error/tiff.c/TIFFErrors/596.\n"
         "convert-im6.q16: no images defined `gif:/out/M45/.part' @ error/convert.c/ConvertImageCommand/3229.\n",
         "Not a TIFF file, bad magic number 19280 (0x4b50)."},
        {"convert: unable to open image `/src/\xc3\xa9t\xc3\xa9/a.tif': Permission denied @ error/blob.c/OpenBlob/2924.\n",
         "unable to open image `/src/\xe9t\xe9/a.tif': Permission denied"},
        {"Segmentation fault\n", "Segmentation fault"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.messages);
        EXPECT_EQ(Module1::First_Message(c.messages), c.first);
    }
}

TEST(ProgressText, TwoIntegerAndTwoDecimalDigits)
{
    struct Case {
        std::int64_t i;
        std::int64_t n;
        const char *text;
    };
    // Values are rounded to two decimals: 1 of 32 is 3.125 percent and shows as 03.13, while one
    // in a million shows as 00.00.
    const Case cases[] = {{0, 3, " (00.00%)"}, {1, 3, " (33.33%)"},  {2, 3, " (66.67%)"},
                          {1, 32, " (03.13%)"}, {999, 1000, " (99.90%)"}, {1, 1000000, " (00.00%)"}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Module1::Progress_Text(row.i, row.n), row.text);
    }
}

TEST(TimeLeft, ElapsedTimesFilesLeftOverFilesDone)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds elapsed;
        std::int64_t done;
        std::int64_t total;
        const char *text;
    };
    // With 10 of 40 files done in 30 minutes, 30 * 30 / 10 = 90 minutes are left. Hours run on
    // past 24 instead of turning into days. With nothing done there is nothing to divide by, and
    // the result is zero.
    const Case cases[] = {
        {"quarter done in half an hour", 30min, 10, 40, "01:30:00"},
        {"last file", 5min, 3, 3, "00:00:00"},
        {"one of three", 2s, 1, 3, "00:00:04"},
        {"rounds to the second", 1500ms, 1, 2, "00:00:02"},
        {"past a day", 25h, 1, 2, "25:00:00"},
        {"nothing done", 10s, 0, 3, "00:00:00"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Module1::Time_Left(row.elapsed, row.done, row.total), row.text);
    }
}

TEST(ListingTime, SecondsBetweenTwoClockReadings)
{
    EXPECT_EQ(Module1::Listing_Time(100.0f, 102.5f), "Temps : 2.5 secondes");
    EXPECT_EQ(Module1::Listing_Time(100.0f, 100.0f), "Temps : 0 secondes");
    // The clock counts seconds since midnight, so an end below the start means that midnight has
    // passed: 1 - 86399 + 86400 = 2.
    EXPECT_EQ(Module1::Listing_Time(86399.0f, 1.0f), "Temps : 2 secondes");
}

// The install folder comes from the environment; the program folder is overridden.
class ConverterProgram : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::freshDir("brimsel-converter-program");
        // Both settings belong to the whole process, so the old value is kept for TearDown. It is
        // copied into a string because setenv may invalidate the pointer that getenv returned.
        const char *install = std::getenv("ORVA_INSTALL_DIR");
        m_oldInstall = install ? install : "";
        setenv("ORVA_INSTALL_DIR", (m_dir / "install").c_str(), 1);
        platform::setProgramDir(m_dir / "program");
        fs::create_directories(m_dir / "program");
        fs::create_directories(m_dir / "install");
    }
    void TearDown() override
    {
        // An empty path takes the override away again.
        platform::setProgramDir({});
        setenv("ORVA_INSTALL_DIR", m_oldInstall.c_str(), 1);
    }
    // Creates a small script under the given name and returns its path. Without the execute bits
    // it is a file that cannot be run.
    fs::path tool(const fs::path &path, bool executable = true)
    {
        testsupport::writeFile(path, "#!/bin/sh\n");
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }
    fs::path m_dir;
    std::string m_oldInstall;
};

TEST_F(ConverterProgram, ProgramFolderFirstThenInstallFolderThenPath)
{
    // With both folders empty the bare name is returned, which leaves the search to the PATH.
    EXPECT_EQ(Module1::Converter_Program(), fs::path("convert"));
    // Spelled with a capital on purpose: the name is matched without regard to case, and the
    // result carries the spelling on disk.
    const fs::path installed = tool(m_dir / "install" / "Convert");
    EXPECT_EQ(Module1::Converter_Program(), installed);
    const fs::path beside = tool(m_dir / "program" / "convert");
    EXPECT_EQ(Module1::Converter_Program(), beside);
}

// A file without execute permission and a folder of the right name are both passed over, so the
// search falls through to the bare name.
TEST_F(ConverterProgram, FileThatCannotRunIsPassedOver)
{
    tool(m_dir / "program" / "convert", false);
    fs::create_directories(m_dir / "install" / "convert");
    EXPECT_EQ(Module1::Converter_Program(), fs::path("convert"));
}

} // namespace

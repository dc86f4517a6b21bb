#include "Form1.h"
#include "files.h"

#include "form1_fakes.h"

#include "process.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct GifHeader {
    bool valid = false;
    int width = 0;
    int height = 0;
    int colours = 0; // entries of the global colour table
};

GifHeader readGifHeader(const fs::path &file)
{
    const std::string bytes = testsupport::readFile(file);
    GifHeader header;
    if (bytes.size() < 13 || (bytes.compare(0, 6, "GIF89a") != 0 && bytes.compare(0, 6, "GIF87a") != 0))
        return header;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    header.valid = true;
    header.width = byte(6) | byte(7) << 8;
    header.height = byte(8) | byte(9) << 8;
    if (byte(10) & 0x80)
        header.colours = 2 << (byte(10) & 0x07);
    return header;
}

std::uint32_t le(const std::string &bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

void putLe(std::string &bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// A grey uncompressed drawing of rowsPerStrip rows a strip, its directory
// first, whose writing stopped half way: the strips of the lower half are
// not in the file (offset and length 0).
std::string stripsMissing(std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip)
{
    const std::uint32_t strips = height / rowsPerStrip;
    const std::uint32_t stripBytes = width * rowsPerStrip;
    const std::uint32_t entries = 10;
    const std::uint32_t offsetsAt = 8 + 2 + 12 * entries + 4;
    const std::uint32_t lengthsAt = offsetsAt + 4 * strips;
    const std::uint32_t dataAt = lengthsAt + 4 * strips;
    std::string out = "II*";
    out += '\0';
    putLe(out, 8, 4);
    putLe(out, entries, 2);
    const auto entry = [&out](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        putLe(out, tag, 2);
        putLe(out, type, 2);
        putLe(out, count, 4);
        putLe(out, value, 4);
    };
    entry(256, 3, 1, width);
    entry(257, 3, 1, height);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1); // no compression
    entry(262, 3, 1, 1);
    entry(273, 4, strips, offsetsAt);
    entry(277, 3, 1, 1);
    entry(278, 3, 1, rowsPerStrip);
    entry(279, 4, strips, lengthsAt);
    entry(284, 3, 1, 1);
    putLe(out, 0, 4);
    const std::uint32_t written = strips / 2;
    for (std::uint32_t i = 0; i < strips; ++i)
        putLe(out, i < written ? dataAt + i * stripBytes : 0, 4);
    for (std::uint32_t i = 0; i < strips; ++i)
        putLe(out, i < written ? stripBytes : 0, 4);
    return out + std::string(written * stripBytes, '\x80');
}

// The drawing of a little-endian TIFF of one strip, rewritten with its
// directory first and its strip cut to half, the strip's length saying so: the
// file reads as a whole picture whose data ends early, as a drawing cut short
// in a copy does.
std::string cutShort(const std::string &tiff)
{
    const std::uint32_t directory = le(tiff, 4, 4);
    const std::uint32_t count = le(tiff, directory, 2);
    struct Entry {
        std::uint32_t tag, type, count, value;
    };
    std::vector<Entry> kept;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = directory + 2 + 12 * i;
        const Entry e{le(tiff, at, 2), le(tiff, at + 2, 2), le(tiff, at + 4, 4), le(tiff, at + 8, 4)};
        if (e.tag == 273)
            offset = e.value;
        else if (e.tag == 279)
            length = e.value;
        if (e.count == 1 && (e.type == 3 || e.type == 4))
            kept.push_back(e);
    }
    const std::string strip = tiff.substr(offset, length / 2);
    const std::uint32_t data = 8 + 2 + 12 * static_cast<std::uint32_t>(kept.size()) + 4;
    std::string out = "II*";
    out += '\0';
    putLe(out, 8, 4);
    putLe(out, static_cast<std::uint32_t>(kept.size()), 2);
    for (const Entry &e : kept) {
        putLe(out, e.tag, 2);
        putLe(out, e.type, 2);
        putLe(out, 1, 4);
        const std::uint32_t value = e.tag == 273 ? data : e.tag == 279 ? static_cast<std::uint32_t>(strip.size()) : e.value;
        putLe(out, value, e.type == 3 ? 2 : 4);
        if (e.type == 3)
            putLe(out, 0, 2);
    }
    putLe(out, 0, 4);
    return out + strip;
}

// A source tree of real TIFF drawings, one of them damaged, converted by the
// real converter into a fresh destination.
class RealConversion : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::freshDir("brimsel-real");
        drawing("A12/A1234567.TIF", "900x600", "gradient:red-blue");
        drawing("B76/B7654321.tif", "100x50", "gradient:white-black");
        drawing("deep/er/C5600001.TIF", "300x1000", "plasma:");
        testsupport::writeFile(m_dir / "src/A12/A1299999.TIF", std::string("II*\0\x08\0\0\0garbage", 16));
        drawing("whole/D4400001.TIF", "800x600", "plasma:", {"-monochrome", "-define", "tiff:rows-per-strip=600",
                                                            "-compress", "Group4"});
        testsupport::writeFile(m_dir / "src/D44/D4400001.TIF",
                               cutShort(testsupport::readFile(m_dir / "src/whole/D4400001.TIF")));
        // Not compressed, the converter reads it without a word and leaves the
        // part that is missing blank.
        testsupport::writeFile(m_dir / "src/E55/E5500001.TIF", stripsMissing(200, 160, 8));
        fs::remove_all(m_dir / "src/whole");
    }

    void drawing(const std::string &relative, const std::string &size, const std::string &picture,
                 const std::vector<std::string> &options = {})
    {
        const fs::path file = m_dir / "src" / relative;
        fs::create_directories(file.parent_path());
        platform::RunOptions limit;
        limit.limit = std::chrono::seconds(60);
        // A fixed seed: the random pictures, and so where the cut-short one
        // breaks, are the same on every run.
        std::vector<std::string> args = {"-seed", "1", "-size", size, picture};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("tiff:" + file.string());
        const platform::RunResult made = platform::runAndWait("convert", args, limit);
        ASSERT_EQ(made.status, platform::RunStatus::Exited);
        ASSERT_EQ(made.exitCode, 0) << "convert could not make " << relative;
    }

    fs::path m_dir;
};

TEST_F(RealConversion, BoundedGifsInTheMirroredGroupsAndTheDamagedFileReported)
{
    brimseltest::Form1Fixture f({}, brimseltest::Converter::Real, 0);
    f.txtDirSource.value = platform::textFromPath(m_dir / "src");
    f.txtDirDest.value = platform::textFromPath(m_dir / "out");
    f.form.cmdDoList_Click();
    ASSERT_EQ(f.lstfiles.items.size(), 6u);
    f.form.cmdGo_Click();

    struct Expected {
        const char *file;
        int width;
        int height;
    };
    const Expected pictures[] = {
        {"A12/A1234567.gif", 400, 267}, {"B76/B7654321.gif", 100, 50}, {"C56/C5600001.gif", 142, 473}};
    for (const Expected &row : pictures) {
        SCOPED_TRACE(row.file);
        const GifHeader gif = readGifHeader(m_dir / "out" / row.file);
        ASSERT_TRUE(gif.valid);
        EXPECT_EQ(gif.width, row.width);
        EXPECT_EQ(gif.height, row.height);
        EXPECT_LE(gif.width, 400);
        EXPECT_LE(gif.height, 473);
        EXPECT_GT(gif.colours, 0);
        EXPECT_LE(gif.colours, 16);
    }
    const std::set<std::string> written = {"A12/A1234567.gif", "B76/B7654321.gif", "C56/C5600001.gif"};
    EXPECT_EQ(testsupport::filesUnder(m_dir / "out"), written);
    std::set<std::string> everything = testsupport::filesUnder(m_dir);
    std::erase_if(everything, [](const std::string &file) { return file.rfind("src/", 0) == 0; });
    std::set<std::string> expectedEverything;
    for (const std::string &file : written)
        expectedEverything.insert("out/" + file);
    EXPECT_EQ(everything, expectedEverything);

    // The drawings cut short convert with exit status 0, with a warning or
    // (not compressed) without one: they are reported, and no picture with a
    // blank part is kept. A file that is no drawing is reported with the
    // converter's own words.
    const struct {
        const char *file;
        const char *reason; // what the report's reason begins with
        const char *detail; // and holds
    } failures[] = {
        {"src/A12/A1299999.TIF", "", "directory"},
        {"src/D44/D4400001.TIF", "image endommag\xe9" "e : ", "Premature"},
        {"src/E55/E5500001.TIF", "image endommag\xe9" "e : ", "fichier coup\xe9"},
    };
    ASSERT_EQ(f.form.Failures.size(), std::size(failures));
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        SCOPED_TRACE(failures[i].file);
        const std::string &failure = f.form.Failures[i];
        const std::string start = platform::textFromPath(m_dir / failures[i].file) + " : " + failures[i].reason;
        EXPECT_EQ(failure.rfind(start, 0), 0u) << failure;
        EXPECT_NE(failure.find(failures[i].detail), std::string::npos) << failure;
        EXPECT_EQ(failure.find("code 1"), std::string::npos) << failure;
        EXPECT_EQ(failure.find(" @ "), std::string::npos) << failure;
    }
    ASSERT_EQ(f.ui.messageBox.shown.size(), 1u);
    EXPECT_EQ(f.ui.messageBox.shown[0].text.rfind("Fichiers non convertis : 3\r", 0), 0u);
}

// The staged sample disc's drawings folder: loose drawings under their
// sub-model's or group's folder, the no-drawing picture and zip archives.
TEST(SampleDiscDrawings, EveryTiffGivesABoundedGifInTheGroupOfItsName)
{
    const fs::path drawings = testsupport::stageDir() / "disc/DATA/Dessins";
    ASSERT_TRUE(fs::is_directory(drawings)) << "no staged sample disc at " << drawings;
    const fs::path out = testsupport::freshDir("brimsel-sample") / "out";
    brimseltest::Form1Fixture f(platform::textFromPath(out), brimseltest::Converter::Real, 0);
    f.txtDirSource.value = platform::textFromPath(drawings);
    f.form.cmdDoList_Click();
    f.form.cmdGo_Click();

    std::set<std::string> expected;
    std::set<std::string> archives;
    for (const auto &entry : fs::recursive_directory_iterator(drawings)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".zip")
            archives.insert(platform::textFromPath(entry.path()));
        else if (entry.is_regular_file())
            expected.insert(name.substr(0, 3) + "/" + name.substr(0, name.size() - 4) + ".gif");
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(expected.count("Nod/Nodessin.gif"));
    EXPECT_EQ(testsupport::filesUnder(out), expected);
    for (const std::string &file : expected) {
        SCOPED_TRACE(file);
        const GifHeader gif = readGifHeader(out / file);
        ASSERT_TRUE(gif.valid);
        EXPECT_LE(gif.width, 400);
        EXPECT_LE(gif.height, 473);
        EXPECT_LE(gif.colours, 16);
    }
    // The archives are files of the tree too; the converter cannot read them.
    std::set<std::string> failed;
    for (const std::string &failure : f.form.Failures)
        failed.insert(failure.substr(0, failure.find(" : ")));
    EXPECT_EQ(failed, archives);
}

} // namespace

// Names holding the converter's own syntax (frames, patterns, frame numbers,
// formats, options, list files) and letters outside cp1252, in files and in
// the folders above them, reach the real converter as literal files: each
// drawing gives its own picture in the group of its name, and nothing else
// is written.
TEST(LiteralNames, EveryDrawingConvertsAloneWhateverItsName)
{
    const fs::path dir = testsupport::freshDir("brimsel-names") / "Pi\xc3\xa8" "ces n\xc2\xb0" "3 ? 100% %d [0] <a> #b gif:c \xc5\x81\xc3\xb3" "d\xc5\xba";
    const struct {
        const char *source;
        const char *gif;
    } drawings[] = {
        {"Q12[0].TIF", "Q12/Q12[0].gif"},   {"Q13*.TIF", "Q13/Q13*.gif"},     {"Q13a.TIF", "Q13/Q13a.gif"},
        {"Q14%d.TIF", "Q14/Q14%d.gif"},     {"-Q15.TIF", "-Q1/-Q15.gif"},     {"Q16?.TIF", "Q16/Q16?.gif"},
        {"Q17{a,b}.TIF", "Q17/Q17{a,b}.gif"}, {"Q18@x.TIF", "Q18/Q18@x.gif"},   {"Q19 <>#:.TIF", "Q19/Q19 <>#:.gif"},
        {"Q19[1-2].TIF", "Q19/Q19[1-2].gif"}, {"Q191.TIF", "Q19/Q191.gif"},
        {"\xC5\x81" "1500001.TIF", "\xC5\x81" "15/\xC5\x81" "1500001.gif"},
        {"\xC5\x9A" "1500001.TIF", "\xC5\x9A" "15/\xC5\x9A" "1500001.gif"},
    };
    int width = 20;
    std::set<std::string> expected;
    for (const auto &row : drawings) {
        // Made under a plain name in a plain folder and moved: the converter
        // would read the name.
        platform::RunOptions options;
        options.limit = std::chrono::seconds(60);
        const std::string size = std::to_string(width) + "x20";
        const fs::path plain = dir.parent_path() / "plain.tif";
        ASSERT_EQ(platform::runAndWait("convert", {"-size", size, "xc:red", "tiff:" + plain.native()}, options).exitCode, 0);
        fs::create_directories(dir / "src");
        fs::rename(plain, dir / "src" / row.source);
        expected.insert(row.gif);
        width += 10;
    }
    brimseltest::Form1Fixture f({}, brimseltest::Converter::Real, 0);
    f.txtDirSource.value = platform::textFromPath(dir / "src");
    f.txtDirDest.value = platform::textFromPath(dir / "out");
    f.form.cmdDoList_Click();
    ASSERT_EQ(f.lstfiles.items.size(), std::size(drawings));
    f.form.cmdGo_Click();

    for (const std::string &failure : f.form.Failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(testsupport::filesUnder(dir / "out"), expected);
    width = 20;
    for (const auto &row : drawings) {
        SCOPED_TRACE(row.source);
        const GifHeader gif = readGifHeader(dir / "out" / row.gif);
        EXPECT_TRUE(gif.valid);
        EXPECT_EQ(gif.width, width); // its own drawing, not a pattern's first or widest match
        EXPECT_TRUE(fs::exists(dir / "src" / row.source));
        width += 10;
    }
}

// The disc's page templates and the replacement of their placeholders: the
// input is a template's name in the data folder, a line break, and the text
// that stands in its place. Over a copy of the staged disc's data folder, the
// level pages, the drawing page, the searches (their forms and result pages)
// and the About page are written from it.
#include "catalogue_run.h"
#include "files.h"
#include "frmMain_fixture.h"
#include "fuzz_input.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The data folder's copy, its templates (names in lower case) and the
// staged databases.
struct Disc {
    fs::path data;
    std::map<std::string, fs::path> templates;
    fuzz::CatalogueDatabases databases;
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

Disc copyDisc()
{
    Disc disc;
    const fs::path source = fuzz::CatalogueRun::dataFolder();
    disc.data = fuzz::workFolder() / "DATA";
    fs::create_directories(disc.data);
    for (const auto &entry : fs::directory_iterator(source)) {
        // The drawings are read, not written: the copy links them.
        if (lower(entry.path().filename().native()) == "dessins")
            fs::create_directory_symlink(entry.path(), disc.data / entry.path().filename());
        else
            fs::copy(entry.path(), disc.data / entry.path().filename(), fs::copy_options::recursive);
    }
    for (const auto &entry : fs::recursive_directory_iterator(disc.data)) {
        const std::string name = lower(entry.path().filename().native());
        if (entry.is_regular_file() && (name.ends_with(".htm") || name.ends_with(".html")))
            disc.templates[lower(fs::relative(entry.path(), disc.data).native())] = entry.path();
    }
    const fs::path stage = source.parent_path().parent_path();
    disc.databases.all = platform::Database::open(source / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
    disc.databases.lang = platform::Database::open(source / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
    fs::copy_file(stage / "program" / "ORVA_WORK.MDB", fuzz::workFolder() / "ORVA_WORK.MDB");
    disc.databases.work =
        platform::Database::open(fuzz::workFolder() / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    return disc;
}

std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path &file, std::string_view text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

// The About page, as the main window's vehicle picture writes it.
void aboutPage()
{
    using namespace mainwintest;
    testsupport::FakeBrowser page;
    testsupport::FakeBrowser strip;
    FakeToolbar toolbar;
    FakeWindow window;
    FakePicture picture;
    FakeTimer timer;
    testsupport::FakeCaption caption;
    testsupport::FakeCursor pointer;
    orva::frmMainServices services;
    auto form = std::make_shared<frmMain>(
        orva::frmMainControls{toolbar, page, strip, picture, timer, caption, pointer, window}, services);
    form->Show_About();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::CatalogueRun run;
    static const Disc disc = copyDisc();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t end = input.find('\n');
    const std::string name = lower(std::string(input.substr(0, end)));
    const std::string_view text = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    // A name that is no template's picks one by its length.
    auto found = disc.templates.find(name);
    if (found == disc.templates.end())
        found = std::next(disc.templates.begin(), std::ptrdiff_t(name.size() % disc.templates.size()));
    const std::string original = readAll(found->second);
    writeAll(found->second, text);
    run.start(disc.databases, disc.data, {"R211", "1", "1A0", "001", "R21"});
    run.levelPages();
    run.drawingPage();
    run.searches({"7710 10", "R21", "K7M", "1", "R211", "", "F"});
    aboutPage();
    writeAll(found->second, original);
    return 0;
}

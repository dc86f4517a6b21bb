// The installer run from any folder of a disc: the input names the folder
// it runs from (below a folder of this run, any bytes but NUL in its
// names; "/" separates them) and, after a NUL, the language of its texts. The
// disc's Install folder beside it holds the staged disc's setups. The window
// finds the setups' command lines, and the imaging and data-access setups run
// through their program part (Get_Program_Path).
#include "Messages.h"
#include "Module.h"
#include "catalogue_run.h"
#include "files.h"
#include "fuzz_input.h"
#include "installer_fakes.h"

namespace {

namespace fs = std::filesystem;

// The folder below root that the input names: empty names, "." and ".." are
// left out, so that it stays below root.
fs::path folderBelow(const fs::path &root, const std::string &names)
{
    fs::path folder = root;
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find('/', start), names.size());
        const std::string name = names.substr(start, end - start);
        if (!name.empty() && name != "." && name != "..")
            folder /= platform::pathFromText(name);
        start = end + 1;
    }
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fs::path setups = fuzz::CatalogueRun::dataFolder().parent_path() / "Install";
    fuzz::Input in(data, size);
    const std::string names = in.field();
    const std::string language = in.field();
    const fs::path root = fuzz::workFolder() / "disc";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::path folder = folderBelow(root / "d", names);
    fs::create_directories(folder, ec);
    if (ec)
        return 0;
    fs::create_directory_symlink(setups, folder.parent_path() / "Install", ec);
    setenv("ORVA_SETUP_LOG", (fuzz::workFolder() / "setup.log").c_str(), 1);
    fs::remove(fuzz::workFolder() / "setup.log", ec);

    Messages::LangCode = language;
    Messages::Load_Messages();
    installertest::FakeForm1 w(platform::textFromPath(folder), platform::textFromPath(fuzz::workFolder() / "app"));
    w.probe.os = installertest::osRecord(2, 5, 0, 2195);
    w.form.Check_Configuration();
    for (const installertest::FakeTextBox *box : {&w.txtWANG, &w.txtIE, &w.txtDAO1, &w.txtDAO2})
        Module::splitCommandLine(box->text());
    w.form.Install_Imaging();
    w.form.Install_Data_Access();
    return 0;
}

/*
 * Runs the installer form's check of the machine against a faked system and a small disc folder
 * written by the fixture. A case first sets the system record, processor or component versions in
 * the probe, then calls start() or Check_Configuration(), and reads the outcome from the text box,
 * tick boxes, command lines and message boxes. The language code and texts in Messages are static
 * and outlive a test, so a case that needs a certain language through Check_Configuration() sets
 * it beforehand.
 */
#include "Messages.h"
#include "env_support.h"
#include "files.h"
#include "fake_end.h"
#include "installer_fakes.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using installertest::FakeForm1;
using installertest::osRecord;
using testsupport::EndRecorder;
using testsupport::ProcessEnded;
using CF = ComponentFile;

// Members are built in the order written: installer needs disc, and w takes its paths from both.
// The installer folder is disc/GO, so the packages are expected beside it, in disc/Install.
struct ProbeFixture : ::testing::Test {
    // The cases read the English messages.
    ScopedEnv english{"LC_ALL", "en_GB.UTF-8"};
    std::filesystem::path disc = testsupport::freshDir("probe") / "disc";
    std::string installer = platform::textFromPath(disc / "GO");
    FakeForm1 w{installer, platform::textFromPath(disc.parent_path() / "install")};

    void SetUp() override { setDiscVersion("3.0,3.0.3"); }

    void setDiscVersion(const std::string &version)
    {
        // An empty version still writes the file, but without a Version key, so a case can test a
        // disc that does not state its version.
        testsupport::writeFile(disc / "GO/ORVA.INI",
                               version.empty() ? "[System]\r\nLang=FR\r\n" : "[System]\r\nVersion=" + version + "\r\n");
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string rest = w.Text1.value;
        // Each round cuts one finished line off the front. Text without a closing CR LF stays in
        // rest and fails the check below.
        for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos; rest.erase(0, at + 2))
            result.push_back(rest.substr(0, at));
        EXPECT_EQ(rest, "") << "every line ends with CR LF";
        return result;
    }
};

struct MachineCase {
    const char *name;
    OsVersionRecord os;
    std::map<CF, std::string> files;
    std::vector<std::string> components; // lines 3 to 6
    bool wangTicked, wangEnabled, ieTicked, ieEnabled, daoTicked, orvaTicked, xpEdition, launchTicked;
};

TEST_F(ProbeFixture, EachMachineCase)
{
    const auto xp = osRecord(2, 5, 1, 2600, "Service Pack 2");
    const auto w2k = osRecord(2, 5, 0, 2195);
    const std::map<CF, std::string> current = {{CF::ImagingControl, "2.5"}, {CF::HtmlViewer, "6.0"},
                                               {CF::DataAccess360, "3.60"}, {CF::Viewer, "3.0.3"}};
    // Returns a changed copy of current. Removals come last, so a file named in both arguments
    // ends up absent.
    auto with = [&](std::map<CF, std::string> changes, std::initializer_list<CF> removed = {}) {
        std::map<CF, std::string> files = current;
        for (const auto &[file, version] : changes)
            files[file] = version;
        for (const CF file : removed)
            files.erase(file);
        return files;
    };
    // Imaging is ticked when its control is missing, except on XP, where the box is unticked and
    // disabled; an unreadable "N/A" counts as present. HTML viewer 4.72 is too old and 5.50 is
    // enough. Data access stays ticked for anything found below 3.60. An unreadable viewer version
    // is treated like an old one, so chkORVA is ticked. chkLaunch is unticked exactly where chkIE
    // or chkDAO is ticked; a pending viewer alone leaves it ticked.
    const MachineCase cases[] = {
        {"EverythingPresent", w2k, current,
         {"Imaging v2.5", "HTML viewer v6.0", "Access to data v3.60", "ORVA v3.0.3"},
         false, true, false, false, false, false, false, true},
        {"NothingPresent", w2k, {},
         {"Imaging v???", "HTML viewer v???", "Access to data v???", "ORVA v???"},
         true, true, true, true, true, true, false, false},
        {"XpWithoutImaging", xp, with({}, {CF::ImagingControl}),
         {"Imaging v???", "HTML viewer v6.0", "Access to data v3.60", "ORVA v3.0.3"},
         false, false, false, false, false, false, true, true},
        {"HtmlViewerFour", w2k, with({{CF::HtmlViewer, "4.72"}}),
         {"Imaging v2.5", "HTML viewer v4.72", "Access to data v3.60", "ORVA v3.0.3"},
         false, true, true, true, false, false, false, false},
        {"HtmlViewerThree", w2k, with({{CF::HtmlViewer, "3.0"}}),
         {"Imaging v2.5", "HTML viewer v3.0", "Access to data v3.60", "ORVA v3.0.3"},
         false, true, true, true, false, false, false, false},
        {"HtmlViewerNulInVersion", w2k, with({{CF::HtmlViewer, std::string("5.50\0x", 6)}}),
         {"Imaging v2.5", "HTML viewer v5.50", "Access to data v3.60", "ORVA v3.0.3"},
         false, true, false, false, false, false, false, true},
        {"DataAccessTypeLibraryOnly", w2k, with({{CF::DataAccessTypeLib, ""}}, {CF::DataAccess360}),
         {"Imaging v2.5", "HTML viewer v6.0", "Access to data v2.5/3.5", "ORVA v3.0.3"},
         false, true, false, false, true, false, false, false},
        {"DataAccess350", w2k, with({{CF::DataAccessTypeLib, ""}, {CF::DataAccess350, "3.50"}}, {CF::DataAccess360}),
         {"Imaging v2.5", "HTML viewer v6.0", "Access to data v3.50", "ORVA v3.0.3"},
         false, true, false, false, true, false, false, false},
        {"ImagingUnreadableCountsPresent", w2k, with({{CF::ImagingControl, "N/A"}}),
         {"Imaging vN/A", "HTML viewer v6.0", "Access to data v3.60", "ORVA v3.0.3"},
         false, true, false, false, false, false, false, true},
        {"ViewerOlderByComponent", w2k, with({{CF::Viewer, "3.0.2"}}),
         {"Imaging v2.5", "HTML viewer v6.0", "Access to data v3.60", "ORVA v3.0.2"},
         false, true, false, false, false, true, false, true},
        {"ViewerUnreadable", w2k, with({{CF::Viewer, "N/A"}}),
         {"Imaging v2.5", "HTML viewer v6.0", "Access to data v3.60", "ORVA vN/A"},
         false, true, false, false, false, true, false, true},
    };
    for (const MachineCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case keeps ticks and text of the previous one out of the result. The
        // probe must be filled before start(), since the checks below read what the start has
        // found.
        FakeForm1 f{installer, platform::textFromPath(disc.parent_path() / "install")};
        f.probe.os = c.os;
        f.probe.versions = c.files;
        f.start();
        std::string text = f.Text1.value;
        // The CR LF on both sides makes this a match of a whole line: "ORVA v3.0" would not pass
        // for "ORVA v3.0.3".
        for (const std::string &line : c.components)
            EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line << " in " << text;
        EXPECT_EQ(f.chkWang.isTicked, c.wangTicked);
        EXPECT_EQ(f.chkWang.isEnabled, c.wangEnabled);
        EXPECT_EQ(f.chkIE.isTicked, c.ieTicked);
        EXPECT_EQ(f.chkIE.isEnabled, c.ieEnabled);
        EXPECT_EQ(f.chkDAO.isTicked, c.daoTicked);
        EXPECT_TRUE(f.chkDAO.isEnabled);
        EXPECT_EQ(f.chkORVA.isTicked, c.orvaTicked);
        EXPECT_EQ(f.optORVA1.isTicked, c.xpEdition);
        // The two edition options exclude each other, so the second must be the opposite of the
        // first.
        EXPECT_EQ(f.optORVA0.isTicked, !c.xpEdition);
        EXPECT_EQ(f.chkLaunch.isTicked, c.launchTicked);
        EXPECT_TRUE(f.cmdInstall.on);
        EXPECT_TRUE(f.ui.messageBox.shown.empty());
    }
}

TEST_F(ProbeFixture, ConfigurationTextLines)
{
    w.probe.os = osRecord(2, 5, 1, 2600, "Service Pack 2");
    Messages::LangCode = "FR";
    Messages::Load_Messages();
    w.form.Check_Configuration();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Windows XP v5.1, Build 2600 (Service Pack 2)", "CPU: Intel Pentium",
                                                 "Imagerie v???", "Visualiseur HTML v???", "Acc\xE8s aux donn\xE9" "es v???",
                                                 "ORVA v???", std::string(36, '-')}));
}

TEST_F(ProbeFixture, ProcessorNames)
{
    w.probe.os = osRecord(2, 5, 0, 2195);
    const std::pair<int, const char *> cases[] = {{386, "Intel 386"},   {486, "Intel 486"},   {586, "Intel Pentium"},
                                                  {4000, "MIPS R4000"}, {21064, "DEC Alpha 21064"}, {8664, "(unknown)"}};
    for (const auto &[type, name] : cases) {
        w.probe.processor = type;
        w.form.Check_Configuration();
        EXPECT_EQ(lines().at(1), std::string("CPU: ") + name);
    }
}

struct DiscCase {
    const char *disc;
    const char *installed;
    bool upToDate;
    const char *discVersion;
};

TEST_F(ProbeFixture, InstalledViewerAgainstTheDiscs)
{
    // The disc's version is the part after the comma, or the part before it when nothing follows,
    // as in "3.0.3,". Versions compare number by number: 3.10 on the disc is newer than an
    // installed 3.9, though as text "3.10" sorts before "3.9". Equal versions count as up to date.
    const DiscCase cases[] = {
        {"3.0,3.10", "3.9", false, "3.10"},     {"3.0,3.9", "3.10", true, "3.9"},
        {"3.0,3.0.10", "3.0.9", false, "3.0.10"}, {"3.0,3.0.9", "3.0.10", true, "3.0.9"},
        {"3.0,3.0.3", "3.0.3", true, "3.0.3"},  {"3.0.3,", "3.0.3", true, "3.0.3"},
        {"", "3.0.3", false, "9999"},
    };
    w.probe.os = osRecord(2, 5, 0, 2195);
    for (const DiscCase &c : cases) {
        SCOPED_TRACE(std::string(c.disc) + " / " + c.installed);
        setDiscVersion(c.disc);
        // A marker value that shows whether the check wrote the field. With no Version key on the
        // disc it must survive, and the viewer is then not up to date.
        w.form.DiscVersion = "9999";
        // Ticked beforehand, so that an up-to-date viewer has to clear the box and not merely
        // leave it alone.
        w.chkORVA.isTicked = true;
        w.probe.versions[CF::Viewer] = c.installed;
        w.form.Check_Configuration();
        EXPECT_EQ(w.form.ViewerUpToDate, c.upToDate);
        EXPECT_EQ(w.chkORVA.isTicked, !c.upToDate);
        EXPECT_EQ(w.form.DiscVersion, c.discVersion);
    }
}

TEST_F(ProbeFixture, CommandLinesFollowTheLanguage)
{
    w.probe.os = osRecord(2, 5, 0, 2195);
    const std::string root = platform::textFromPath(disc / "Install") + "/";
    // French and Spanish have their own imaging program names, and the other three languages share
    // setup.exe. The language is also a folder in the imaging and ie5 paths, but not in the two
    // DAO paths.
    const std::pair<const char *, const char *> cases[] = {
        {"FR", "Imaging/Install.exe"}, {"ES", "Imaging/Instalar.exe"}, {"GB", "Imaging/setup.exe"},
        {"DE", "Imaging/setup.exe"},   {"IT", "Imaging/setup.exe"}};
    for (const auto &[lang, imaging] : cases) {
        SCOPED_TRACE(lang);
        Messages::LangCode = lang;
        // Stands for a line changed by the user; the check must replace it with the standard
        // command.
        w.txtIE.value = "edited";
        w.form.Check_Configuration();
        EXPECT_EQ(w.txtWANG.value, root + lang + "/" + imaging);
        EXPECT_EQ(w.txtIE.value, root + lang + "/ie5/ie5setup.exe /Q");
        EXPECT_EQ(w.txtDAO1.value, root + "DAO1/setup.exe /QT");
        EXPECT_EQ(w.txtDAO2.value, root + "DAO2/setup.exe /Q");
    }
}

TEST_F(ProbeFixture, InstallerAtTheRootOfADiscLooksOnThatDisc)
{
    // "/proc" stands for a disc's mount point such as /media/cdrom.
    const std::pair<const char *, const char *> cases[] = {
        {"/", "/Install/DAO1/setup.exe /QT"},
        {"/proc", "/proc/Install/DAO1/setup.exe /QT"},
        {"/proc/", "/proc/Install/DAO1/setup.exe /QT"},
    };
    // Elsewhere in this fixture Install lies beside the installer's folder. Here the folder is
    // itself the root of a disc, so Install must be looked for inside it: "/proc" gives
    // "/proc/Install", not "/Install". A closing slash must not be doubled.
    for (const auto &[folder, line] : cases) {
        SCOPED_TRACE(folder);
        FakeForm1 f{folder, "/tmp/install"};
        f.probe.os = osRecord(2, 5, 0, 2195);
        Messages::LangCode = "GB";
        f.form.Check_Configuration();
        EXPECT_EQ(f.txtDAO1.value, line);
    }
}

TEST_F(ProbeFixture, WrongSystemEndsTheProgram)
{
    struct Case {
        const char *name;
        std::optional<OsVersionRecord> os;
        std::vector<std::string> boxes;
    };
    // The texts must be loaded before the table is built, because the table copies them into
    // boxes.
    Messages::LangCode = "GB";
    Messages::Load_Messages();
    const Case cases[] = {
        {"Win32s", osRecord(0, 3, 10, 0), {Messages::TxtWrongWindowsVersion}},
        {"VersionNotReported", std::nullopt, {Messages::TxtWindowsVersionError, Messages::TxtWrongWindowsVersion}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeForm1 f{installer, "/tmp/install"};
        f.probe.os = c.os;
        // Must be in place before the check runs, so that the end of the program arrives as a
        // ProcessEnded exception the test can expect.
        EndRecorder end;
        EXPECT_THROW(f.form.Check_Configuration(), ProcessEnded);
        // rfind with position 0 tests for a prefix. The text is already written when the program
        // ends, and here the system name and the processor share one line.
        EXPECT_EQ(f.Text1.value.rfind("Windows 32s CPU: Intel Pentium\r\n", 0), 0u) << f.Text1.value;
        // An assertion that stops the test, because the loop and back() below would otherwise read
        // boxes that are not there.
        ASSERT_EQ(f.ui.messageBox.shown.size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(f.ui.messageBox.shown[i].text, c.boxes[i]);
            EXPECT_EQ(f.ui.messageBox.shown[i].title, "GO");
        }
        EXPECT_EQ(f.ui.messageBox.shown.back().icon, platform::MessageIcon::Exclamation);
        EXPECT_FALSE(f.cmdInstall.on);
    }
}

} // namespace

#pragma once

#include "frmMainWindow.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "shown_window.h"
#include "test_paths.h"
#include "viewer_windows.h"
#include "wait_until.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <ostream>

// The forms of the staged sample disc a walk runs on: its databases as SQLite
// files, or as Jet files, which the viewer converts on opening.
enum class DiscForm { Sqlite, Jet };

inline const char *formName(DiscForm form)
{
    return form == DiscForm::Jet ? "Jet" : "SQLite";
}

inline void PrintTo(DiscForm form, std::ostream *out)
{
    *out << formName(form);
}

// Where a walk's private stage and work folder lie: below the build tree's
// long folder, or outside the build tree in a folder whose name holds what a
// build folder may not (testsupport::outsideDir).
enum class Place { BuildTree, Outside };

// The program folder a walk of the real start procedure runs in: a private
// copy of the staged one of that form (the procedure writes to its program
// folder), with the shared state reset. Empty when that form is not staged.
inline std::filesystem::path walkProgramDir(DiscForm form = DiscForm::Sqlite, Place place = Place::BuildTree)
{
    const std::filesystem::path stage = form == DiscForm::Jet ? testsupport::jetStageDir() : testsupport::stageDir();
    if (!std::filesystem::exists(stage / "program/ORVA.INI"))
        return {};
    orva::resetDeclare();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (place == Place::BuildTree)
        return testsupport::privateStage(name, stage) / "program";
    const std::filesystem::path dir = testsupport::outsideDir(name);
    // The viewer's work folder, where it writes its pages, lies there too.
    std::filesystem::create_directories(dir / "temp");
    for (const char *variable : {"TEMP", "TMPDIR"})
        setenv(variable, (dir / "temp").c_str(), 1);
    return testsupport::privateStageAt(dir / "stage", stage) / "program";
}

// Runs the real start procedure; window holds the main window it shows, of
// the edition that windows makes.
inline void startViewer(std::unique_ptr<orva::FrmMainWindow> &window, orva::ViewerWindows windows)
{
    sub_Routines::Show_Main_Window = [&window, windows = std::move(windows)] {
        window = orva::Make_Main_Window(windows);
        window->form().Form_Load();
    };
    sub_Routines::Main();
}

// An edition of the viewer (the windows it shows beside the main window) on a
// form of the disc.
struct Edition {
    const char *name;
    orva::ViewerWindows (*windows)();
    DiscForm form = DiscForm::Sqlite;
    Place place = Place::BuildTree;
};

inline void PrintTo(const Edition &edition, std::ostream *out)
{
    *out << edition.name;
}

// Each edition on the SQLite form of the disc, and the XP one on the Jet form:
// the editions generate the same pages from the databases, which the form
// changes only in how they are opened. The XP one also runs outside the build
// tree, below a folder name no build folder may have.
inline const Edition kEditions[] = {{"XP", &orva::Xp_Windows},
                                    {"VoVU", &orva::VoVU_Windows},
                                    {"XP_Jet", &orva::Xp_Windows, DiscForm::Jet},
                                    {"XP_OddPlace", &orva::Xp_Windows, DiscForm::Sqlite, Place::Outside}};

using testsupport::shownWindow;

// Runs open, which shows a modal window of that class, and inside in that
// window's loop once it is shown. Whether it was shown within the limit;
// open returns whatever inside did.
template <class Window>
bool inModal(const std::function<void()> &open, const std::function<void(Window &)> &inside, int limitMs = 20000)
{
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Window *window = shownWindow<Window>()) {
            watch.stop();
            seen = true;
            inside(*window);
        }
    });
    watch.start(50);
    QTimer::singleShot(limitMs, &watch, [&] { watch.stop(); });
    open();
    // A window that opens after open returned (a posted show) is still waited for.
    testsupport::waitUntil([&] { return seen || !watch.isActive(); }, limitMs + 1000);
    watch.stop();
    return seen;
}

// The text of a PDF file, through Ghostscript.
inline std::string pdfText(const std::filesystem::path &pdf)
{
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                    QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-"),
                                    QString::fromStdString(pdf.string())});
    if (!gs.waitForFinished(30000))
        return {};
    return gs.readAllStandardOutput().toStdString();
}


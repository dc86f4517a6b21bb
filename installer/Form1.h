#pragma once

#include "COpSysInfo.h"
#include "Controls.h"
#include "FileCopyClass.h"
#include "MachineProbe.h"
#include "ui.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The installer window's controls, by the names its code uses.
struct Form1Controls {
    platform::MouseCursor &pointer;
    platform::ButtonControl &cmdChangeLang;
    installer::Frame &Frame1;
    platform::TextBoxControl &Text1;
    installer::Frame &Frame3;
    platform::CheckBoxControl &chkIE;
    platform::CheckBoxControl &chkWang;
    platform::CheckBoxControl &chkDAO;
    platform::CheckBoxControl &chkORVA;
    platform::CheckBoxControl &chkLaunch;
    std::array<platform::CheckBoxControl *, 2> optORVA;
    installer::Frame &frmPLUS;
    platform::TextBoxControl &txtWANG;
    platform::TextBoxControl &txtIE;
    platform::TextBoxControl &txtDAO1;
    platform::TextBoxControl &txtDAO2;
    installer::ProgressBar &ProgressBar1;
    installer::ProgressBar &gaugeALL;
    platform::LabelControl &StatusFile;
    platform::ButtonControl &cmdQuit;
    platform::ButtonControl &cmdInstall;
    platform::TimerControl &Timer1;
    platform::TimerControl &tmrLaunch;
};

// What the window works with beside its controls.
struct Form1Services {
    MachineProbe &probe;
    installer::EventLoop &loop;
    platform::ModalWindow &languageDialog; // Form2
    std::string installerFolder;            // the folder GO runs from
    std::string InstallFolder;              // where the viewer is installed
};

namespace installer {

// Thrown out of an event pass once the program has ended (closed or quit)
// while a handler was running, so that nothing of the handler goes on.
struct ProgramEnded {};

// The window's event loop: after each pass, a program that has ended stops
// the handler that was waiting.
class EndingLoop : public EventLoop {
public:
    EndingLoop(EventLoop &loop, const bool &ended) : m_loop(loop), m_ended(ended) {}
    void doEvents() override;
    std::int64_t nowSeconds() override { return m_loop.nowSeconds(); }
    void sleepMilliseconds(int ms) override { m_loop.sleepMilliseconds(ms); }

private:
    EventLoop &m_loop;
    const bool &m_ended;
};

} // namespace installer

// The installer window: machine probe, setup runs, copy of the viewer with
// its edition, launch.
class Form1 {
public:
    static constexpr const char *Caption = "VKO - ORVA";
    static constexpr const char *ProgramTitle = "GO";

    Form1(const Form1Controls &controls, const Form1Services &services);

    // Event handlers.
    void Form_Load();
    void tmrLaunch_Timer();
    void chkIE_Click();
    void chkDAO_Click();
    void chkWang_Click();
    void Frame3_DblClick();
    void cmdChangeLang_Click();
    void cmdInstall_Click();
    void cmdQuit_Click();
    // The window is closed: the program ends as by Quit.
    void Form_Unload();
    void Timer1_Timer();

    void Apply_Texts();
    void Uncheck_Launch();
    void Check_Configuration();
    std::string get_ORVAver(const std::string &strChaine);

    void Install_Html_Viewer();
    void Install_Imaging();
    void Install_Data_Access();
    void Show_Setup_Not_Found(const std::string &commandLine, const std::string &title);

    void Copy_Application();
    void DirWalk(const std::string &sPattern, const std::string &CurrDir, std::vector<std::string> &sFound);

    // Private state, readable for the window's adapter and tests.
    std::string DiscVersion;
    bool OsOk = false;
    bool HasImaging = false;
    bool HasHtmlViewer = false;
    bool HasDataAccess = false;
    bool HtmlViewer4 = false;
    bool ViewerUpToDate = false;
    std::string ImagingSetupName;
    std::optional<COpSysInfo> OsInfo;
    std::unique_ptr<FileCopyClass> FileCopier;
    // The destinations whose copy failed in the last copy step, each with
    // the reason.
    std::vector<std::string> CopyFailures;

private:
    void Install_Sequence();
    // The disc the installer runs from: its folder's parent, or its folder
    // at the root of a disc; with a trailing '/'.
    std::string Disc_Root() const;
    // Puts the chosen edition in place under the name the launch starts.
    void Place_Edition(const std::string &from);
    // Points the installed settings at the disc the viewer's data are on.
    void Record_Disc();
    // Ends the program at once: a copy under way loses its partial file.
    void End_Program();
    void setupStarting();
    void setupDone();
    // Runs the setup of the box when its program exists; false when missing.
    bool runSetup(const platform::TextBoxControl &box, const std::string &title, bool wait);

    Form1Controls c;
    Form1Services s;
    bool m_ended = false;
    installer::EndingLoop m_loop{s.loop, m_ended};
};

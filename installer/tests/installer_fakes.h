/*
 * Lets the installer form run without a display, a real clock or a particular machine. FakeForm1
 * owns a fake for each control and service and builds the form on them. A test writes its inputs
 * into the fakes' public fields, calls the form's handlers and reads the outcome from the same
 * fields. The hooks onEvents and onShow play the user in the middle of such a call.
 */
#pragma once

#include "Controls.h"
#include "Form1.h"
#include "MachineProbe.h"
#include "fake_controls.h"
#include "fake_ui.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Stand-ins for the installer window's controls, event loop and machine.
namespace installertest {

using testsupport::FakeButton;
using testsupport::FakeCheckBox;
using testsupport::FakeLabel;
using testsupport::FakeTextBox;
using testsupport::FakeTimer;

class FakeFrame : public installer::Frame {
public:
    explicit FakeFrame(bool visible = true) : isVisible(visible) {}
    void setCaption(const std::string &text) override { caption = text; }
    bool visible() const override { return isVisible; }
    void setVisible(bool visible) override { isVisible = visible; }
    std::string caption;
    bool isVisible;
};

class FakeProgressBar : public installer::ProgressBar {
public:
    double value() const override { return current; }
    void setValue(double value) override
    {
        current = value;
        // Keeps the whole course of the bar, since current shows only the last value.
        values.push_back(value);
    }
    bool visible() const override { return isVisible; }
    void setVisible(bool visible) override { isVisible = visible; }
    double current = 0;
    bool isVisible = false;
    std::vector<double> values;
};

// A clock that moves only when the logic sleeps; each doEvents runs
// the hook, which stands for the user's clicks.
class FakeEventLoop : public installer::EventLoop, public testsupport::FakeEventPump {
public:
    // Whole seconds, rounded down: with 1999 ms slept the clock reads 1'000'001.
    std::int64_t nowSeconds() override { return start + sleptMs / 1000; }
    void sleepMilliseconds(int ms) override { sleptMs += ms; }
    std::int64_t start = 1'000'000;
    std::int64_t sleptMs = 0;
};

class FakeDialog : public platform::ModalWindow {
public:
    void Show() override
    {
        ++shown;
        // Without a hook the dialog closes with nothing chosen; calling an empty std::function
        // would throw.
        if (onShow)
            onShow();
    }
    int shown = 0;
    std::function<void()> onShow;
};

// Answers what a test sets: the version record, the processor and, by file,
// presence and version.
class FakeProbe : public MachineProbe {
public:
    std::optional<OsVersionRecord> osVersion() override { return os; }
    std::int32_t processorType() override { return processor; }
    // An entry in the map is what makes a file present, even if its version text is empty.
    bool fileExists(ComponentFile file) override { return versions.count(file) != 0; }
    std::string fileVersion(ComponentFile file) override
    {
        const auto it = versions.find(file);
        return it == versions.end() ? std::string() : it->second;
    }
    // Left unset, it tells the form that no version record could be had.
    std::optional<OsVersionRecord> os;
    std::int32_t processor = 586;
    std::map<ComponentFile, std::string> versions;
};

inline OsVersionRecord osRecord(std::uint32_t platform, std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                std::string servicePack = {})
{
    OsVersionRecord r;
    r.dwPlatformId = platform;
    r.dwMajorVersion = major;
    r.dwMinorVersion = minor;
    r.dwBuildNumber = build;
    r.szCSDVersion = std::move(servicePack);
    return r;
}

// The installer window on fakes, with the fake message box installed.
struct FakeForm1 {
    FakeForm1(std::string installerFolder, std::string installFolder)
        : form(Form1Controls{cursor, cmdChangeLang, Frame1, Text1, Frame3, chkIE, chkWang, chkDAO, chkORVA, chkLaunch,
                             {&optORVA0, &optORVA1}, frmPLUS, txtWANG, txtIE, txtDAO1, txtDAO2, ProgressBar1,
                             gaugeALL, StatusFile, cmdQuit, cmdInstall, Timer1, tmrLaunch},
               Form1Services{probe, loop, form2, std::move(installerFolder), std::move(installFolder)})
    {
        // Off at first, so a case that finds the button on knows the form switched it on.
        cmdInstall.on = false;
    }

    // Loads the window and lets its launch timer fire.
    void start()
    {
        // Loading arms the launch timer, but a fake timer never fires by itself, so its handler is
        // called here, after the load.
        form.Form_Load();
        form.tmrLaunch_Timer();
    }

    // Declared first, so the fake message box is in place before the form is built and until it is
    // gone.
    testsupport::ScopedFakeUi ui;
    testsupport::FakeCursor cursor;
    FakeButton cmdChangeLang, cmdQuit, cmdInstall;
    FakeFrame Frame1, Frame3, frmPLUS{false};
    FakeTextBox Text1, txtWANG, txtIE, txtDAO1, txtDAO2;
    FakeCheckBox chkIE, chkWang, chkDAO, chkORVA, chkLaunch, optORVA0{true}, optORVA1{false};
    FakeProgressBar ProgressBar1, gaugeALL;
    FakeLabel StatusFile{"StatusFile"};
    FakeTimer Timer1, tmrLaunch;
    FakeProbe probe;
    FakeEventLoop loop;
    FakeDialog form2;
    // Has to stay last: it is built on the members above, and so is constructed after them and
    // destroyed before them.
    Form1 form;
};

} // namespace installertest

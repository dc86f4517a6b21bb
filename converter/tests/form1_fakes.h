#pragma once

#include "Form1.h"

#include "fake_controls.h"
#include "fake_ui.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Stand-ins for the converter window's controls and clock.
namespace brimseltest {

using testsupport::FakeButton;
using testsupport::FakeCheckBox;
using testsupport::FakeEventPump;
using testsupport::FakeLabel;
using testsupport::FakeTextBox;
using testsupport::FakeTimer;

class FakeListBox : public brimsel::ListBoxControl {
public:
    int count() const override { return static_cast<int>(items.size()); }
    std::string item(int index) const override { return items.at(static_cast<std::size_t>(index)); }
    void addItem(const std::string &text) override { items.push_back(text); }
    void insertItem(int index, const std::string &text) override { items.insert(items.begin() + index, text); }
    void removeItem(int index) override { items.erase(items.begin() + index); }
    void clear() override { items.clear(); }
    void select(int index) override { selected.push_back(index); }
    bool visible() const override { return shown; }
    void setVisible(bool visible) override { shown = visible; }
    std::vector<std::string> items;
    std::vector<int> selected;
    bool shown = true;
};

// A 768-pixel screen; each event pass runs onEvents (clicks, ticks) when set.
class FakeWindow : public brimsel::WindowHost, public FakeEventPump {
public:
    int screenHeight() const override { return 768; }
    int windowHeight() const override { return 247; }
    void moveTo(int l, int t) override
    {
        left = l;
        top = t;
    }
    int left = -1;
    int top = -1;
};

class FakeClock : public brimsel::Clock {
public:
    float secondsSinceMidnight() const override { return seconds; }
    std::chrono::system_clock::time_point now() const override { return time; }
    float seconds = 1000.0f;
    std::chrono::system_clock::time_point time{std::chrono::hours(24 * 365 * 30)};
};

// One converter run as the window asked for it.
struct ConverterCall {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workingDir;
};

enum class Converter { Scripted, Real };

// A window on fake controls, with a converter run by the test or the real one,
// atOnce conversions at a time (0: as many as the machine has cores).
class Form1Fixture {
public:
    explicit Form1Fixture(std::string commandLine = {}, Converter kind = Converter::Scripted, unsigned atOnce = 1)
        : form(brimsel::Form1Controls{txtDirSource, txtDirDest, lblTime, lstdirs, chkReplace, txtSize, lstfiles,
                                      cmdDoList, cmdGo, cmdQuit, cmdSTOP, Timer1, caption, pointer, window},
               brimsel::Form1Services{clock, std::move(commandLine),
                                      kind == Converter::Real ? brimsel::ConverterRunner() : scripted(), atOnce})
    {
        form.Form_Load();
    }

    FakeTextBox txtDirSource{brimsel::kDefaultSource};
    FakeTextBox txtDirDest{brimsel::kDefaultDest};
    FakeLabel lblTime;
    FakeListBox lstdirs;
    FakeCheckBox chkReplace{false};
    FakeTextBox txtSize{brimsel::kDefaultSize};
    FakeListBox lstfiles;
    FakeButton cmdDoList;
    FakeButton cmdGo{false};
    FakeButton cmdQuit;
    FakeButton cmdSTOP{true, false};
    FakeTimer Timer1;
    testsupport::FakeCaption caption{brimsel::kCaption};
    testsupport::FakeCursor pointer;
    FakeWindow window;
    FakeClock clock;
    testsupport::ScopedFakeUi ui;
    std::vector<ConverterCall> calls; // in the order the runs started
    // What the converter does with its arguments; unset: it cannot be started.
    // With several conversions at once it runs on several threads.
    std::function<brimsel::ConverterRun(const std::vector<std::string> &args)> converter;
    Form1 form;

private:
    std::mutex m_callsLock;
    brimsel::ConverterRunner scripted()
    {
        return [this](const std::filesystem::path &program, const platform::ImageConversion &run) {
            {
                const std::lock_guard<std::mutex> lock(m_callsLock);
                calls.push_back({program, run.args, run.workingDir});
            }
            return converter ? converter(run.args) : brimsel::ConverterRun();
        };
    }
};

} // namespace brimseltest

#pragma once

#include "controls.h"
#include "process.h"
#include "ui.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimsel {

using orva::ButtonControl;
using orva::CheckBoxControl;
using orva::LabelControl;
using orva::TextBoxControl;
using orva::TimerControl;

class ListBoxControl {
public:
    virtual ~ListBoxControl() = default;
    virtual int count() const = 0;
    virtual std::string item(int index) const = 0;
    virtual void addItem(const std::string &text) = 0;
    virtual void insertItem(int index, const std::string &text) = 0;
    virtual void removeItem(int index) = 0;
    virtual void clear() = 0;
    // Selects the entry and scrolls it into view.
    virtual void select(int index) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// The window itself, in pixels.
class WindowHost : public virtual orva::EventPump {
public:
    virtual int screenHeight() const = 0;
    virtual int windowHeight() const = 0;
    virtual void moveTo(int left, int top) = 0;
};

// The clocks the window reads.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, as the listing times itself.
    virtual float secondsSinceMidnight() const = 0;
    // The date and time, as the run estimates its time left.
    virtual std::chrono::system_clock::time_point now() const = 0;
};

// The system clock.
class SystemClock : public Clock {
public:
    float secondsSinceMidnight() const override;
    std::chrono::system_clock::time_point now() const override;
};

struct Form1Controls {
    TextBoxControl &txtDirSource;
    TextBoxControl &txtDirDest;
    LabelControl &lblTime;
    ListBoxControl &lstdirs;
    CheckBoxControl &chkReplace;
    TextBoxControl &txtSize;
    ListBoxControl &lstfiles;
    ButtonControl &cmdDoList;
    ButtonControl &cmdGo;
    ButtonControl &cmdQuit;
    ButtonControl &cmdSTOP;
    TimerControl &Timer1;
    platform::WindowCaption &caption;
    platform::MouseCursor &pointer;
    WindowHost &window;
};

// Runs the converter hidden and waits for it at most the limit.
using ConverterRunner = std::function<platform::RunResult(const std::filesystem::path &program,
                                                          const std::vector<std::string> &args)>;

struct Form1Services {
    const Clock &clock;
    // The program's arguments joined by blanks (empty: none).
    std::string commandLine;
    // Empty: the converter found by Module1::Converter_Program, run through
    // sub_Commun::Run_And_Wait.
    ConverterRunner runConverter;
};

// What Convert_File did with one file.
enum class ConvertOutcome { Converted, Skipped, Failed };

// The window's defaults.
extern const char *const kCaption;
extern const char *const kDefaultSource;
extern const char *const kDefaultDest;
extern const char *const kDefaultSize;

} // namespace brimsel

// The converter's window: lists a folder tree, then converts each file into a
// GIF of bounded size under the destination, grouped by the first three
// characters of its name.
class Form1 {
public:
    Form1(brimsel::Form1Controls controls, brimsel::Form1Services services);

    void Form_Load();
    void cmdDoList_Click();
    void cmdGo_Click();
    void cmdSTOP_Click();
    void cmdQuit_Click();
    void Timer1_Timer();
    // Lists one folder: its sub-folders into lstdirs behind entry 0, its
    // files at the end of lstfiles.
    void findfilesapi(std::string &DirPath, std::string &FileSpec);

    bool Running() const { return m_running; }

    bool StopRequested = false;
    std::string BaseCaption;
    std::string TimeLeft;
    // The files of the last run that gave no picture, each with its reason.
    std::vector<std::string> Failures;

private:
    brimsel::ConvertOutcome Convert_File(const std::string &source, const std::string &destRoot);
    brimsel::ConvertOutcome Fail(const std::string &source, const std::string &reason);
    void Report_Failures();
    void Add_Backslashes();

    brimsel::Form1Controls c;
    brimsel::Form1Services s;
    std::filesystem::path m_converter;
    std::set<std::filesystem::path> m_walked; // folders listed by this listing
    bool m_running = false;
};

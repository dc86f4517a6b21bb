#pragma once

#include "controls.h"
#include "image_converter.h"
#include "process.h"
#include "ui.h"

#include <chrono>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimsel {

using platform::ButtonControl;
using platform::CheckBoxControl;
using platform::LabelControl;
using platform::TextBoxControl;
using platform::TimerControl;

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
class WindowHost : public virtual platform::EventPump {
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

// One run of the converter: how it ended, what it wrote to its error output,
// and what is wrong with its input when the check of the drawing found it
// damaged.
struct ConverterRun {
    ConverterRun(platform::RunResult run = {}, std::string text = {}) : result(run), messages(std::move(text)) {}
    platform::RunResult result;
    std::string messages;
    std::string damage;
};

// Runs the converter hidden and waits for it at most the limit. Called from
// worker threads, several at once.
using ConverterRunner =
    std::function<ConverterRun(const std::filesystem::path &program, const platform::ImageConversion &run)>;

struct Form1Services {
    const Clock &clock;
    // The program's arguments joined by blanks (empty: none).
    std::string commandLine;
    // Empty: the converter found by Module1::Converter_Program, run hidden
    // with the limit of sub_Commun::Run_And_Wait, and each drawing it
    // converted checked whole (Module1::Drawing_Damage).
    ConverterRunner runConverter;
    // How many conversions run at once; 0: as many as the machine has cores.
    unsigned conversionsAtOnce = 0;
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
    struct Conversion;

    // Convert_File in two halves: Start_Convert decides on the window's thread
    // and starts the converter on a worker; Finish_Convert, once the run has
    // reached the file, waits for it and puts the picture in place.
    Conversion Start_Convert(const std::string &source, const std::string &destRoot);
    // Starts the listed files from next on while fewer than atOnce are ahead
    // of the run (started, not yet reached).
    void Start_Ahead(std::deque<Conversion> &ahead, int &next, std::size_t atOnce);
    // The output of source under destRoot in lower case; empty when none.
    static std::string Output_Key(const std::string &source, const std::string &destRoot);
    brimsel::ConvertOutcome Finish_Convert(Conversion &job);
    // Waits for the conversions the run did not reach and removes their output.
    static void Discard(std::deque<Conversion> &dropped);
    // Removes the folders the run made that hold nothing: those of files
    // dropped by STOP or that gave no picture.
    void Remove_Empty_Folders();
    brimsel::ConvertOutcome Fail(const std::string &source, const std::string &reason);
    void Report_Failures();
    void Add_Backslashes();

    brimsel::Form1Controls c;
    brimsel::Form1Services s;
    std::filesystem::path m_converter;
    std::set<std::filesystem::path> m_walked; // folders listed by this listing
    bool m_running = false;
    unsigned m_partials = 0;                    // names given to pictures being written
    std::vector<std::filesystem::path> m_made; // folders made by this run
};

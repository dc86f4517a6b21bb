#include "Form1.h"

#include "Module1.h"
#include "sub_Commun_files.h"
#include "sub_Declare.h"

#include "end.h"
#include "failures.h"
#include "files.h"
#include "folders.h"
#include "twips.h"
#include "vbstring.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <system_error>

namespace brimsel {

const char *const kCaption = "QIV - Dessins TIFF";
const char *const kDefaultSource = "V:\\htdocs\\dessins";
const char *const kDefaultDest = "K:\\EXPORT\\Dessins";
const char *const kDefaultSize = "400x473";

namespace {

constexpr int kBottomGapTwips = 500;
// Rounds of event handling after each file; one file's wait in Finish_Convert blocks the window's
// thread.
constexpr int kEventPasses = 50;
constexpr std::size_t kFailuresShown = 20;

} // namespace

// At 01:02:03.5 local time this gives 3723.5. A float near 86400 moves in steps of 1/128 second,
// which is enough to time a listing.
float SystemClock::secondsSinceMidnight() const
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto fraction =
        std::chrono::duration<float>(now - std::chrono::system_clock::from_time_t(t)).count();
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) + fraction;
}

std::chrono::system_clock::time_point SystemClock::now() const
{
    return std::chrono::system_clock::now();
}

} // namespace brimsel

namespace fs = std::filesystem;
using brimsel::ConvertOutcome;

// The controls and the clock are held by reference, so they must outlive the form.
Form1::Form1(brimsel::Form1Controls controls, brimsel::Form1Services services)
    : c(controls), s(std::move(services))
{
}

// Must run before cmdGo_Click, which builds each progress caption from the BaseCaption saved here;
// built from the current caption, the percentages would pile up. On a 1080-pixel screen, a
// 400-pixel window with a gap of 33 gets its top at 647.
void Form1::Form_Load()
{
    const int gap = platform::twipsToPixels(brimsel::kBottomGapTwips);
    c.window.moveTo(0, c.window.screenHeight() - c.window.windowHeight() - gap);
    BaseCaption = c.caption.caption();
    if (!s.commandLine.empty())
        c.txtDirDest.setText(s.commandLine);
}

void Form1::Add_Backslashes()
{
    c.txtDirSource.setText(Module1::Add_Backslash(c.txtDirSource.text()));
    c.txtDirDest.setText(Module1::Add_Backslash(c.txtDirDest.text()));
}

void Form1::cmdDoList_Click()
{
    Add_Backslashes();
    c.cmdDoList.setEnabled(false);
    c.pointer.setShape(platform::CursorShape::Wait);
    c.lstfiles.clear();
    const float start = s.clock.secondsSinceMidnight();
    c.lstfiles.setVisible(false);
    c.lstdirs.setVisible(false);
    m_walked.clear();
    c.lstdirs.clear();
    c.lstdirs.addItem(c.txtDirSource.text());
    while (c.lstdirs.count() > 0) {
        // A copy, because findfilesapi rewrites its argument with the trimmed path as found on
        // disk.
        std::string folder = c.lstdirs.item(0);
        c.lblTime.setText(folder);
        c.lblTime.refresh();
        std::string pattern = "*.*";
        findfilesapi(folder, pattern);
        // The entry is removed only after the call: findfilesapi inserts sub-folders at index 1,
        // counting on the current folder still being entry 0. Removing it even when nothing was
        // listed is what ends the loop.
        c.lstdirs.removeItem(0);
    }
    c.lblTime.setText(Module1::Listing_Time(start, s.clock.secondsSinceMidnight()));
    c.lstfiles.setVisible(true);
    c.pointer.setShape(platform::CursorShape::Normal);
    c.cmdDoList.setEnabled(true);
    c.cmdGo.setEnabled(true);
}

// Changes DirPath for the caller too. A folder that cannot be resolved adds nothing to either
// list, and the walk goes on with the next entry.
void Form1::findfilesapi(std::string &DirPath, std::string &FileSpec)
{
    DirPath = Module1::Add_Backslash(platform::trim(DirPath));
    // The folder as found on disk, typed in whatever case: the converter gets
    // the names as they are.
    if (const auto found = platform::resolveCaseBlind(platform::pathFromText(DirPath)))
        DirPath = Module1::Add_Backslash(platform::textFromPath(*found));
    const fs::path folder = platform::pathFromText(DirPath);
    // A folder met again through a symbolic link would make the walk endless.
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    // The canonical path is the same whichever link led here, so a second insertion fails and the
    // folder is passed over.
    if (ec || !m_walked.insert(real).second)
        return;
    // With A at entry 0 and D behind it, sub-folders B and C go in as C, then B, giving A, B, C,
    // D. The walk is therefore depth first: whatever lies under B is listed before C.
    const std::vector<std::string> folders = platform::listFolder(folder, FileSpec, platform::EntryKind::Folders);
    // Each goes in right behind the folder being listed: taken from the last
    // name to the first, they are walked in name order.
    for (auto name = folders.rbegin(); name != folders.rend(); ++name)
        c.lstdirs.insertItem(1, DirPath + platform::textFromPath(*name) + "/");
    for (const std::string &name : platform::listFolder(folder, FileSpec, platform::EntryKind::Files))
        c.lstfiles.addItem(DirPath + platform::textFromPath(name));
}

// One listed file on its way: what was decided before the converter, or the
// converter's run under way.
struct Form1::Conversion {
    std::string source;
    std::string outputKey; // the output path in lower case; empty when none
    fs::path output;
    fs::path partial;
    std::optional<ConvertOutcome> decided;
    std::string reason; // why it failed, when decided so
    std::future<brimsel::ConverterRun> run;
};

namespace {

// The result must be at least 1, since cmdGo_Click takes ahead.front() right after Start_Ahead.
// hardware_concurrency may return 0 when the count is unknown, hence the max.
unsigned conversionsAtOnce(unsigned asked)
{
    return asked > 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

// The converter, hidden, with the limit of Run_And_Wait; its error output
// goes through a file of its own in the temporary folder.
brimsel::ConverterRun runHidden(const fs::path &program, const platform::ImageConversion &conversion)
{
    std::error_code ec;
    fs::create_directories(platform::tempBase(), ec);
    std::string name = (platform::tempBase() / "brimsel-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd >= 0)
        ::close(fd);
    platform::RunOptions options;
    options.hidden = true;
    options.limit = sub_Commun::kRunLimit;
    options.workingDir = conversion.workingDir;
    if (fd >= 0)
        options.errorFile = name;
    brimsel::ConverterRun run{platform::runAndWait(program, conversion.args, options), {}};
    if (fd >= 0) {
        std::ifstream in(name, std::ios::binary);
        run.messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(name, ec);
    }
    return run;
}

// A run that gave a picture with no word of damage: the converter reads a
// drawing cut short without a warning when its data is not compressed.
bool convertedQuietly(const brimsel::ConverterRun &run)
{
    return run.result.status == platform::RunStatus::Exited && run.result.exitCode == 0 &&
           Module1::Damage_Warning(run.messages).empty();
}

// The conversion of input on a worker: by runner when given, else by the
// converter run hidden, followed by the check of the drawing it converted.
std::future<brimsel::ConverterRun> startConversion(const brimsel::ConverterRunner &runner, const fs::path &program,
                                                   const fs::path &input, const platform::ImageConversion &conversion)
{
    const auto work = [runner, program, input, conversion] {
        if (runner)
            return runner(program, conversion);
        brimsel::ConverterRun done = runHidden(program, conversion);
        if (convertedQuietly(done))
            done.damage = Module1::Drawing_Damage(input);
        return done;
    };
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &e) {
        // No thread to be had: the conversion runs when the run reaches it.
        platform::Log_Swallowed(e.what());
        return std::async(std::launch::deferred, work);
    }
}

// The folders of folder and above it that do not exist, deepest first.
std::vector<fs::path> missingFolders(const fs::path &folder)
{
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    return missing;
}

} // namespace

void Form1::cmdGo_Click()
{
    Add_Backslashes();
    if (!Module1::Valid_Size(platform::trim(c.txtSize.text()))) {
        platform::messageBox().show("Taille incorrecte : \"" + c.txtSize.text() +
                                        "\"\rIndiquer la largeur et la hauteur en pixels, par exemple " +
                                        brimsel::kDefaultSize + ".",
                                    platform::MessageButtons::Ok, platform::MessageIcon::Exclamation, BaseCaption);
        return;
    }
    c.cmdDoList.setEnabled(false);
    c.cmdGo.setEnabled(false);
    StopRequested = false;
    Failures.clear();
    m_running = true;
    c.cmdSTOP.setVisible(true);
    c.cmdSTOP.setEnabled(true);
    c.cmdSTOP.bringToFront();
    m_converter = Module1::Converter_Program();

    const int n = c.lstfiles.count();
    const std::size_t atOnce = conversionsAtOnce(s.conversionsAtOnce);
    std::deque<Conversion> ahead; // started, in listing order, not yet reached
    int next = 0;                 // the first file not yet started
    const auto start = s.clock.now();
    c.Timer1.setEnabled(true);
    for (int i = 0; i < n; ++i) {
        c.caption.setCaption(BaseCaption + Module1::Progress_Text(i, n));
        c.lstfiles.select(i);
        Start_Ahead(ahead, next, atOnce);
        Finish_Convert(ahead.front());
        ahead.pop_front();
        for (int pass = 0; pass < brimsel::kEventPasses; ++pass)
            c.window.doEvents();
        const int k = i + 1;
        TimeLeft = Module1::Time_Left(
            std::chrono::duration_cast<std::chrono::milliseconds>(s.clock.now() - start), k, n);
        if (StopRequested)
            break;
    }
    Discard(ahead);
    Remove_Empty_Folders();
    c.Timer1.setEnabled(false);
    c.cmdDoList.setEnabled(true);
    c.cmdGo.setEnabled(true);
    c.cmdSTOP.setVisible(false);
    m_running = false;
    Report_Failures();
}

void Form1::Start_Ahead(std::deque<Conversion> &ahead, int &next, std::size_t atOnce)
{
    // A file whose output is that of one under way waits for it, so that it
    // is skipped or converted again as it would be one at a time.
    while (next < c.lstfiles.count() && ahead.size() < atOnce) {
        const std::string source = c.lstfiles.item(next);
        const std::string key = Output_Key(source, c.txtDirDest.text());
        // Returning leaves next where it is, so this file is tried again after the earlier one has
        // been finished and popped. Files behind it wait too, which keeps ahead in listing order.
        // An empty key means no output, so there is nothing to clash with.
        if (!key.empty() &&
            std::any_of(ahead.begin(), ahead.end(), [&](const Conversion &job) { return job.outputKey == key; }))
            return;
        ahead.push_back(Start_Convert(source, c.txtDirDest.text()));
        ++next;
    }
}

// Returns Failed so that callers can record the reason and return in one statement. Finish_Convert
// calls it in listing order on the window's thread, so Failures needs no lock.
ConvertOutcome Form1::Fail(const std::string &source, const std::string &reason)
{
    Failures.push_back(source + " : " + reason);
    return ConvertOutcome::Failed;
}

// Lower case makes outputs that differ only in case count as the same file.
std::string Form1::Output_Key(const std::string &source, const std::string &destRoot)
{
    Module1::OutputPlace place;
    return Module1::Output_Place(source, destRoot, place) ? platform::lcase(place.file) : std::string();
}

Form1::Conversion Form1::Start_Convert(const std::string &source, const std::string &destRoot)
{
    Conversion job;
    job.source = source;
    job.outputKey = Output_Key(source, destRoot);
    const auto decide = [&job](ConvertOutcome outcome, std::string reason = {}) {
        job.decided = outcome;
        job.reason = std::move(reason);
        return std::move(job);
    };
    Module1::OutputPlace place;
    if (!Module1::Output_Place(source, destRoot, place))
        return decide(ConvertOutcome::Failed, "nom trop court pour former le nom du dessin");
    if (sub_Commun::File_Exists(place.file) && !c.chkReplace.ticked())
        return decide(ConvertOutcome::Skipped);

    // Absolute, so that a relative destination gets every folder it lacks.
    std::error_code ec;
    const fs::path folder = fs::absolute(platform::pathFromText(place.folder), ec);
    const std::vector<fs::path> missing = missingFolders(platform::resolveForWrite(folder));
    m_made.insert(m_made.end(), missing.begin(), missing.end());
    if (sub_Commun::MakeSubDir(platform::textFromPath(folder)) != 0)
        return decide(ConvertOutcome::Failed, "dossier non cr\xe9\xe9 : " + sub_Declare.LastErrText);

    // The converter writes beside the output under a hidden plain name of its
    // own, renamed when the run reaches the file: a stopped or failed run
    // leaves no partial picture behind, and pictures appear in listing order.
    job.output = platform::resolveForWrite(platform::pathFromText(place.file));
    job.partial = job.output.parent_path() /
                  (".brimsel-" + std::to_string(::getpid()) + "-" + std::to_string(++m_partials) + ".part");
    const fs::path input = platform::pathFromText(source);
    job.run = startConversion(s.runConverter, m_converter, input,
                              Module1::Convert_Args(input, c.txtSize.text(), job.partial));
    return job;
}

void Form1::Discard(std::deque<Conversion> &dropped)
{
    std::error_code ec;
    for (Conversion &job : dropped)
        if (job.run.valid()) {
            job.run.wait();
            fs::remove(job.partial, ec);
        }
}

void Form1::Remove_Empty_Folders()
{
    // A folder's name is longer than its parent's: sub-folders go first.
    std::sort(m_made.begin(), m_made.end(),
              [](const fs::path &a, const fs::path &b) { return a.native().size() > b.native().size(); });
    std::error_code ec;
    for (const fs::path &folder : m_made)
        if (fs::is_empty(folder, ec))
            fs::remove(folder, ec);
    m_made.clear();
}

ConvertOutcome Form1::Finish_Convert(Conversion &job)
{
    if (job.decided)
        return *job.decided == ConvertOutcome::Failed ? Fail(job.source, job.reason) : *job.decided;
    const brimsel::ConverterRun run = job.run.get();
    const platform::RunResult &result = run.result;
    const std::string damage = !run.damage.empty() ? run.damage : Module1::Damage_Warning(run.messages);
    std::error_code ec;
    const bool written = result.status == platform::RunStatus::Exited && result.exitCode == 0 && damage.empty() &&
                         fs::is_regular_file(job.partial, ec);
    if (written) {
        fs::rename(job.partial, job.output, ec);
        if (!ec)
            return ConvertOutcome::Converted;
    }
    fs::remove(job.partial, ec);
    switch (result.status) {
    case platform::RunStatus::NotFound:
        return Fail(job.source, "programme convert introuvable");
    case platform::RunStatus::Failed:
        return Fail(job.source, "convert n'a pas pu \xeatre lanc\xe9");
    case platform::RunStatus::TimedOut:
        return Fail(job.source, "convert arr\xeat\xe9 apr\xe8s 10 secondes");
    case platform::RunStatus::Signaled:
        return Fail(job.source, "convert arr\xeat\xe9 par le signal " + std::to_string(result.signal));
    case platform::RunStatus::Exited:
        break;
    }
    // A damaged input is named as such, whatever status the converter ended with.
    if (!damage.empty())
        return Fail(job.source, "image endommag\xe9" "e : " + damage);
    if (result.exitCode != 0) {
        const std::string message = Module1::First_Message(run.messages);
        return Fail(job.source, !message.empty() ? message
                                                 : "convert a \xe9" "chou\xe9 (code " + std::to_string(result.exitCode) + ")");
    }
    return Fail(job.source, "image GIF non \xe9" "crite");
}

// The first line gives the full count, the list stops at kFailuresShown: 25 failures show 25,
// twenty lines and "...".
void Form1::Report_Failures()
{
    if (Failures.empty())
        return;
    std::string text = "Fichiers non convertis : " + std::to_string(Failures.size());
    for (std::size_t i = 0; i < Failures.size() && i < brimsel::kFailuresShown; ++i)
        text += "\r" + Failures[i];
    if (Failures.size() > brimsel::kFailuresShown)
        text += "\r...";
    platform::messageBox().show(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation, BaseCaption);
}

// Only raises the flag; cmdGo_Click reads it after the event rounds, so the file in hand is still
// finished. The button is enabled again by the next run.
void Form1::cmdSTOP_Click()
{
    StopRequested = true;
    c.cmdSTOP.setEnabled(false);
}

void Form1::cmdQuit_Click()
{
    platform::endProcess(0);
}

// Shows the estimate cmdGo_Click last stored, and so changes at most once per file.
void Form1::Timer1_Timer()
{
    c.lblTime.setText(TimeLeft);
}

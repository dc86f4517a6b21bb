#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a browser adapter keeps of the loads under way, apart from its engine:
// the loads the program asked for and has not yet seen, the frame loads, a
// Back, the navigations the handler cancelled whose engine reports are still to
// come, and the load that the engine may drop and that is then asked again.
// The adapter tells it what the program asked for and what the engine
// reported, in the order they happened; addresses are in the reported form
// (browser.h). Whether the browser is busy follows from what it holds.
namespace platform {

// How the engine says a navigation came about.
enum class NavigationCause { Typed, BackForward, Other };

// How the engine reports a load of the whole view.
enum class LoadReport {
    Started,
    Finished,
    Failed,
    Dropped, // failed without an error of its own: the engine gave it up
};

class NavigationLedger {
public:
    // A navigation about to happen, as classified before the handler is asked.
    struct Request {
        std::string url;
        bool isMainFrame = true;
        bool ownLoad = false;   // a load of the whole view the program asked for (or its Back)
        int frameSerial = 0;    // the frame load it belongs to, 0 for none
        std::string frameName;  // that load's frame
    };

    // What an accepted navigation replaces, for what the adapter holds per
    // document (bound clicks).
    enum class Replaced { Nothing, Document, Frame };

    // The program asks for a load of the whole view.
    void askLoad(const std::string &url);
    // The program asks for a load of a frame; its serial.
    int askFrameLoad(const std::string &url, const std::string &frameName);
    // A frame load that could not be started (no such frame).
    void dropFrameLoad(int serial);
    // The program asks for one step back, to the history entry at targetIndex;
    // it replaces the loads asked for and not yet begun.
    void askBack(int targetIndex);
    // The load under way was ended by the program (a Stop): a Back under way
    // ends short of its entry.
    void endBack() { m_backPending = 0; }

    // The engine asks whether a navigation may happen. True when it is the
    // own load asked once more (decided already: the handler is not asked).
    bool isOwnLoadAskedAgain(const std::string &url, bool isMainFrame);
    Request classify(const std::string &url, NavigationCause cause, bool isMainFrame);
    // The handler's answer to a request. sameDocument: a move within the
    // document shown (an anchor), which loads nothing.
    Replaced decide(const Request &request, bool cancel, bool sameDocument);
    // A navigation of the whole view refused by the adapter itself.
    void refuse(const std::string &url) { m_refused = url; }

    // The engine reports a load of the whole view. True when the load is the
    // program's own, dropped, and must be asked once more (only once).
    // historyIndex: the engine's history entry shown.
    bool report(const std::string &url, LoadReport report, int historyIndex);
    // The serial of the last load each frame finished, by frame name.
    void framesFinished(const std::map<std::string, int> &lastSerials);

    // Frames the document shown is known to hold (a frame load found them);
    // a new document holds none until found again.
    bool holdsFrame(const std::string &frameName) const { return m_frames.count(frameName) > 0; }
    void frameHeld(const std::string &frameName) { m_frames.insert(frameName); }
    void forgetFrames() { m_frames.clear(); }

    bool busy() const;
    bool loadInFlight() const { return m_loadInFlight; }
    bool hasFrameLoads() const { return !m_frameLoads.empty(); }
    // A refused navigation of the whole view whose end the engine has not yet
    // reported: the engine ends it by stopping the view's loading, which would
    // also stop a load asked for before that.
    const std::optional<std::string> &refused() const { return m_refused; }
    void forgetRefused() { m_refused.reset(); }

private:
    struct FrameLoad {
        std::string url;
        std::string frameName;
        int serial = 0;
        bool accepted = false;
    };
    // The program's last load of the whole view while it may still be asked
    // again: right after a refused navigation the engine sometimes drops the
    // next load without an error.
    struct OwnLoad {
        std::string url;
        bool askedAgain = false;
        bool pending = false; // asked again, and the engine has not yet begun it
    };

    FrameLoad *frameLoad(int serial);
    void cancelled(const std::string &url);

    std::deque<std::string> m_expected; // program loads of the whole view not yet seen
    int m_backPending = 0;
    int m_backTarget = 0;               // history index the last Back goes to
    bool m_loadInFlight = false;        // an accepted load of the whole view not yet finished
    std::optional<std::string> m_refused;
    std::optional<OwnLoad> m_ownLoad;
    std::deque<std::string> m_cancelled; // cancelled addresses whose engine reports are ignored
    std::vector<FrameLoad> m_frameLoads; // in the order asked for
    int m_frameSerial = 0;
    std::set<std::string> m_frames;
};

} // namespace platform

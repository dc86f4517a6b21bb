#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The embedded web browser as the windows use it. Text is cp1252.
//
// Addresses are reported in one form, by the engine adapter and the fake
// alike (see reportedUrl):
//  - a file address as "file://" followed by the local path, decoded
//    ("file:///data/FR/Main.HTM", blanks as blanks);
//  - a command link (one holding "NAVIGATION:", "KILL:" or "PG(" in any case)
//    with every "%20" decoded to a blank, so a handler reads what the page
//    wrote; this is the one place where link values are decoded;
//  - any other address as the engine gives it ("about:blank").
// The engine lower-cases a scheme ("NAVIGATION:PR(1)" arrives as
// "navigation:PR(1)"); the rest keeps its case.
//
// Everything runs on the window thread. Operations that read or write the
// document wait for the engine with a time limit; while they wait, window
// events are processed, so other handlers (the before-navigate handler among
// them) may run inside the call.
namespace platform {

// One navigation about to happen: a clicked link, a load the program asked for
// (whole view or frame), a load a page starts by itself. Set cancel to stop it;
// the view then stays on what it showed and nothing is loaded.
struct BeforeNavigate {
    std::string url;             // as described above
    std::string targetFrameName; // the frame the program asked to load ("droite"); empty otherwise
    bool isMainFrame = true;     // false for a navigation inside a frame
    bool cancel = false;
};

// What an element's click calls; the browser holds it as long as the page
// (or frame document) that the element belongs to is shown.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void invoke() = 0;
};

enum class BodyAttribute { BgColor, Text, InnerHtml };

// The outcome of a command: number 0 when it went well, else an error number
// and its description.
struct BrowserStatus {
    int32_t number = 0;
    std::string text;
};

// Status bits of the print command.
constexpr int32_t kCommandSupported = 1;
constexpr int32_t kCommandEnabled = 2;

// Ready states.
constexpr int kReadyStateUninitialized = 0;
constexpr int kReadyStateLoading = 1;
constexpr int kReadyStateComplete = 4;

// Error number of a failed print.
constexpr int32_t kPrintFailed = 482;

class Browser {
public:
    using BeforeNavigateHandler = std::function<void(BeforeNavigate &)>;

    virtual ~Browser() = default;

    // Loads a file path (absolute, POSIX), a file:// address or "about:blank"
    // into the whole view. Returns at once; the before-navigate handler hears
    // of the load later, after this call has returned.
    virtual void navigate(const std::string &pathOrUrl) = 0;

    // Loads into the frame of that name of the page shown ("droite", "SEARCH",
    // "RESULT"). The before-navigate handler gets the name as targetFrameName.
    // False when the page has no such frame.
    virtual bool navigateFrame(const std::string &pathOrUrl, const std::string &frameName) = 0;

    // Called before every navigation. One handler; an empty function removes it.
    virtual void setBeforeNavigate(BeforeNavigateHandler handler) = 0;

    // kReadyStateComplete when the last load has finished (or failed), and
    // busy false: what a wait for the browser looks at.
    virtual int readyState() = 0;
    virtual bool busy() = 0;

    // The address of the document shown, in the reported form.
    virtual std::string documentUrl() = 0;

    // Elements by id, in the top document or, with frameName, in that frame's
    // document. nullopt / false when the document has no such element (or the
    // engine did not answer in time).
    virtual std::optional<std::string> elementValue(const std::string &id, const std::string &frameName = {}) = 0;
    virtual bool setElementValue(const std::string &id, const std::string &value,
                                 const std::string &frameName = {}) = 0;

    // Makes a click on the element call handler->invoke(), after the click's own
    // event has returned (the handler may load another page). The browser keeps
    // the handler alive until that document is replaced; a handler being
    // invoked stays alive until it returns.
    virtual bool setElementClick(const std::string &id, std::shared_ptr<ClickHandler> handler,
                                 const std::string &frameName = {}) = 0;

    // The body of the top document or of a frame's document.
    virtual std::optional<std::string> bodyAttribute(BodyAttribute attribute, const std::string &frameName = {}) = 0;
    virtual bool setBodyAttribute(BodyAttribute attribute, const std::string &value,
                                  const std::string &frameName = {}) = 0;

    // The print command: status bits (kCommandSupported, kCommandEnabled) into
    // status; printing itself goes through the print dialog, or to the PDF
    // file named by ORVA_PRINT_PDF when that is set.
    virtual BrowserStatus queryPrintStatus(int32_t &status) = 0;
    virtual BrowserStatus print() = 0;

    // One step back in the history.
    virtual void goBack() = 0;

    // New windows asked for by a page are always refused.

    // Processes pending window events once (the browser's events included).
    virtual void processEvents() = 0;

    // Runs action on the window thread after the current event has returned
    // (a zero-delay timer).
    virtual void post(std::function<void()> action) = 0;
};

// The reported form of an address the program loads: a path becomes
// "file://" + path; an address with a scheme stays as it is.
std::string urlForPath(const std::string &pathOrUrl);

// One spelling of an address in the reported form: a file address with its
// path made normal ("." and ".." resolved, doubled separators dropped; a "?"
// or "#" in it is part of the path), as the engine reports the loads it makes
// of it; any other address unchanged.
std::string normalUrl(const std::string &url);

// A path as a page the program writes names it (a link, a frame's or a
// picture's source): the path with the characters an address reads as its
// own ("%", "?", "#") escaped, so that any folder name passes; the engine
// reads it as that file. pageFileUrl puts "file://" before it.
std::string pagePath(const std::string &path);
std::string pageFileUrl(const std::string &path);

// True for a command link: the upper-cased address holds "NAVIGATION:",
// "KILL:" or "PG(".
bool isCommandUrl(std::string_view url);

// A command link with every "%20" turned into a blank; any other address
// unchanged.
std::string decodeCommandUrl(std::string url);

} // namespace platform

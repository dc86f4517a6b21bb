#pragma once

#include <QtGlobal>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Records what Qt's logging passes on while it lives (any thread), and hands
// each message on to the handler before it, so a failed test still shows it.
// Captures nest: the newest one records.
class LogCapture {
public:
    struct Message {
        QtMsgType type;
        std::string category;
        std::string text; // UTF-8
    };

    // The logging rules in force meanwhile (QLoggingCategory filter rules),
    // e.g. "orva.ignored*.debug=true"; none when empty.
    explicit LogCapture(const std::string &rules = {});
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<Message> messages() const;
    // The texts logged at that level or above in category, or in a category
    // below it ("orva.ignored" takes "orva.ignored.pagewin").
    std::vector<std::string> texts(std::string_view category, QtMsgType atLeast = QtDebugMsg) const;
    // The warnings (and worse) of category, one a line, for a failure message.
    std::string warnings(std::string_view category) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
    bool m_rules = false;
};

} // namespace testsupport

/*
 * Routes Qt's messages through one static handler that stores them in the newest LogCapture and
 * then passes them on. Live captures form a chain from g_current through m_outer, so they must end
 * in the reverse order of their creation. g_install guards that chain, while each capture's own
 * mutex guards its messages.
 */
#include "log_capture.h"

#include <QLoggingCategory>
#include <QString>

namespace testsupport {

namespace {

LogCapture *g_current = nullptr;
std::mutex g_install;

// Qt's levels by weight: QtInfoMsg comes after QtCriticalMsg in the enum.
int weight(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return 0;
}

bool within(std::string_view category, std::string_view scope)
{
    // The dot check keeps siblings apart: scope "orva.page" takes "orva.page.x" but not
    // "orva.pages". An empty scope takes every category.
    return scope.empty() || category == scope || (category.size() > scope.size() && category.substr(0, scope.size()) == scope &&
                                 category[scope.size()] == '.');
}

} // namespace

LogCapture::LogCapture(const std::string &rules)
{
    // A capture made without rules leaves the filter rules in force untouched.
    if (!rules.empty()) {
        QLoggingCategory::setFilterRules(QString::fromStdString(rules));
        m_rules = true;
    }
    const std::lock_guard lock(g_install);
    m_outer = g_current;
    g_current = this;
    m_previous = qInstallMessageHandler(handle);
    // Within another capture the handler before is that capture's.
    if (m_previous == handle)
        m_previous = m_outer->m_previous;
}

LogCapture::~LogCapture()
{
    {
        const std::lock_guard lock(g_install);
        qInstallMessageHandler(m_previous);
        g_current = m_outer;
    }
    if (m_rules)
        QLoggingCategory::setFilterRules(QString());
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(g_install);
        if (LogCapture *capture = g_current) {
            const std::lock_guard own(capture->m_mutex);
            // Qt may give a null category, from which a std::string must not be built.
            capture->m_messages.push_back({type, context.category ? context.category : "", text.toStdString()});
            previous = capture->m_previous;
        }
    }
    // Called after both locks are released, so a slow handler does not block other threads that
    // log.
    if (previous)
        previous(type, context, text);
}

std::vector<LogCapture::Message> LogCapture::messages() const
{
    // Returns a copy made under the lock, so callers can walk through it while other threads go on
    // logging.
    const std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> LogCapture::texts(std::string_view category, QtMsgType atLeast) const
{
    std::vector<std::string> found;
    for (const Message &m : messages())
        if (weight(m.type) >= weight(atLeast) && within(m.category, category))
            found.push_back(m.text);
    return found;
}

std::string LogCapture::warnings(std::string_view category) const
{
    std::string lines;
    for (const std::string &text : texts(category, QtWarningMsg))
        lines += text + '\n';
    return lines;
}

void LogCapture::clear()
{
    const std::lock_guard lock(m_mutex);
    m_messages.clear();
}

} // namespace testsupport

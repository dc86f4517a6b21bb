#include "webengine_setup.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QWebEngineUrlScheme>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

void registerScheme(const char *name)
{
    QWebEngineUrlScheme scheme{QByteArray(name)};
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local, so that pages loaded from files may link to it.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void appendChromiumFlag(const std::string &flag)
{
    // Flags already in the environment are kept: "--a" becomes "--a --disable-gpu", and a flag
    // already in the text is not added again.
    std::string flags;
    if (const char *old = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        flags = old;
    if (flags.find(flag) != std::string::npos)
        return;
    if (!flags.empty())
        flags += ' ';
    flags += flag;
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

} // namespace

void prepareWebEngine(const WebEngineOptions &options)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerScheme(kNavigationScheme);
    registerScheme(kKillScheme);
    registerScheme(kForwardScheme);
    // The engine's sandbox refuses to start as root.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (options.disableGpu)
        appendChromiumFlag("--disable-gpu");
    // The engine reports its start (its drawing and switches, some twenty
    // lines) at info level on every start, which reads as an error: shown only
    // when asked, as QT_LOGGING_RULES="qt.webenginecontext.info=true" does,
    // since the environment's rules come after these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

} // namespace platform

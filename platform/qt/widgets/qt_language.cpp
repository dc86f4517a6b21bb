/*
 * Keeps Qt's own texts in step with a language that the program supplies through a callback. One
 * shared state holds the callback, the installed translator and its code. applyQtLanguage() asks
 * the callback and passes the answer to setQtLanguage(), which swaps the translator only when the
 * code differs.
 */
#include "qt_language.h"

#include "folders.h"
#include "ini.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <string_view>

namespace platform {

namespace {

// Brings Qt's texts to the followed language before a widget makes its
// context menu (the edit boxes' Undo, Copy, Paste...).
class ContextMenuLanguage : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application-wide filter sees the event before the widget does, so the menu is built
        // with the new texts.
        if (event->type() == QEvent::ContextMenu)
            applyQtLanguage();
        return QObject::eventFilter(watched, event);
    }
};

struct QtLanguage {
    // GB stands for no translator installed.
    std::string code = "GB";
    std::unique_ptr<QTranslator> translator;
    std::function<std::string()> followed;
    // The application owns the filter. QPointer turns null when it is destroyed, so a later
    // application gets a new one.
    QPointer<ContextMenuLanguage> filter;
};

QtLanguage &state()
{
    static QtLanguage language;
    return language;
}

// Qt's name of a program language with translations of its own.
std::string_view localeOf(const std::string &lang)
{
    static const struct {
        const char *code;
        const char *locale;
    } kLocales[] = {{"FR", "fr"}, {"DE", "de"}, {"IT", "it"}, {"ES", "es"}};
    for (const auto &row : kLocales)
        if (lang == row.code)
            return row.locale;
    return {};
}

} // namespace

std::filesystem::path qtTranslationsFile(const std::string &lang)
{
    const std::string_view locale = localeOf(lang);
    if (locale.empty())
        return {};
    const std::filesystem::path folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdU16String();
    return folder / ("qtbase_" + std::string(locale) + ".qm");
}

bool setQtLanguage(const std::string &lang)
{
    QtLanguage &s = state();
    if (lang == s.code)
        return true;
    if (s.translator)
        QCoreApplication::removeTranslator(s.translator.get());
    s.translator.reset();
    // Set before loading, so that a failure leaves a true record of English and the next call
    // tries again.
    s.code = "GB";
    const std::filesystem::path file = qtTranslationsFile(lang);
    // A code without a locale, such as GB, is a success: removing the old translator was all it
    // needed.
    if (file.empty())
        return localeOf(lang).empty();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromStdU16String(file.u16string())) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Qt does not own an installed translator, so it is kept here for as long as it is in use.
    s.translator = std::move(translator);
    s.code = lang;
    return true;
}

void followQtLanguage(std::function<std::string()> language)
{
    state().followed = std::move(language);
    applyQtLanguage();
}

void applyQtLanguage()
{
    QtLanguage &s = state();
    QCoreApplication *app = QCoreApplication::instance();
    // The callback stays stored without an application; a later call then applies it.
    if (!s.followed || !app)
        return;
    if (!s.filter) {
        s.filter = new ContextMenuLanguage(app);
        app->installEventFilter(s.filter);
    }
    setQtLanguage(s.followed());
}

std::string settingsLanguage(const std::function<std::string()> &fallback)
{
    const std::string lang = readProfileString(windowsDir() / "ORVA.INI", "System", "Lang", "");
    // An empty or unknown value goes to fallback(), whose answer is returned unchecked.
    return !localeOf(lang).empty() || lang == "GB" ? lang : fallback();
}

} // namespace platform

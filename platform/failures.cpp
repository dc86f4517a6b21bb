#include "failures.h"

#include "cp1252.h"

#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <string>

namespace platform {

namespace {

// A source folder and the category of the failures swallowed in it.
struct Subsystem {
    const char *folder;
    QLoggingCategory category;
};

// Debug messages are off unless the logging rules enable them.
struct Categories {
    Subsystem subsystems[12] = {
        {"platform/", QLoggingCategory("orva.ignored.platform", QtWarningMsg)},
        {"viewer/common/", QLoggingCategory("orva.ignored.common", QtWarningMsg)},
        {"viewer/pages/", QLoggingCategory("orva.ignored.pages", QtWarningMsg)},
        {"viewer/mainwin/", QLoggingCategory("orva.ignored.mainwin", QtWarningMsg)},
        {"viewer/forward/", QLoggingCategory("orva.ignored.forward", QtWarningMsg)},
        {"viewer/pagewin/", QLoggingCategory("orva.ignored.pagewin", QtWarningMsg)},
        {"viewer/pagewin_imaging/", QLoggingCategory("orva.ignored.imaging", QtWarningMsg)},
        {"viewer/search/", QLoggingCategory("orva.ignored.search", QtWarningMsg)},
        {"viewer/app/", QLoggingCategory("orva.ignored.app", QtWarningMsg)},
        {"price_update/", QLoggingCategory("orva.ignored.price", QtWarningMsg)},
        {"converter/", QLoggingCategory("orva.ignored.converter", QtWarningMsg)},
        {"installer/", QLoggingCategory("orva.ignored.installer", QtWarningMsg)},
    };
    QLoggingCategory other{"orva.ignored", QtWarningMsg};
};

// Where folder last starts a path component of file; npos when it does not.
std::size_t Folder_At(std::string_view file, std::string_view folder)
{
    // "converter/" is not accepted inside "myconverter/x.cpp", so the search goes on to the left.
    // A hit at 0 returns at once, which keeps at - 1 from wrapping round.
    for (std::size_t at = file.rfind(folder); at != std::string_view::npos; at = file.rfind(folder, at - 1)) {
        if (at == 0 || file[at - 1] == '/')
            return at;
    }
    return std::string_view::npos;
}

// The category of the subsystem whose folder comes last in the file's path.
const QLoggingCategory &Category_Of(std::string_view file)
{
    static Categories categories;
    const QLoggingCategory *found = &categories.other;
    std::size_t last = 0;
    for (const Subsystem &s : categories.subsystems) {
        const std::size_t at = Folder_At(file, s.folder);
        // In "/src/converter/platform/x.cpp" the folders start at 5 and 15, so platform wins
        // whatever the table order. The test against other lets a first hit at position 0 count,
        // as last is also 0 then.
        if (at != std::string_view::npos && (found == &categories.other || at > last)) {
            found = &s.category;
            last = at;
        }
    }
    return *found;
}

} // namespace

const char *Swallowed_Category(std::string_view file)
{
    return Category_Of(file).categoryName();
}

void Log_Swallowed(std::string_view message, const std::source_location &where)
{
    const QLoggingCategory &category = Category_Of(where.file_name());
    if (!category.isDebugEnabled())
        return;
    // The exception text is cp1252 and must be converted; noquote keeps Qt from adding quotes and
    // escapes.
    qCDebug(category).noquote() << QString::fromUtf8(where.file_name()) + QLatin1Char(':') +
                                       QString::number(where.line()) + QStringLiteral(" in ") +
                                       QString::fromUtf8(where.function_name()) + QStringLiteral(": ") +
                                       QString::fromStdString(platform::nameFromCp1252(message));
}

// Only exceptions derived from std::exception stop here, others pass on to the caller. Whatever
// action did before it threw stays done.
void Guarded(const std::function<void()> &action, std::source_location where)
{
    try {
        action();
    } catch (const std::exception &e) {
        Log_Swallowed(e.what(), where);
    }
}

} // namespace platform

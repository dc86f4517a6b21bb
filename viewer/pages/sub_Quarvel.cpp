#include "sub_Quarvel.h"

#include "clsGRP.h"
#include "clsRub.h"
#include "clsSGRP.h"
#include "clsSMOD.h"

#include "cp1252.h"
#include "files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_files.h"
#include "vbnum.h"

#include <cctype>
#include <cmath>

namespace sub_Quarvel {

clsSMOD &SmodGenerator()
{
    static clsSMOD generator;
    return generator;
}

clsGRP &GrpGenerator()
{
    static clsGRP generator;
    return generator;
}

clsSGRP &SgrpGenerator()
{
    static clsSGRP generator;
    return generator;
}

clsRub &RubGenerator()
{
    static clsRub generator;
    return generator;
}

} // namespace sub_Quarvel

namespace sub_Quarvel::level {

namespace {

const char *description(std::int32_t number)
{
    switch (number) {
    case kErrOverflow: return "Overflow";
    case kErrSubscript: return "Subscript out of range";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrFileNotFound: return "File not found";
    case kErrFileAccess: return "Path/File access error";
    case kErrNull: return "Invalid use of Null";
    case kErrNoObject: return "Object variable or With block variable not set";
    default: return "Application-defined or object-defined error";
    }
}

} // namespace

RunResult Run_Guarded(const std::function<void()> &body)
{
    try {
        body();
        return {};
    } catch (const platform::VbError &e) {
        return {e.number(), e.what()};
    } catch (const platform::DbError &e) {
        return {e.number(), e.text()};
    } catch (const std::bad_alloc &) {
        return {7, "Out of memory"};
    } catch (const std::exception &) {
        return {5, "Invalid procedure call or argument"};
    }
}

platform::Database &Db(const std::shared_ptr<platform::Database> &db)
{
    if (!db)
        Raise(kErrNoObject);
    return *db;
}

void Raise(std::int32_t number)
{
    throw platform::VbError(number, description(number));
}

std::string Text_Of(const platform::DbValue &value)
{
    if (value.isNull())
        Raise(kErrNull);
    return sub_Commun::Empty_If_Null(value);
}

std::optional<double> Number_Of(const std::string &text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    skipBlanks();
    const std::size_t begin = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t count = digits();
    if (i < n && text[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    const std::size_t end = i;
    skipBlanks();
    if (i != n)
        return std::nullopt;
    return platform::val(std::string_view(text).substr(begin, end - begin));
}

std::int16_t Int16_Of(const platform::DbValue &value)
{
    if (value.isNothing())
        return 0;
    if (value.isNull())
        Raise(kErrNull);
    std::optional<double> number;
    if (value.isNumber())
        number = value.number();
    else
        number = Number_Of(value.text());
    if (!number)
        Raise(kErrTypeMismatch);
    const auto result = platform::cInt(*number);
    if (!result)
        Raise(kErrOverflow);
    return *result;
}

platform::DbValue Number_Param(const std::string &text)
{
    const auto number = Number_Of(text);
    if (!number)
        return platform::DbValue::null();
    if (std::trunc(*number) == *number && std::fabs(*number) < 1e15)
        return platform::DbValue(static_cast<std::int64_t>(*number));
    return platform::DbValue(*number);
}

std::string Begins_With(const std::string &column, const std::string &prefix, platform::DbValues &params)
{
    // The highest character of the case-blind order is the trade mark sign
    // (0x99, U+2122): every text that begins with prefix and is at most 64
    // characters longer lies between prefix and prefix followed by 64 of them.
    params.emplace_back(prefix);
    params.emplace_back(prefix + std::string(64, '\x99'));
    params.emplace_back(prefix);
    return "(" + column + " >= ? AND " + column + " <= ? AND substr(" + column + ", 1, " +
           std::to_string(prefix.size()) + ") = ? COLLATE LATIN1_NOCASE)";
}

std::optional<std::string> Path_In(const std::string &folder, const std::string &name)
{
    if (!platform::isSafeComponent(name))
        return std::nullopt;
    return folder + "/" + name;
}

void PageFile::Create(const std::string &path)
{
    Close();
    m_page.emplace(path);
}

void PageFile::Copy_Template(const std::string &templatePath, const std::function<void(std::string &)> &fill)
{
    const auto found = platform::resolveCaseBlind(platform::pathFromText(templatePath));
    if (!found || !std::filesystem::is_regular_file(*found))
        Raise(kErrFileNotFound);
    std::string bytes;
    switch (platform::readWholeFile(*found, bytes)) {
    case platform::ReadResult::Read: break;
    case platform::ReadResult::CannotOpen: Raise(kErrFileNotFound);
    case platform::ReadResult::CannotRead: Raise(kErrFileAccess);
    }
    std::vector<std::string> lines = sub_Page::splitTextLines(bytes);
    for (std::string &line : lines) {
        fill(line);
        sub_Commun::Encode_Html(line);
    }
    if (m_page)
        for (const std::string &line : lines)
            m_page->writeLine(line);
}

void PageFile::Close()
{
    if (!m_page)
        return;
    try {
        m_page->commit();
    } catch (...) {
        m_page.reset();
        throw;
    }
    m_page.reset();
}

void PageFile::Close_Quietly() noexcept
{
    m_page.reset();
}

void Fail_Page(PageFile &out, const std::string &page, bool named)
{
    out.Close_Quietly();
    if (named)
        return;
    Blank_Page(page);
    sub_Declare.LastPage = page;
}

void Blank_Page(const std::string &path)
{
    std::ofstream out(platform::resolveForWrite(platform::pathFromText(path)),
                      std::ios::binary | std::ios::out | std::ios::trunc);
}

} // namespace sub_Quarvel::level

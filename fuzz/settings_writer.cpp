// The settings writer over any file content: section, key, value and the
// file's text, NUL-separated. A value written is read back as written (values
// that the reader trims or unquotes aside), and the file's other keys keep
// their values.
#include "fuzz_input.h"
#include "ini.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// True when the reader gives back exactly this text as a name or value.
bool readsBackAsIs(const std::string &text)
{
    if (text.empty())
        return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(text.front()) || blank(text.back()))
        return false;
    const char q = text.front();
    return !(text.size() >= 2 && (q == '"' || q == '\'') && text.back() == q);
}

std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

void fail(const char *what)
{
    std::fprintf(stderr, "settings writer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string section = in.field();
    const std::string key = in.field();
    const std::string value = in.field();
    const std::string content = in.field();
    const auto file = fuzz::workFolder() / "ORVA.INI";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    const std::string otherBefore = platform::readProfileString(file, "System", "CDPath", "-");
    if (!platform::writeProfileString(file, section, key, value))
        return 0;
    const bool plain = readsBackAsIs(section) && readsBackAsIs(key) && readsBackAsIs(value) && !key.empty() &&
                       key.front() != ';' && key.front() != '[' && !section.empty();
    if (plain && platform::readProfileString(file, section, key, "-") != value)
        fail("the value written is not read back");
    const bool sameKey = upper(section) == "SYSTEM" && upper(key) == "CDPATH";
    if (plain && !sameKey && platform::readProfileString(file, "System", "CDPath", "-") != otherBefore)
        fail("another key changed");
    return 0;
}

#include "browser.h"

#include "files.h"
#include "vbstring.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool hasScheme(const std::string &text)
{
    // "scheme:" with a scheme of two characters or more (a lone letter would be
    // a drive letter, which our paths never hold).
    const auto colon = text.find(':');
    // The colon's index is the length of the scheme, so "a:b" (index 1) is refused, and so is a
    // leading colon.
    if (colon == std::string::npos || colon < 2)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.begin() + long(colon), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

} // namespace

std::string urlForPath(const std::string &pathOrUrl)
{
    if (hasScheme(pathOrUrl))
        return pathOrUrl;
    return "file://" + pathOrUrl;
}

std::string normalUrl(const std::string &url)
{
    constexpr std::string_view kFile = "file://";
    if (!url.starts_with(kFile) || isCommandUrl(url))
        return url;
    // The path is literal: a "?" or "#" in it is part of a folder's name. The
    // program's own addresses carry no query, and an anchor holds no "/".
    return std::string(kFile) + normalizePath(url.substr(kFile.size()));
}

std::string pageFileUrl(const std::string &path)
{
    return "file://" + pagePath(path);
}

std::string pagePath(const std::string &path)
{
    std::string url;
    url.reserve(path.size());
    for (const char c : path) {
        switch (c) {
        case '%': url += "%25"; break;
        case '?': url += "%3F"; break;
        case '#': url += "%23"; break;
        default: url += c;
        }
    }
    return url;
}

bool isCommandUrl(std::string_view url)
{
    const std::string u = ucase(url);
    return u.find("NAVIGATION:") != std::string::npos || u.find("KILL:") != std::string::npos ||
           u.find("PG(") != std::string::npos;
}

std::string decodeCommandUrl(std::string url)
{
    if (!isCommandUrl(url))
        return url;
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        if (url.compare(i, 3, "%20") == 0) {
            out += ' ';
            // The loop adds the third step. Other percent codes are copied as they stand.
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

} // namespace platform

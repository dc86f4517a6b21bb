// A Like comparison with a plain prefix pattern ("ABC*") narrowed to the
// range of texts that begin with the prefix under LATIN1_NOCASE, so that an
// index on the column serves it. The LIKE rule is the layer's own function,
// which SQLite cannot turn into a range by itself.
#include "database_p.h"

#include "cp1252.h"
#include "vbstring.h"

#include <cctype>

namespace platform {

namespace {

struct Token {
    std::size_t begin = 0;
    std::size_t end = 0;
    enum class Kind { Word, Quoted, Text, Param, Other } kind = Kind::Other;
};

bool wordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// The tokens of sql, without blanks and comments; nullopt for a text this
// reading does not follow (an unclosed quote or comment, a named parameter).
std::optional<std::vector<Token>> tokenize(std::string_view sql)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            i = sql.find('\n', i);
            i = i == std::string_view::npos ? n : i + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const std::size_t close = sql.find("*/", i + 2);
            if (close == std::string_view::npos)
                return std::nullopt;
            i = close + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char closeWith = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return std::nullopt;
                if (sql[j] == closeWith) {
                    if (closeWith != ']' && j + 1 < n && sql[j + 1] == closeWith) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            tokens.push_back({i, j + 1, c == '\'' ? Token::Kind::Text : Token::Kind::Quoted});
            i = j + 1;
        } else if (c == '?') {
            if (i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))
                return std::nullopt;
            tokens.push_back({i, i + 1, Token::Kind::Param});
            ++i;
        } else if (c == ':' || c == '@') {
            return std::nullopt;
        } else if (wordChar(c)) {
            std::size_t j = i;
            while (j < n && wordChar(sql[j]))
                ++j;
            tokens.push_back({i, j, Token::Kind::Word});
            i = j;
        } else {
            const std::size_t width = sql.substr(i, 2) == "||" || sql.substr(i, 2) == "<=" ||
                                              sql.substr(i, 2) == ">=" || sql.substr(i, 2) == "<>" ||
                                              sql.substr(i, 2) == "!=" || sql.substr(i, 2) == "=="
                                          ? 2
                                          : 1;
            tokens.push_back({i, i + width, Token::Kind::Other});
            i += width;
        }
    }
    return tokens;
}

class Reader {
public:
    Reader(std::string_view sql, const std::vector<Token> &tokens) : m_sql(sql), m_tokens(tokens) {}

    std::size_t size() const { return m_tokens.size(); }
    const Token &at(std::size_t i) const { return m_tokens[i]; }
    std::string_view text(std::size_t i) const
    {
        return m_sql.substr(m_tokens[i].begin, m_tokens[i].end - m_tokens[i].begin);
    }
    bool is(std::size_t i, std::string_view word) const
    {
        return i < size() && at(i).kind != Token::Kind::Text && ucase(text(i)) == word;
    }
    bool isName(std::size_t i) const
    {
        if (i >= size())
            return false;
        if (at(i).kind == Token::Kind::Quoted)
            return true;
        if (at(i).kind != Token::Kind::Word || std::isdigit(static_cast<unsigned char>(text(i)[0])))
            return false;
        for (std::string_view keyword : {"NOT", "AND", "OR", "WHERE", "SELECT", "FROM", "ON", "BY", "IS", "NULL"})
            if (is(i, keyword))
                return false;
        return true;
    }
    // The column's text from token first to token last.
    std::string_view span(std::size_t first, std::size_t last) const
    {
        return m_sql.substr(at(first).begin, at(last).end - at(first).begin);
    }

private:
    std::string_view m_sql;
    const std::vector<Token> &m_tokens;
};

// The first token of a column name ending at token last (a name, or
// qualifier "." name), or nullopt.
std::optional<std::size_t> columnStart(const Reader &r, std::size_t last)
{
    if (!r.isName(last))
        return std::nullopt;
    if (last >= 2 && r.is(last - 1, ".") && r.isName(last - 2))
        return last - 2;
    return last;
}

// The first term of the statement's ORDER BY at the outer level, as text.
std::optional<std::string> firstOrderTerm(const Reader &r)
{
    int depth = 0;
    for (std::size_t i = 0; i + 2 < r.size(); ++i) {
        if (r.is(i, "("))
            ++depth;
        else if (r.is(i, ")"))
            --depth;
        else if (depth == 0 && r.is(i, "ORDER") && r.is(i + 1, "BY")) {
            std::size_t end = i + 2;
            while (end < r.size() && !r.is(end, ",") && !r.is(end, "ASC") && !r.is(end, "DESC") &&
                   !r.is(end, "LIMIT") && !r.is(end, ";"))
                ++end;
            if (end == i + 2)
                return std::nullopt;
            return ucase(r.span(i + 2, end - 1));
        }
    }
    return std::nullopt;
}

bool endsComparison(const Reader &r, std::size_t i)
{
    if (i >= r.size())
        return true;
    for (std::string_view word : {")", "AND", "OR", "ORDER", "GROUP", "LIMIT", ";"})
        if (r.is(i, word))
            return true;
    return false;
}

bool beginsComparison(const Reader &r, std::size_t i)
{
    for (std::string_view word : {"(", "WHERE", "AND", "OR"})
        if (r.is(i, word))
            return true;
    return false;
}

// The prefix of a pattern that is a plain prefix ("ABC*": no wildcard but
// the one trailing '*'), or nullopt.
std::optional<std::string> plainPrefix(const DbValue &value)
{
    if (!value.isText())
        return std::nullopt;
    const std::string &pattern = value.text();
    if (pattern.size() < 2 || pattern.back() != '*')
        return std::nullopt;
    std::string prefix = pattern.substr(0, pattern.size() - 1);
    if (prefix.find_first_of("*?") != std::string::npos)
        return std::nullopt;
    return prefix;
}

} // namespace

bool mentionsLike(std::string_view sql)
{
    for (std::size_t i = 0; i + 4 <= sql.size(); ++i) {
        if ((sql[i] | 0x20) == 'l' && (sql[i + 1] | 0x20) == 'i' && (sql[i + 2] | 0x20) == 'k' &&
            (sql[i + 3] | 0x20) == 'e')
            return true;
    }
    return false;
}

std::optional<RewrittenQuery> likePrefixRange(std::string_view sql, const DbValues &params)
{
    // Most queries have no Like at all: they are passed over without reading them.
    if (params.empty() || !mentionsLike(sql))
        return std::nullopt;
    const auto tokens = tokenize(sql);
    if (!tokens)
        return std::nullopt;
    const Reader r(sql, *tokens);
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r.is(i, "BETWEEN") || r.is(i, "ESCAPE"))
            return std::nullopt;
    const auto order = firstOrderTerm(r);
    if (!order)
        return std::nullopt;
    std::size_t paramIndex = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r.at(i).kind == Token::Kind::Param) {
            ++paramIndex;
            continue;
        }
        if (!r.is(i, "LIKE") || i == 0 || i + 1 >= r.size() || r.at(i + 1).kind != Token::Kind::Param)
            continue;
        const auto first = columnStart(r, i - 1);
        if (!first || *first == 0 || !beginsComparison(r, *first - 1) || !endsComparison(r, i + 2))
            continue;
        const std::string column(r.span(*first, i - 1));
        if (ucase(column) != *order || paramIndex >= params.size())
            continue;
        const auto prefix = plainPrefix(params[paramIndex]);
        if (!prefix)
            continue;
        // Every text that begins with the prefix lies above the prefix with
        // its last character lowered (whether or not trailing blanks count)
        // and below the prefix followed by the highest code point; the Like
        // itself still decides within the range.
        const std::string head = prefix->substr(0, prefix->size() - 1);
        const char32_t last = dbtext::foldCase(cp1252ToUnicode(static_cast<unsigned char>(prefix->back())));
        if (last == 0)
            continue;
        RewrittenQuery q;
        q.sql.assign(sql.substr(0, r.at(*first).begin));
        q.sql += "(" + column + " > (? || char(?)) COLLATE LATIN1_NOCASE AND " + column +
                 " < (? || char(1114111)) COLLATE LATIN1_NOCASE AND " + column + " Like ?)";
        q.sql += sql.substr(r.at(i + 1).end);
        q.params = params;
        const auto at = q.params.begin() + static_cast<std::ptrdiff_t>(paramIndex);
        q.params.insert(at, {DbValue(head), DbValue(static_cast<std::int64_t>(last) - 1), DbValue(*prefix)});
        return q;
    }
    return std::nullopt;
}

} // namespace platform

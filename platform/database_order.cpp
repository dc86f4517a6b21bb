// Stored order for queries that ask for none: the original engine gave the
// rows of such a query in the order the table holds them, whatever index
// served the query.
#include "database_p.h"

#include <cctype>

namespace platform {

namespace {

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool sameWord(std::string_view word, std::string_view upper)
{
    if (word.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i])
            return false;
    return true;
}

// What the top level of a query (outside quotes, brackets and parentheses)
// says about its order.
struct TopLevel {
    bool select = false;    // its first word is SELECT
    bool from = false;      // it names a table
    bool oneTable = true;   // no comma between FROM and the next clause, no subquery as its table
    bool ownOrder = false;  // ORDER, GROUP, a set operation, a join or a limit
    std::size_t tableAt = 0; // where the text after the first top-level FROM begins
};

TopLevel scan(std::string_view sql)
{
    static constexpr std::string_view kOwnOrder[] = {"ORDER", "GROUP", "UNION", "INTERSECT",
                                                     "EXCEPT", "JOIN", "LIMIT"};
    TopLevel top;
    int depth = 0;
    bool first = true;
    bool inFrom = false;
    bool afterFrom = false;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const std::size_t end = sql.find(c == '[' ? ']' : c, i + 1);
            i = end == std::string_view::npos ? sql.size() : end + 1;
            afterFrom = false;
            continue;
        }
        if (isWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
            const std::string_view word = sql.substr(i, end - i);
            if (depth == 0) {
                if (first)
                    top.select = sameWord(word, "SELECT");
                first = false;
                afterFrom = sameWord(word, "FROM");
                if (afterFrom) {
                    if (!top.from)
                        top.tableAt = end;
                    top.from = true;
                    inFrom = true;
                } else if (sameWord(word, "WHERE") || sameWord(word, "HAVING")) {
                    inFrom = false;
                }
                for (std::string_view keyword : kOwnOrder)
                    top.ownOrder = top.ownOrder || sameWord(word, keyword);
            }
            i = end;
            continue;
        }
        if (c == '(') {
            if (depth == 0 && afterFrom)
                top.oneTable = false;
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0 && inFrom) {
            top.oneTable = false;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            afterFrom = false;
        ++i;
    }
    return top;
}

std::size_t skipBlanks(std::string_view sql, std::size_t i)
{
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    return i;
}

// The length of the name at the start of text: a word, or a name in double
// quotes, brackets or back quotes; 0 when there is none.
std::size_t nameLength(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text[0] == '"' || text[0] == '[' || text[0] == '`') {
        const char close = text[0] == '[' ? ']' : text[0];
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] != close)
                continue;
            if (close != ']' && i + 1 < text.size() && text[i + 1] == close)
                ++i; // a doubled quote stands for itself
            else
                return i + 1;
        }
        return 0;
    }
    std::size_t n = 0;
    while (n < text.size() && isWordChar(text[n]))
        ++n;
    return n;
}

// The words that may follow a table's name in its place, where they are no
// alias.
bool isClauseWord(std::string_view word)
{
    static constexpr std::string_view kClauses[] = {"WHERE", "ORDER", "GROUP",   "HAVING",  "LIMIT", "UNION", "EXCEPT",
                                                    "INTERSECT", "WINDOW", "JOIN", "INNER", "LEFT",  "RIGHT", "FULL",
                                                    "CROSS", "NATURAL", "INDEXED", "NOT", "ON", "USING"};
    for (std::string_view clause : kClauses)
        if (sameWord(word, clause))
            return true;
    return false;
}

// The table as the query names it after FROM ("schema.name" kept whole) and
// the name its columns are qualified by there (its alias, when it has one).
StoredOrderTable tableAfterFrom(std::string_view sql, std::size_t at)
{
    StoredOrderTable out;
    std::size_t i = skipBlanks(sql, at);
    const std::size_t start = i;
    for (;;) {
        const std::size_t n = nameLength(sql.substr(i));
        if (n == 0)
            return {};
        i += n;
        const std::size_t dot = skipBlanks(sql, i);
        if (dot >= sql.size() || sql[dot] != '.')
            break;
        i = skipBlanks(sql, dot + 1);
    }
    out.table = std::string(sql.substr(start, i - start));
    out.qualifier = out.table;
    i = skipBlanks(sql, i);
    std::size_t n = nameLength(sql.substr(i));
    if (n > 0 && sameWord(sql.substr(i, n), "AS")) {
        i = skipBlanks(sql, i + n);
        n = nameLength(sql.substr(i));
    }
    if (n > 0 && !isClauseWord(sql.substr(i, n)))
        out.qualifier = std::string(sql.substr(i, n));
    return out;
}

} // namespace

std::string inStoredOrder(std::string_view sql, const StoredOrderTerms &terms)
{
    const TopLevel top = scan(sql);
    if (!top.select || !top.from || !top.oneTable || top.ownOrder)
        return std::string(sql);
    std::string order = "rowid";
    if (const StoredOrderTable table = tableAfterFrom(sql, top.tableAt); terms && !table.table.empty())
        order = terms(table);
    if (order.empty())
        return std::string(sql);
    const std::size_t end = sql.find_last_not_of(" \t\r\n;");
    std::string out(sql.substr(0, end == std::string_view::npos ? 0 : end + 1));
    out += " ORDER BY " + order;
    return out;
}

std::string quoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string unquoteIdentifier(std::string_view name)
{
    const std::size_t n = nameLength(name);
    if (n != name.size() || n < 2 || std::isalnum(static_cast<unsigned char>(name[0])) || name[0] == '_')
        return std::string(name);
    const char close = name[0] == '[' ? ']' : name[0];
    std::string out;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        out += name[i];
        if (name[i] == close && close != ']')
            ++i;
    }
    return out;
}

} // namespace platform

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

} // namespace

std::string inStoredOrder(std::string_view sql)
{
    const TopLevel top = scan(sql);
    if (!top.select || !top.from || !top.oneTable || top.ownOrder)
        return std::string(sql);
    const std::size_t end = sql.find_last_not_of(" \t\r\n;");
    std::string out(sql.substr(0, end == std::string_view::npos ? 0 : end + 1));
    out += " ORDER BY rowid";
    return out;
}

} // namespace platform

// Stored order for queries that ask for none: the original engine gave the
// rows of such a query in the order the table holds them, whatever index
// served the query.
#include "database_p.h"

#include "vbstring.h"

#include <cctype>
#include <vector>

namespace platform {

namespace {

struct Word {
    std::string text; // upper case
    std::size_t at;
};

// The words of sql outside quotes, brackets and parentheses, and whether a
// comma stands at that level between FROM and the next clause.
struct TopLevel {
    std::vector<Word> words;
    bool commaInFrom = false;
    bool tableIsSubquery = false;
};

TopLevel scan(std::string_view sql)
{
    TopLevel top;
    int depth = 0;
    bool inFrom = false;
    bool afterFrom = false;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = sql.find(close, i + 1);
            i = end == std::string_view::npos ? sql.size() : end + 1;
            afterFrom = false;
            continue;
        }
        if (c == '(') {
            if (depth == 0 && afterFrom)
                top.tableIsSubquery = true;
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0 && inFrom) {
            top.commaInFrom = true;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'))
                ++end;
            if (depth == 0) {
                Word w{ucase(sql.substr(i, end - i)), i};
                afterFrom = w.text == "FROM";
                if (afterFrom)
                    inFrom = true;
                else if (w.text == "WHERE" || w.text == "GROUP" || w.text == "ORDER" || w.text == "HAVING")
                    inFrom = false;
                top.words.push_back(std::move(w));
            }
            i = end;
            continue;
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
    if (top.words.empty() || top.words.front().text != "SELECT" || top.commaInFrom || top.tableIsSubquery)
        return std::string(sql);
    bool from = false;
    for (const Word &w : top.words) {
        from = from || w.text == "FROM";
        // An order of its own, groups, several tables or a limit: left as it is.
        for (const char *keyword : {"ORDER", "GROUP", "UNION", "INTERSECT", "EXCEPT", "JOIN", "LIMIT"})
            if (w.text == keyword)
                return std::string(sql);
    }
    if (!from)
        return std::string(sql);
    std::size_t end = sql.find_last_not_of(" \t\r\n;");
    std::string out(sql.substr(0, end == std::string_view::npos ? 0 : end + 1));
    out += " ORDER BY rowid";
    return out;
}

} // namespace platform

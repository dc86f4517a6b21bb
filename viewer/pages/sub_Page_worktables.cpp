/*
 * Fills, reads and empties the two work tables, in sub_Declare.DbWork or in memory, and builds the
 * validity texts. Both row sources answer through WorkSource, so validQuery and the in-memory
 * Valid describe the same sets and have to change together. In a build, constructing
 * Work_Tables_In_Memory empties the database tables, its store methods collect rows under the
 * shared LineNo, its readers hand out copies, and writeEndState sends the rows still held to the
 * database. Get_Validity_Text can change LineNo, so its place among the store calls matters.
 */
#include "sub_Page_worktables.h"

#include "sub_Page_db.h"
#include "sub_Page_util.h"

#include "failures.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_validity.h"
#include "vbstring.h"

#include <algorithm>

namespace sub_Page {

using namespace detail;

// storeValidity looks for a match at LineNo - 1, so validities join only when this rises by one
// from one text line to the next.
int16_t LineNo = 1;

bool Empty_Work_Tables()
{
    // Both deletes run before their results are combined; chained directly with &&, a failure of
    // the first would skip the second.
    const bool poste = executeIgnoringErrors(sub_Declare.DbWork, "DELETE FROM T_LIB_POSTE", {});
    const bool valid = executeIgnoringErrors(sub_Declare.DbWork, "DELETE FROM T_LIB_VALID", {});
    return poste && valid;
}

bool Insert_Lib_Poste(int NL, const std::string &ATTR, int32_t NUMLIGNE, const std::string &NUMPR)
{
    return executeIgnoringErrors(sub_Declare.DbWork,
                                 "INSERT INTO T_LIB_POSTE (NL, ATTR, NUMLIGNE, NUMPR) VALUES (?, ?, ?, ?)",
                                 {NL, ATTR, static_cast<std::int64_t>(NUMLIGNE), NUMPR});
}

bool Insert_Lib_Valid(int NUMLIGNE, const std::string &VALIDITE, const std::string &TYPE, const std::string &NUMPR)
{
    // VALIDITE is stored whole, whatever its length.
    return executeIgnoringErrors(sub_Declare.DbWork,
                                 "INSERT INTO T_LIB_VALID (NUMLIGNE, VALIDITE, TYPE, NUMPR) VALUES (?, ?, ?, ?)",
                                 {NUMLIGNE, VALIDITE, TYPE, NUMPR});
}

std::vector<ValidRow> Read_Valid_Rows(const std::string &query, const platform::DbValues &params)
{
    std::vector<ValidRow> rows;
    auto rs = openIgnoringErrors(sub_Declare.DbWork, query, params, platform::RecordsetType::Snapshot);
    if (!rs)
        return rows;
    try {
        for (; !rs->eof(); rs->moveNext()) {
            // Added before it is read, so a failing row stays in the result, marked unreadable.
            // Lay_Validity_Rows skips such a row, but lays nothing at all when the first row has
            // no NUMLIGNE.
            ValidRow &row = rows.emplace_back();
            try {
                row.NUMLIGNE = rs->field("NUMLIGNE").number();
            } catch (const std::exception &e) {
                platform::Log_Swallowed(e.what());
                row.readable = false;
                continue;
            }
            try {
                // Taken by its index, not its name, so a query passed in has to keep VALIDITE in
                // that place. NUMPR is not read and stays empty.
                row.VALIDITE = fieldText(*rs, 1);
                row.TYPE = fieldText(*rs, "TYPE");
            } catch (const std::exception &e) {
                platform::Log_Swallowed(e.what());
                row.readable = false;
            }
        }
    } catch (const std::exception &e) {
        // The rows read so far stand.
        platform::Log_Swallowed(e.what());
    }
    return rows;
}

namespace {

const char *const kValidSelect = "SELECT * FROM T_LIB_VALID";

// SlotByType is the one set whose text has a placeholder, and DatabaseSource::Valid binds a value
// for that set alone.
std::string validQuery(ValidRows set)
{
    const std::string where = std::string(kValidSelect) + " WHERE ";
    switch (set) {
    case ValidRows::All: return kValidSelect;
    case ValidRows::FirstSlotFromTo: return where + "NUMLIGNE=0 AND TYPE IN ('1','2')";
    case ValidRows::Middle: return where + "NUMLIGNE>0 AND NUMLIGNE<9";
    case ValidRows::MiddleByType: return where + "NUMLIGNE>0 AND NUMLIGNE<9 ORDER BY TYPE";
    case ValidRows::SlotByType: return where + "NUMLIGNE=? ORDER BY TYPE";
    case ValidRows::LastSlotTo: return where + "NUMLIGNE IN (0,9) AND TYPE='3'";
    }
    return kValidSelect;
}

class DatabaseSource : public WorkSource {
public:
    std::vector<ValidRow> Valid(ValidRows set, const platform::DbValue &slot) override
    {
        return Read_Valid_Rows(validQuery(set), set == ValidRows::SlotByType ? platform::DbValues{slot}
                                                                              : platform::DbValues{});
    }

    // Nothing is caught here: a failure reaches the caller, whereas Valid logs it and returns what
    // it has.
    std::vector<PosteRow> Poste_By_Line() override
    {
        std::vector<PosteRow> rows;
        auto rs = sub_Declare.DbWork->openRecordset("SELECT * FROM T_LIB_POSTE ORDER BY NUMLIGNE");
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->field("NL"), fieldText(*rs, 1), rs->field("NUMLIGNE"), fieldText(*rs, "NUMPR")});
        rs->close();
        return rows;
    }
};

} // namespace

WorkSource &Work_Database()
{
    // Created at the first call and then shared; it holds no rows, so every read goes to the
    // database.
    static DatabaseSource source;
    return source;
}

namespace {

// values holds four entries a row in column order: a count of 2 gives two groups of placeholders
// and needs eight values. The result of the statement is dropped, so a failure does not reach the
// caller.
void insertRows(const std::string &head, std::size_t count, const platform::DbValues &values)
{
    // Without rows the statement would end after VALUES, which is not valid SQL.
    if (count == 0)
        return;
    std::string sql = head;
    for (std::size_t i = 0; i < count; ++i)
        sql += i == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
    executeIgnoringErrors(sub_Declare.DbWork, sql, values);
}

bool isType(const ValidRow &row, const char *type)
{
    return platform::compareNoCase(row.TYPE, type) == 0;
}

} // namespace

// The two results are kept for the life of the object and apart from each other, so one table can
// take rows while the other takes none.
Work_Tables_In_Memory::Work_Tables_In_Memory()
    : m_posteOk(executeIgnoringErrors(sub_Declare.DbWork, "DELETE FROM T_LIB_POSTE", {})),
      m_validOk(executeIgnoringErrors(sub_Declare.DbWork, "DELETE FROM T_LIB_VALID", {}))
{
}

// With LineNo 3, a row of slot 2 with the same validity and part becomes slot 3. It keeps its
// position among the stored rows and takes the new type, which plays no part in the match. Without
// such a row, a new one is added under slot 3.
void Work_Tables_In_Memory::storeValidity(const std::string &validity, const std::string &type,
                                          const std::string &numPR)
{
    for (ValidRow &row : m_valid) {
        if (row.NUMLIGNE == LineNo - 1 && platform::compareNoCase(row.VALIDITE, validity) == 0 &&
            platform::compareNoCase(row.NUMPR, numPR) == 0) {
            row = {*row.NUMLIGNE + 1, validity, type, numPR};
            return;
        }
    }
    addValid(LineNo, validity, type, numPR);
}

bool Work_Tables_In_Memory::addValid(int slot, const std::string &validity, const std::string &type,
                                     const std::string &numPR)
{
    // After a failed delete the vector stays empty, so writeEndState issues no insert for that
    // table either.
    if (m_validOk)
        m_valid.push_back({slot, validity, type, numPR});
    return m_validOk;
}

void Work_Tables_In_Memory::addAttributes(const std::string &codes, std::int32_t numLigne, const std::string &numPR)
{
    // LineNo goes into NL, the argument into NUMLIGNE. Both are stored as integers, which the sort
    // in Poste_By_Line relies on.
    if (m_posteOk)
        m_poste.push_back({platform::DbValue(std::int64_t{LineNo}), codes,
                           platform::DbValue(static_cast<std::int64_t>(numLigne)), numPR});
}

bool Work_Tables_In_Memory::clear()
{
    // Only the rows in memory go; the database and the two flags stay as they are.
    m_poste.clear();
    m_valid.clear();
    return m_posteOk && m_validOk;
}

std::string Work_Tables_In_Memory::firstAttributePart() const
{
    return m_poste.empty() ? std::string() : m_poste.front().NUMPR;
}

std::string Work_Tables_In_Memory::firstValidityPart() const
{
    // Rows with a negative slot are passed over. NUMLIGNE can be dereferenced because addValid and
    // storeValidity, which write the rows, always give it a number.
    for (const ValidRow &row : m_valid)
        if (*row.NUMLIGNE >= 0)
            return row.NUMPR;
    return {};
}

std::vector<ValidRow> Work_Tables_In_Memory::Valid(ValidRows set, const platform::DbValue &slot)
{
    std::vector<ValidRow> rows;
    for (const ValidRow &row : m_valid) {
        const double n = *row.NUMLIGNE;
        bool in = true;
        switch (set) {
        case ValidRows::All: break;
        case ValidRows::FirstSlotFromTo: in = n == 0 && (isType(row, "1") || isType(row, "2")); break;
        case ValidRows::Middle:
        case ValidRows::MiddleByType: in = n > 0 && n < 9; break;
        // A slot that is null or no number selects nothing.
        case ValidRows::SlotByType: in = slot.isNumber() && n == slot.number(); break;
        case ValidRows::LastSlotTo: in = (n == 0 || n == 9) && isType(row, "3"); break;
        }
        if (in)
            rows.push_back(row);
    }
    // The stable sort keeps rows of one TYPE in stored order; the other sets stay as stored.
    if (set == ValidRows::MiddleByType || set == ValidRows::SlotByType)
        std::stable_sort(rows.begin(), rows.end(), [](const ValidRow &a, const ValidRow &b) {
            return platform::compareNoCase(a.TYPE, b.TYPE) < 0;
        });
    return rows;
}

std::vector<PosteRow> Work_Tables_In_Memory::Poste_By_Line()
{
    // An attribute table that takes no rows is reported by throwing, while Valid just finds no
    // rows in the same situation.
    if (!m_posteOk)
        throw platform::DbError(platform::dberr::kTableNotFound, "The attribute table cannot be read.");
    std::vector<PosteRow> rows = m_poste;
    std::stable_sort(rows.begin(), rows.end(), [](const PosteRow &a, const PosteRow &b) {
        return a.NUMLIGNE.integer() < b.NUMLIGNE.integer();
    });
    return rows;
}

void Work_Tables_In_Memory::writeEndState() const
{
    // Rows are added without a delete first, so a second call would store them twice. Slots come
    // in as int, so the cast from double loses nothing.
    platform::DbValues values;
    for (const PosteRow &row : m_poste)
        values.insert(values.end(), {row.NL, row.ATTR, row.NUMLIGNE, row.NUMPR});
    insertRows("INSERT INTO T_LIB_POSTE (NL, ATTR, NUMLIGNE, NUMPR) VALUES ", m_poste.size(), values);
    // insertRows binds the whole list, so the attribute values must be gone before the validity
    // rows are collected.
    values.clear();
    for (const ValidRow &row : m_valid)
        values.insert(values.end(), {static_cast<std::int64_t>(*row.NUMLIGNE), row.VALIDITE, row.TYPE, row.NUMPR});
    insertRows("INSERT INTO T_LIB_VALID (NUMLIGNE, VALIDITE, TYPE, NUMPR) VALUES ", m_valid.size(), values);
}

std::string Filter_Codes(const std::string &list, const std::string &text, int16_t width)
{
    std::string result;
    // A width of 0 would give a step of 0 and an endless loop.
    if (width < 1)
        return result;
    const auto step = static_cast<std::size_t>(width);
    for (std::size_t i = 0; i < text.size(); i += step) {
        // The slice is looked up as cut, before padding. With width 3, list "BBB" and text
        // "AAABBBCC", the slices are "AAA", "BBB" and "CC"; "BBB" is dropped and the last goes on
        // as "CC" with one space.
        const std::string slice = text.substr(i, step);
        if (!contains(list, slice))
            sub_Routines::Append_Unique(result, sub_Commun::Pad_Right(slice, width));
    }
    return result;
}

namespace {

// text with its characters from position 22 on overwritten by piece, as far
// as text reaches.
std::string overwriteToHalf(std::string text, const std::string &piece)
{
    // Stops at the end of text, so the length does not change. In a text of 42 characters a piece
    // of 5 replaces positions 22 to 26; a text of 21 or fewer comes back as given.
    for (std::size_t k = 0; k < piece.size() && 21 + k < text.size(); ++k)
        text[21 + k] = piece[k];
    return text;
}

std::string typeOf(const std::string &from, const std::string &to)
{
    const bool hasFrom = !platform::isBlank(from);
    const bool hasTo = !platform::isBlank(to);
    if (hasFrom && hasTo)
        return "2";
    if (hasFrom)
        return "1";
    if (hasTo)
        return "3";
    return {};
}

} // namespace

// The VAL pair is laid first and replaced by the ENLI pair when either ENLI code is set. Below
// page level, a start from one pair and an end from the other are combined first and returned as
// type "2". With only VALDEB and ENLIFIN set, that gives "2"; at page level the same codes give
// the ENLI text alone with type "3". The codes are taken by value, so the caller's strings stay
// unchanged whatever the pairing does.
std::string Get_Validity_Text(std::string VALDEB, std::string VALFIN, std::string ENLIDEB,
                              std::string ENLIFIN, bool PageLevel)
{
    std::string text;
    std::string type;
    if (!platform::isBlank(VALDEB) || !platform::isBlank(VALFIN))
        text = sub_Routines::Pair_Val_Codes(VALDEB, VALFIN);
    if (const std::string t = typeOf(VALDEB, VALFIN); !t.empty())
        type = t;

    if (!PageLevel) {
        if (!platform::isBlank(ENLIFIN) && !platform::isBlank(VALDEB)) {
            std::string none;
            std::string none2;
            std::string from = sub_Routines::Pair_Val_Codes(VALDEB, none);
            std::string to = sub_Routines::Pair_Enli_Codes(ENLIFIN, none2);
            // The end code was paired as a first code, so its text is trimmed and moved into the
            // second half behind the start.
            return overwriteToHalf(from, platform::trim(to)) + kMark + "2";
        }
        if (!platform::isBlank(VALFIN) && !platform::isBlank(ENLIDEB)) {
            std::string none;
            std::string none2;
            std::string from = sub_Routines::Pair_Enli_Codes(ENLIDEB, none);
            std::string to = sub_Routines::Pair_Val_Codes(VALFIN, none2);
            return overwriteToHalf(from, platform::trim(to)) + kMark + "2";
        }
    }

    if (!platform::isBlank(ENLIDEB) || !platform::isBlank(ENLIFIN))
        text = sub_Routines::Pair_Enli_Codes(ENLIDEB, ENLIFIN);
    if (const std::string t = typeOf(ENLIDEB, ENLIFIN); !t.empty()) {
        type = t;
        // Reached when ENLIFIN is set without ENLIDEB and no combined text was returned above.
        // storeValidity and addAttributes read LineNo, so rows stored before it is set again go
        // under 255.
        if (t == "3")
            LineNo = 255;
    }
    return text + kMark + type;
}

ValidityText Split_Validity(const std::string &value)
{
    // Cuts at the first mark, which goes into neither part. A value without a mark is all text
    // with an empty type; a mark alone, the result when no code is set, gives two empty strings.
    const auto at = value.find(kMark);
    if (at == std::string::npos)
        return {value, {}};
    return {value.substr(0, at), value.substr(at + kMark.size())};
}

} // namespace sub_Page

#include "sub_Page_db.h"

#include "Sub_Bdd.h"
#include "Sub_Bdd_records.h"
#include "failures.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbnum.h"

#include <bit>
#include <cstdint>

namespace sub_Page {

platform::DbValue lookupValue(const DbHandle &db, const std::string &table, const std::string &field,
                              const std::string &condition, const platform::DbValues &params)
{
    return Sub_Bdd::Aff_Field(db, table, field, condition, params);
}

std::string textOrFail(const platform::DbValue &value)
{
    if (value.isNull())
        throw platform::VbError(94, "Invalid use of Null");
    return sub_Commun::Empty_If_Null(value);
}

namespace {

// The innermost live CatalogueLookups, or null, in which case lookupText reads the database on
// each call.
CatalogueLookups *g_lookups = nullptr;

// The key of a lookup in the catalogue; empty for a lookup in another
// database.
std::string lookupKey(const DbHandle &db, const std::string &table, const std::string &field,
                      const std::string &condition, const platform::DbValues &params)
{
    // A null handle is refused separately, because it would compare equal to a DbLang that is
    // itself null.
    const char which = db == sub_Declare.DbLang ? 'L' : db == sub_Declare.DbAll ? 'A' : 0;
    if (!db || which == 0)
        return {};
    // The separator keeps neighbouring parts apart: table AB with field C and table A with field
    // BC give different keys.
    std::string key(1, which);
    (((key += '\x1f') += table) += '\x1f') += field;
    (key += '\x1f') += condition;
    for (const platform::DbValue &p : params) {
        // The type letter keeps text 5 (T5) apart from integer 5 (I5). Reals go in by their bit
        // pattern, since std::to_string of a double keeps six decimals and would give 0.0000001
        // and 0.0000002 the same key.
        key += '\x1f';
        if (p.isText())
            (key += 'T') += p.text();
        else if (p.isInteger())
            (key += 'I') += std::to_string(p.integer());
        else if (p.isReal())
            (key += 'R') += std::to_string(std::bit_cast<std::uint64_t>(p.real()));
        else
            key += p.isNull() ? 'N' : '0';
    }
    return key;
}

} // namespace

// m_outer takes the previous memo before the body replaces it. Objects must end in the reverse
// order of their creation, as scoped locals do, or g_lookups would point to a dead one.
CatalogueLookups::CatalogueLookups()
    : m_langReads(sub_Declare.DbLang), m_allReads(sub_Declare.DbAll), m_outer(g_lookups)
{
    g_lookups = this;
}

CatalogueLookups::~CatalogueLookups()
{
    g_lookups = m_outer;
}

std::string lookupText(const DbHandle &db, const std::string &table, const std::string &field,
                       const std::string &condition, const platform::DbValues &params)
{
    CatalogueLookups *memo = g_lookups;
    std::string key = memo ? lookupKey(db, table, field, condition, params) : std::string();
    if (!key.empty()) {
        if (const auto it = memo->m_texts.find(key); it != memo->m_texts.end())
            return it->second;
    }
    const platform::DbValue value = Sub_Bdd::Aff_Field(db, table, field, condition, params);
    std::string text = sub_Commun::Empty_If_Null(value);
    // A value that is nothing is not kept, so the same lookup reads the database again next time;
    // a Null is kept as its text.
    if (!key.empty() && !value.isNothing())
        memo->m_texts.emplace(std::move(key), text);
    return text;
}

namespace {

// True when a T_FAC row's NUMLIGNE equals line as "NUMLIGNE=?" compares them
// (line a whole number): numbers by value, a text (a text column's) by the
// number's decimal text.
bool sameLine(const platform::DbValue &stored, std::int64_t line)
{
    if (stored.isNumber())
        return stored.number() == static_cast<double>(line);
    return stored.isText() && stored.text() == std::to_string(line);
}

} // namespace

std::string Line_Attribute_Codes(const std::string &page, const platform::DbValue &line)
{
    const auto pointLookup = [&] {
        return lookupText(sub_Declare.DbLang, "T_FAC", "ATT", "NUMPAGE=? AND NUMLIGNE=?", {page, line});
    };
    CatalogueLookups *memo = g_lookups;
    if (!memo || !line.isInteger())
        return pointLookup();
    auto found = memo->m_pageCodes.find(page);
    if (found == memo->m_pageCodes.end()) {
        // The lowest rowid of a line first, as the lookup of one line finds it.
        auto rs = openIgnoringErrors(sub_Declare.DbLang, "SELECT NUMLIGNE, ATT FROM T_FAC WHERE NUMPAGE=? ORDER BY rowid",
                                     {page}, platform::RecordsetType::ForwardOnly);
        if (!rs)
            return pointLookup();
        CatalogueLookups::LineCodes codes;
        try {
            for (; !rs->eof(); rs->moveNext())
                codes.emplace_back(rs->field(0), sub_Commun::Empty_If_Null(rs->field(1)));
        } catch (const std::exception &e) {
            platform::Log_Swallowed(e.what());
            return pointLookup();
        }
        found = memo->m_pageCodes.emplace(page, std::move(codes)).first;
    }
    for (const auto &[stored, att] : found->second)
        if (sameLine(stored, line.integer()))
            return att;
    return {};
}

std::optional<double> lookupNumber(const DbHandle &db, const std::string &table, const std::string &field,
                                   const std::string &condition, const platform::DbValues &params)
{
    const platform::DbValue value = Sub_Bdd::Aff_Field(db, table, field, condition, params);
    if (value.isNumber())
        return value.number();
    if (!value.isText())
        return std::nullopt;
    // A price kept as text: a number with '.' or ',' as decimal point, nothing else.
    std::string t = value.text();
    // Text " 12,50 " becomes 12.50 and gives 12.5. Outer spaces are cut off, but an inner space or
    // a letter other than E fails the character test, so "1 234" and "12 F" give no number.
    sub_Commun::Replace_In_Place(",", ".", t);
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = t.find_last_not_of(' ');
    t = t.substr(first, last - first + 1);
    if (t.find_first_not_of("+-.0123456789Ee") != std::string::npos)
        return std::nullopt;
    return platform::val(t);
}

bool executeIgnoringErrors(const DbHandle &db, const std::string &sql, const platform::DbValues &params,
                           std::source_location where)
{
    if (!db)
        return false;
    try {
        db->execute(sql, params);
        return true;
    } catch (const std::exception &e) {
        platform::Log_Swallowed(std::string(e.what()) + " : " + sql, where);
        return false;
    }
}

std::unique_ptr<platform::Recordset> openIgnoringErrors(const DbHandle &db, const std::string &sql,
                                                        const platform::DbValues &params,
                                                        platform::RecordsetType type, std::source_location where)
{
    if (!db)
        return nullptr;
    try {
        return db->openRecordset(sql, params, type);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(std::string(e.what()) + " : " + sql, where);
        return nullptr;
    }
}

std::string fieldText(const platform::Recordset &rs, const std::string &name)
{
    return sub_Commun::Empty_If_Null(rs.field(name));
}

std::string fieldText(const platform::Recordset &rs, int index)
{
    return sub_Commun::Empty_If_Null(rs.field(index));
}

PageTransaction::PageTransaction(const DbHandle &db)
{
    // m_db is set when BEGIN has succeeded; otherwise it stays empty and the destructor neither
    // commits nor rolls back.
    if (db && db->isOpen() && executeIgnoringErrors(db, "BEGIN", {}))
        m_db = db;
}

PageTransaction::~PageTransaction()
{
    // Commits however the scope is left, by an exception too; the rollback is for a COMMIT that
    // fails. Work that must be undone on an error needs its own handling.
    if (m_db && !executeIgnoringErrors(m_db, "COMMIT", {}))
        executeIgnoringErrors(m_db, "ROLLBACK", {});
}

WorkTransaction::WorkTransaction() : PageTransaction(sub_Declare.DbWork) {}

void recordError(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&error)) {
        sub_Declare.LastErrNumber = db->number();
        sub_Declare.LastErrText = db->text();
    } else if (const auto *vb = dynamic_cast<const platform::VbError *>(&error)) {
        sub_Declare.LastErrNumber = vb->number();
        sub_Declare.LastErrText = vb->what();
    } else {
        sub_Declare.LastErrNumber = 5;
        sub_Declare.LastErrText = error.what();
    }
}

PageLine firstPageLine(const std::string &sql, const platform::DbValues &params)
{
    PageLine line;
    // The cleared line is what the caller gets when the query fails or returns no row; the two
    // cases look the same.
    Sub_Bdd::Clear_Page_Line(line);
    auto rs = openIgnoringErrors(sub_Declare.DbLang, sql, params, platform::RecordsetType::Snapshot);
    if (rs && !rs->eof())
        line = Sub_Bdd::Read_Page_Line(*rs);
    return line;
}

} // namespace sub_Page

#pragma once

#include "database.h"

#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct PageLine;

// Database reads of the page composition whose failures the routines ignore:
// a lookup that fails or finds nothing gives the empty text, a statement that
// fails is reported by its result.
namespace sub_Page {

using DbHandle = std::shared_ptr<platform::Database>;

// Sub_Bdd::Aff_Field with its failures taken as nothing.
platform::DbValue lookupValue(const DbHandle &db, const std::string &table, const std::string &field,
                              const std::string &condition, const platform::DbValues &params);

// A looked-up value as text: empty for nothing; throws platform::VbError 94 for
// null, which cannot be turned into text.
std::string textOrFail(const platform::DbValue &value);

// Sub_Bdd::Aff_Field as text: empty for nothing, null or a failure. While a
// CatalogueLookups lives, a text found before in the catalogue is given again.
std::string lookupText(const DbHandle &db, const std::string &table, const std::string &field,
                       const std::string &condition, const platform::DbValues &params);

// Sub_Bdd::Aff_Field as a number: nullopt for nothing, null, a failure or a
// text that is not a number.
std::optional<double> lookupNumber(const DbHandle &db, const std::string &table, const std::string &field,
                                   const std::string &condition, const platform::DbValues &params);

// Runs a statement; false when it fails (no database, a database error). A
// database error is logged as swallowed at the caller's place.
bool executeIgnoringErrors(const DbHandle &db, const std::string &sql, const platform::DbValues &params,
                           std::source_location where = std::source_location::current());

// Opens a query; nullptr when it cannot be opened, the failure logged as
// swallowed at the caller's place.
std::unique_ptr<platform::Recordset> openIgnoringErrors(const DbHandle &db, const std::string &sql,
                                                        const platform::DbValues &params,
                                                        platform::RecordsetType type,
                                                        std::source_location where = std::source_location::current());

// A field of the current row as text (empty for null); throws as the
// recordset does.
std::string fieldText(const platform::Recordset &rs, const std::string &name);
std::string fieldText(const platform::Recordset &rs, int index);

// Holds a database's work of one page build in one transaction, committed
// when it goes out of scope: the scratch rows of a page are written hundreds
// of times, and each write committed on its own would wait for the disc; the
// catalogue is read hundreds of times, each read in a transaction of its own
// otherwise. Does nothing when the database is closed or a transaction is
// open.
class PageTransaction {
public:
    explicit PageTransaction(const DbHandle &db);
    ~PageTransaction();
    PageTransaction(const PageTransaction &) = delete;
    PageTransaction &operator=(const PageTransaction &) = delete;

private:
    DbHandle m_db;
};

// The work database's transaction of a page build.
class WorkTransaction : public PageTransaction {
public:
    WorkTransaction();
};

// The catalogue's reading during one page build: while one lives, each
// catalogue database (sub_Declare.DbLang, DbAll) is read in one transaction,
// and lookupText answers a lookup in the catalogue that found a text before
// from memory: the catalogue does not change while it is open, and a page asks
// for the same label once for each of its lines or parts. Lookups in the work
// database, and lookups that found nothing or failed, are always read again.
class CatalogueLookups {
public:
    CatalogueLookups();
    ~CatalogueLookups();
    CatalogueLookups(const CatalogueLookups &) = delete;
    CatalogueLookups &operator=(const CatalogueLookups &) = delete;

private:
    friend std::string lookupText(const DbHandle &, const std::string &, const std::string &, const std::string &,
                                  const platform::DbValues &);
    friend std::string Line_Attribute_Codes(const std::string &, const platform::DbValue &);

    // The NUMLIGNE and ATT of a page's T_FAC rows, in stored order.
    using LineCodes = std::vector<std::pair<platform::DbValue, std::string>>;

    PageTransaction m_langReads;
    PageTransaction m_allReads;
    CatalogueLookups *m_outer;
    std::unordered_map<std::string, std::string> m_texts;
    std::unordered_map<std::string, LineCodes> m_pageCodes; // by page
};

// The attribute codes of line on page (T_FAC.ATT), as lookupText gives them:
// while a CatalogueLookups lives, the page's T_FAC rows are read once, in one
// range read, instead of once a line.
std::string Line_Attribute_Codes(const std::string &page, const platform::DbValue &line);

// Records a failure in sub_Declare.LastErrNumber and LastErrText.
void recordError(const std::exception &error);

// The first row of a T_PG query of sub_Declare.DbLang read as a PageLine, or
// a blanked record when there is none or the query fails.
PageLine firstPageLine(const std::string &sql, const platform::DbValues &params);

} // namespace sub_Page

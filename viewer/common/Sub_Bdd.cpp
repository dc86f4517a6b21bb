/*
 * Opens the viewer's databases into the shared sub_Declare state and answers small lookups on
 * them. Open_DB_All renews the workspace and has the catalogue's version checked before opening
 * it. Open_DB_Lang opens the database of the current language, then has Open_DB_Work copy the work
 * file into TempDir and open that copy writable. A database that cannot be opened there ends the
 * process after a message, while a failed lookup is logged and gives a null value.
 */
#include "Sub_Bdd.h"

#include "end.h"
#include "failures.h"
#include "files.h"
#include "folders.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "ui.h"
#include "vbnum.h"
#include "vbstring.h"

#include <filesystem>
#include <system_error>

namespace Sub_Bdd {

namespace {

constexpr int kFatalExitCode = 1;
constexpr const char *kWorkFile = "ORVA_WORK.MDB";

// The file named by a program text, found without regard to case when it exists.
std::filesystem::path filePath(const std::string &text)
{
    // A path with no match on disk is returned as written, so a file still to be created can be
    // named too.
    const std::filesystem::path path = platform::pathFromText(text);
    return platform::resolveCaseBlind(path).value_or(path);
}

// The program file's name without its extension.
std::string programName()
{
    std::error_code ec;
    // On Linux this link leads to the running program; when it cannot be read, the application
    // title stands in.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return sub_Routines::App_Title();
    return platform::textFromPath(exe.stem());
}

void closeHandle(DbHandle &db)
{
    if (db)
        db->close();
}

// "ERREUR : " and the error's text, then the end of the process without clean-up.
void failAndEnd(const std::string &errorText, platform::MessageIcon icon, const std::string &title)
{
    platform::messageBox().show("ERREUR : \r" + errorText, platform::MessageButtons::Ok, icon, title);
    platform::endProcess(kFatalExitCode);
}

std::string errorText(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&error))
        return db->text();
    return error.what();
}

// The engine takes an empty file for an empty database; a catalogue
// database holds tables, so one without any is refused as not being one.
DbHandle requireTables(DbHandle db, const std::string &path)
{
    auto rows = db->openRecordset("SELECT count(*) FROM sqlite_master WHERE type = 'table'", {},
                                  platform::RecordsetType::ForwardOnly);
    // count(*) yields one row even when there are no tables, so the test is on its value, 0.
    const bool none = rows->eof() || rows->field(0) == platform::DbValue(0);
    rows->close();
    if (none) {
        // The caller gets no handle when this throws, so the database is closed here.
        db->close();
        // The literal is split after \xE9 because a hex escape takes all hex digits that follow,
        // and the next letter is an e.
        throw platform::DbError(platform::dberr::kNotADatabase,
                                "'" + path + "' n'est pas une base de donn\xE9" "es du catalogue.");
    }
    return db;
}

DbHandle openCatalogue(const std::string &path, platform::OpenMode mode)
{
    // Needs sub_Declare.Workspace to be set; the callers make it first.
    return requireTables(sub_Declare.Workspace->openDatabase(filePath(path), mode), path);
}

} // namespace

void Open_DB_All()
{
    orva::Declare &d = sub_Declare;
    closeHandle(d.DbAll);
    d.DbAll.reset();
    if (d.Workspace)
        d.Workspace->close();
    try {
        d.Workspace = std::make_shared<platform::Workspace>();
        const std::string path = d.HtmlDir + "/ORVA_ALL.MDB";
        // The check opens the same file exclusively and closes it again, so it must come before
        // DbAll takes the file. A catalogue held by another viewer thus gives two messages: the
        // check's warning and, after OK, the fatal one.
        Check_Db_Version(path);
        d.DbAll = openCatalogue(path, platform::OpenMode::ExclusiveReadOnly);
    } catch (const std::exception &e) {
        failAndEnd(errorText(e), platform::MessageIcon::None, sub_Routines::App_Title());
    }
}

void Open_DB_Lang()
{
    orva::Declare &d = sub_Declare;
    closeHandle(d.DbLang);
    d.DbLang.reset();
    try {
        const std::string &lang = d.Position.Language;
        // Language "FR" gives HtmlDir/FR/ORVA_FR.MDB.
        const std::string path = d.HtmlDir + "/" + lang + "/ORVA_" + lang + ".MDB";
        // An existing workspace is kept, since DbAll was opened through it.
        if (!d.Workspace)
            d.Workspace = std::make_shared<platform::Workspace>();
        d.DbLang = openCatalogue(path, platform::OpenMode::ExclusiveReadOnly);
    } catch (const std::exception &e) {
        failAndEnd(errorText(e), platform::MessageIcon::None, sub_Routines::App_Title());
        // Keeps the work database from being opened if the call above comes back.
        return;
    }
    // Each successful language change also starts from a fresh copy of the work database.
    d.DbWork = Open_DB_Work();
}

DbHandle Open_DB_Work()
{
    orva::Declare &d = sub_Declare;
    // The old handle is let go before its file is overwritten by the copy.
    closeHandle(d.DbWork);
    d.DbWork.reset();
    const std::string target = d.TempDir + "/" + kWorkFile;
    const std::filesystem::path source = platform::programDir() / kWorkFile;
    try {
        platform::copyDatabase(platform::resolveCaseBlind(source).value_or(source), filePath(target));
    } catch (const platform::DbError &e) {
        // A failed copy only warns: the open below is still tried, and a work file already in
        // TempDir can serve. If that fails too, the process ends.
        d.LastErrNumber = e.number();
        d.LastErrText = e.text();
        platform::messageBox().show(std::string("Erreur sur copie de '") + kWorkFile + "'\r vers '" + d.TempDir +
                                        "'\r" + d.LastErrText + "\r\rVeuillez quitter l'application et la relancer.",
                                    platform::MessageButtons::Ok, platform::MessageIcon::Exclamation,
                                    sub_Routines::App_Title());
    }
    try {
        if (!d.Workspace)
            d.Workspace = std::make_shared<platform::Workspace>();
        DbHandle db = openCatalogue(target, platform::OpenMode::SharedWritable);
        Keep_Scratch_Tables_In_Memory(db);
        return db;
    } catch (const std::exception &e) {
        failAndEnd(errorText(e), platform::MessageIcon::Critical, target);
    }
    return nullptr;
}

// Copies two tables of the work database into SQLite temp tables of the same names. An unqualified
// name finds the temp table before the one in main, so other queries need no change, and rows
// written to the copy do not reach the file.
void Keep_Scratch_Tables_In_Memory(const DbHandle &db)
{
    static const std::string kCreate = "CREATE TABLE ";
    const auto run = [&](const std::string &sql) {
        try {
            db->execute(sql);
            return true;
        } catch (const platform::DbError &e) {
            platform::Log_Swallowed(e.text() + " : " + sql);
            return false;
        }
    };
    // Set before any temp table is made, because changing temp_store drops the existing ones. If
    // it fails, the file's tables stay in use.
    if (!db || !run("PRAGMA temp_store=MEMORY"))
        return;
    // Scratch rows need not be wiped when deleted: they are the catalogue's.
    run("PRAGMA temp.secure_delete=OFF");
    for (const std::string table : {"T_LIB_POSTE", "T_LIB_VALID"}) {
        std::string sql;
        try {
            auto rs = db->openRecordset("SELECT sql FROM main.sqlite_master WHERE type='table' AND name=?", {table},
                                        platform::RecordsetType::ForwardOnly);
            if (!rs->eof() && rs->field(0).isText())
                sql = rs->field(0).text();
        } catch (const platform::DbError &e) {
            platform::Log_Swallowed(e.text());
        }
        // The stored statement must begin with the 13 characters of kCreate, so that "CREATE TABLE
        // T_LIB_POSTE (...)" can become "CREATE TEMP TABLE T_LIB_POSTE (...)". An empty sql, from
        // a failed or fruitless lookup, is skipped here as well.
        if (sql.size() < kCreate.size() || platform::ucase(sql.substr(0, kCreate.size())) != kCreate)
            continue; // the file's table serves
        // If the rows cannot be copied, the temp table is dropped; left empty, it would hide the
        // file's rows.
        if (run("CREATE TEMP TABLE " + sql.substr(kCreate.size())) &&
            !run("INSERT INTO temp." + table + " SELECT * FROM main." + table))
            run("DROP TABLE temp." + table);
    }
}

bool Is_Accepted_Version(const std::string &version)
{
    int last;
    try {
        // Split_Tokens leaves its items in the shared sub_Commun::Tokens and returns the last
        // index, so earlier contents are lost.
        last = sub_Commun::Split_Tokens(sub_Declare.Version, ",");
    } catch (const platform::VbError &e) {
        platform::Log_Swallowed(e.what());
        last = sub_Commun::TokenCount - 1; // more than 100 items: the first 100 count
    }
    for (int i = 0; i <= last && i < sub_Commun::kTokenSlots; ++i) {
        if (sub_Commun::Tokens[static_cast<std::size_t>(i)] == version)
            return true;
    }
    // With no exact match in the list, the version may still equal the program's own as a number.
    return platform::val(version) == platform::val(kProgramVersion);
}

void Check_Db_Version(const std::string &path)
{
    orva::Declare &d = sub_Declare;
    // A missing file is no matter for a version warning; the caller's open reports it.
    if (!sub_Commun::File_Exists(path))
        return;
    bool warn = false;
    std::string warning;
    DbHandle db;
    try {
        // On failure db stays empty, so the version is not read and only the warning remains.
        db = requireTables(platform::Database::open(filePath(path), platform::OpenMode::ExclusiveReadOnly), path);
    } catch (const std::exception &e) {
        warn = true;
        warning = errorText(e);
    }
    if (db) {
        try {
            auto rows = db->openRecordset("SELECT * FROM T_SYS", {}, platform::RecordsetType::ForwardOnly);
            // An empty table leaves the version as it was.
            if (!rows->eof() && rows->fieldCount() > 0)
                d.DataVersion = sub_Commun::Empty_If_Null(rows->field(0));
            if (!Is_Accepted_Version(d.DataVersion)) {
                warn = true;
                warning = d.ERRMDBVERSION + "\rORVA = " + d.Version + "\rCD   = " + d.DataVersion;
            }
            rows->close();
        } catch (const platform::DbError &e) {
            // Any other failure to read the version accepts the data.
            if (e.number() == platform::dberr::kTableNotFound) {
                warn = true;
                warning = d.ERRMDBVERSION;
            } else {
                platform::Log_Swallowed(e.text());
            }
        } catch (const std::exception &e) {
            platform::Log_Swallowed(e.what());
        }
        // Closed before the message box, so the file is not held while the user decides, nor when
        // the caller opens it.
        db->close();
    }
    if (!warn)
        return;
    const platform::MessageAnswer answer = platform::messageBox().show(
        warning, platform::MessageButtons::OkCancel, platform::MessageIcon::Exclamation, programName());
    // OK goes on with the data in spite of the warning.
    if (answer == platform::MessageAnswer::Cancel)
        sub_Commun::Clean_Up_And_End();
}

// table, field and condition become SQL text as they stand; values go in params, one for each ? in
// condition. A null result can mean a closed database, no row, a null field or a logged failure.
platform::DbValue Aff_Field(const DbHandle &db, const std::string &table, const std::string &field,
                            const std::string &condition, const platform::DbValues &params)
{
    if (!db || !db->isOpen())
        return {};
    try {
        std::string sql;
        // 20 is the length of the fixed words: 7 for "SELECT ", 6 for " FROM " and 7 for " WHERE
        // ".
        sql.reserve(20 + field.size() + table.size() + condition.size());
        sql.append("SELECT ").append(field).append(" FROM ").append(table).append(" WHERE ").append(condition);
        auto rows = db->openRecordset(sql, params, platform::RecordsetType::ForwardOnly);
        platform::DbValue value;
        if (!rows->eof())
            value = rows->field(0);
        rows->close();
        return value;
    } catch (const std::exception &e) {
        // The brackets make a std::string first; what() and " : " are plain pointers and cannot be
        // added.
        platform::Log_Swallowed(e.what() + (" : " + table + "." + field));
        return {};
    }
}

platform::Criterion Make_Criterion(const std::string &text)
{
    // "AB*" gives a Like criterion, "AB12" an Equal one.
    const bool pattern = text.find_first_of("?*") != std::string::npos;
    return {pattern ? platform::Criterion::Op::Like : platform::Criterion::Op::Equal, platform::DbValue(text)};
}

std::string Get_Cut_Type(const std::string &SMOD)
{
    const platform::DbValue cut = Aff_Field(sub_Declare.DbLang, "T_SMOD", "DECOUP", "SMOD=?", {SMOD});
    // Aff_Field's null also covers an unknown SMOD and a closed DbLang, so these raise error 94
    // too. Any other text than "LASER", even an empty one, gives "NL".
    if (cut.isNull())
        throw platform::VbError(94, "Invalid use of Null");
    return sub_Commun::Empty_If_Null(cut) == "LASER" ? "L" : "NL";
}

} // namespace Sub_Bdd

#include "clsStavrix.h"

#include "Sub_Bdd.h"
#include "sub_Commun_text.h"

#include "failures.h"
#include "files.h"
#include "vbnum.h"
#include "vbstring.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>

namespace orva {

namespace {

// A unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct ImportError {
    std::int32_t number;
    std::string text;
};

// Columns kept with OFFSET so that a resume applies only to the same file.
struct IdentityColumn {
    const char *name;
    const char *type;
};
constexpr IdentityColumn kIdentity[] = {{"FICHIER", "TEXT"}, {"TAILLE", "INTEGER"}, {"DT_FICHIER", "TEXT"}};

std::string badPriceText(std::int64_t count)
{
    // A hex escape takes in every hex digit that follows, so the letter after \xE9 must lie
    // outside a to f, as r and s do.
    return "Prix non num\xE9riques dans " + std::to_string(count) +
           " enregistrement(s) : leurs prix sont rest\xE9s tels quels.";
}

} // namespace

std::string clsStavrix::Error_Text(const platform::DbError &error)
{
    if (error.number() != platform::dberr::kDiskFull)
        return error.text();
    return "Le disque est plein : l'importation des prix est interrompue. Lib\xE9rez de la place sur le disque ; "
           "au prochain lancement, l'importation reprendra l\xE0 o\xF9 elle s'est arr\xEAt\xE9"
           "e.";
}

std::string clsStavrix::Extract_Field(const std::string &text, std::size_t first, std::size_t last)
{
    // Columns count from 1 and both ends are included: 18 to 28 gives 28 - 18 + 1 = 11 characters.
    return platform::mid(text, first, last - first + 1);
}

std::string clsStavrix::Empty_If_Null(const platform::DbValue &value)
{
    return sub_Commun::Empty_If_Null(value);
}

platform::DbValue clsStavrix::Aff_Field(const std::string &strTableName, const std::string &strFieldName,
                                        const std::string &strCondition)
{
    return Sub_Bdd::Aff_Field(m_db, strTableName, strFieldName, strCondition);
}

std::string clsStavrix::Part_Number(const std::string &field)
{
    // The last six characters become four, a blank and two: 0000000123456 gives 1234 56.
    std::string s = platform::right(platform::trim(field), 6);
    s = platform::left(s, 4) + " " + platform::right(s, 2);
    std::replace(s.begin(), s.end(), '\t', ' ');
    std::replace(s.begin(), s.end(), '\0', ' ');
    return s;
}

bool clsStavrix::Is_Price(const std::string &field)
{
    bool digits = false;
    bool point = false;
    // A sign may come only before the first digit or point: "- 12.50" passes, "12-" fails. A field
    // without a digit, blank or just a point, fails at the end.
    bool signAllowed = true;
    for (char c : field) {
        if (c == ' ')
            continue;
        if ((c == '+' || c == '-') && signAllowed) {
            signAllowed = false;
            continue;
        }
        signAllowed = false;
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

std::string clsStavrix::Date_Text(const SysTime &t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                  t.Second);
    return buffer;
}

bool clsStavrix::Parse_Date(const std::string &text, SysTime &time)
{
    SysTime t;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                        &t.Second);
    // A date alone gives 3 and a full time 6. A time cut short, such as 2024-03-05 10:20, gives 5
    // and is refused, as is an empty text. The caller's time changes only on success.
    if (n != 3 && n != 6)
        return false;
    if (n == 3)
        t.Hour = t.Minute = t.Second = 0;
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31)
        return false;
    time = t;
    return true;
}

// OFFSET as the position to start at: 1 for an empty, null or zero value, for
// a position that does not start a record of this file and for a position
// kept for another file.
std::int64_t clsStavrix::Start_Position(bool force, const FileInfo &info)
{
    if (force)
        return 1;
    const double offset = platform::val(Empty_If_Null(Aff_Field("T_SYS", "OFFSET", "TRUE")));
    if (offset == 0)
        return 1;
    const auto rounded = platform::cLng(offset);
    if (!rounded)
        return 1;
    const std::int64_t pos = *rounded;
    // A value below 1, such as the -1 of a finished file, goes back as it is: Import then asks
    // Nothing_New before it starts again at 1.
    if (pos < 1)
        return pos;
    // Rounds up, since a short last record also moves the position on by 52. A size of 100 gives 2
    // records, so 1, 53 and 105 are accepted, 105 being the end.
    const std::int64_t records = (info.Size + kRecordSize - 1) / kRecordSize;
    if ((pos - 1) % kRecordSize != 0 || pos - 1 > records * kRecordSize)
        return 1;
    return Same_File(info) ? pos : 1;
}

// True when T_SYS identifies this file: the same name, size and last-write time.
bool clsStavrix::Same_File(const FileInfo &info)
{
    const std::string name = Empty_If_Null(Aff_Field("T_SYS", "FICHIER", "TRUE"));
    const platform::DbValue size = Aff_Field("T_SYS", "TAILLE", "TRUE");
    const std::string written = Empty_If_Null(Aff_Field("T_SYS", "DT_FICHIER", "TRUE"));
    // A TAILLE that is not a number never matches. The dates compare as text, so they must agree
    // to the second.
    return platform::sameNameIgnoringCase(name, info.FileName) && size.isNumber() &&
           static_cast<std::int64_t>(size.number()) == info.Size && written == Date_Text(info.LastWrite);
}

// True when the file was imported whole and is not newer by calendar day; on
// the day of that import only the file imported then counts as nothing new.
bool clsStavrix::Nothing_New(const FileInfo &info)
{
    SysTime last;
    // DT_MAJPX holds the last-write time of the file last read to its end, not the time of that
    // run. Without a readable date the file counts as new.
    if (!Parse_Date(Empty_If_Null(Aff_Field("T_SYS", "DT_MAJPX", "TRUE")), last))
        return false;
    const SysTime &w = info.LastWrite;
    // Compares year, then month, then day, leaving out the time: with DT_MAJPX on 2024-03-05, a
    // file of 2024-03-04 is nothing new whatever its name, and one of 2024-03-06 is new.
    const auto day = std::tie(w.Year, w.Month, w.Day);
    const auto lastDay = std::tie(last.Year, last.Month, last.Day);
    return day < lastDay || (day == lastDay && Same_File(info));
}

void clsStavrix::Ensure_Identity_Columns()
{
    for (const IdentityColumn &column : kIdentity) {
        try {
            // WHERE 0 returns no rows, but the statement must still compile, so a DbError is taken
            // as a missing column. If ALTER TABLE fails too, that error goes on to Import.
            m_db->execute(std::string("SELECT ") + column.name + " FROM T_SYS WHERE 0");
        } catch (const platform::DbError &) {
            m_db->execute(std::string("ALTER TABLE T_SYS ADD COLUMN ") + column.name + " " + column.type);
        }
    }
}

// Writes the first row of T_SYS.
void clsStavrix::Save_Sys(const std::string &assignments, const platform::DbValues &values)
{
    // The values fill the placeholders in order, so both must match in number. In an empty T_SYS
    // min(rowid) is null and no row changes; that is raised as an error, since the position would
    // be lost.
    const auto changed =
        m_db->execute("UPDATE T_SYS SET " + assignments + " WHERE rowid = (SELECT min(rowid) FROM T_SYS)", values);
    if (changed == 0)
        throw platform::DbError(platform::dberr::kNoCurrentRecord, "No current record.");
}

// True when T_PRPX has a unique index on NUMPR alone: each record is then
// one upsert.
bool clsStavrix::Has_Unique_Key()
{
    // SQLite refuses ON CONFLICT (NUMPR) unless a unique constraint covers exactly that column, so
    // an index on two columns must not count here.
    auto rows = m_db->openRecordset(
        "SELECT 1 FROM pragma_index_list('T_PRPX') AS l WHERE l.\"unique\" AND "
        "(SELECT count(*) FROM pragma_index_info(l.name)) = 1 AND "
        "(SELECT name FROM pragma_index_info(l.name)) = 'NUMPR' COLLATE NOCASE");
    return !rows->eof();
}

// Edits the first row of the part number, or adds one.
void clsStavrix::Write_Price(const std::string &numpr, double ht, double ttc)
{
    if (m_upsert) {
        m_db->execute("INSERT INTO T_PRPX (NUMPR, PX_HT, PX_TTC) VALUES (?, ?, ?) ON CONFLICT (NUMPR) "
                      "DO UPDATE SET PX_HT = excluded.PX_HT, PX_TTC = excluded.PX_TTC",
                      {numpr, ht, ttc});
        return;
    }
    // Without the unique index a part number may have several rows, and just the one with the
    // lowest rowid changes. Zero changed rows means the number is new.
    const auto changed = m_db->execute("UPDATE T_PRPX SET PX_HT = ?, PX_TTC = ? WHERE rowid = "
                                       "(SELECT rowid FROM T_PRPX WHERE NUMPR = ? ORDER BY rowid LIMIT 1)",
                                       {ht, ttc, numpr});
    if (changed == 0)
        m_db->execute("INSERT INTO T_PRPX (NUMPR, PX_HT, PX_TTC) VALUES (?, ?, ?)", {numpr, ht, ttc});
}

// After a failure: while the engine still holds the open batch, its records
// are committed with the position of the first record not done. When the
// engine has rolled the batch back itself (a full disk, an I/O error) or the
// commit fails, nothing is written: OFFSET stays that of the last committed
// batch, which is where the next run resumes.
void clsStavrix::Keep_Done(std::int64_t pos) noexcept
{
    try {
        if (!m_db || !m_db->isOpen() || !m_db->inTransaction())
            return;
        assert(pos >= 1 && (pos - 1) % kRecordSize == 0);
        Save_Sys("OFFSET = ?", {pos});
        m_db->execute("COMMIT");
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
    try {
        if (m_db->isOpen() && m_db->inTransaction())
            m_db->execute("ROLLBACK");
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
}

namespace {

// The index's order of a part number of at most 7 characters, as two numbers:
// its characters' codes, padded with blanks as the comparison pads them.
void orderKey(const std::string &numpr, std::uint64_t &high, std::uint64_t &low)
{
    std::uint64_t codes[7];
    for (std::size_t i = 0; i < 7; ++i)
        codes[i] = platform::noCaseCode(static_cast<unsigned char>(i < numpr.size() ? numpr[i] : ' '));
    high = codes[0] << 48 | codes[1] << 32 | codes[2] << 16 | codes[3];
    low = codes[4] << 32 | codes[5] << 16 | codes[6];
}

} // namespace

bool clsStavrix::Pending::Same_Part(const Pending &other) const
{
    return length == other.length && std::memcmp(numpr, other.numpr, length) == 0;
}

void clsStavrix::Read_Record(const std::string &record, std::int64_t at, std::int64_t &bad)
{
    const std::string numpr = Part_Number(Extract_Field(record, 1, 13));
    if (platform::isBlank(numpr))
        return;
    const std::string ht = Extract_Field(record, 18, 28);
    const std::string ttc = Extract_Field(record, 30, 40);
    if (!Is_Price(ht) || !Is_Price(ttc)) {
        ++bad;
        return;
    }
    Pending p{0, 0, at, platform::val(ht), platform::val(ttc), {}, static_cast<std::uint8_t>(numpr.size())};
    numpr.copy(p.numpr, sizeof p.numpr);
    orderKey(numpr, p.keyHigh, p.keyLow);
    m_batch.push_back(p);
}

// Writes the records read since the last commit in the index's order, which
// reads and writes each page of the table and its index once. Records of one
// key keep their order; of a run of the same part number only the last is
// written, which leaves the same row. When the engine refuses a record and
// still holds the transaction, the batch is written again in file order up
// to that record, so that what was done can be kept. end: the position after
// the last record read.
void clsStavrix::Write_Batch(std::int64_t end)
{
    const auto inOrder = [](const Pending &a, const Pending &b) {
        return std::tie(a.keyHigh, a.keyLow, a.at) < std::tie(b.keyHigh, b.keyLow, b.at);
    };
    if (!std::is_sorted(m_batch.begin(), m_batch.end(), inOrder)) // a file in key order needs no sort
        std::sort(m_batch.begin(), m_batch.end(), inOrder);
    m_db->execute("SAVEPOINT batch");
    try {
        for (std::size_t i = 0; i < m_batch.size(); ++i) {
            const Pending &p = m_batch[i];
            if (i + 1 < m_batch.size() && m_batch[i + 1].Same_Part(p))
                continue;
            Write_Price(p.Numpr(), p.ht, p.ttc);
        }
    } catch (const platform::DbError &) {
        if (!m_db->inTransaction())
            throw;
        m_db->execute("ROLLBACK TO batch");
        Write_In_File_Order();
    }
    m_db->execute("RELEASE batch");
    m_batch.clear();
    m_done = end;
}

// The batch in the order it was read; a record the engine refuses ends it,
// the records before it written.
void clsStavrix::Write_In_File_Order()
{
    std::sort(m_batch.begin(), m_batch.end(), [](const Pending &a, const Pending &b) { return a.at < b.at; });
    for (const Pending &p : m_batch) {
        m_done = p.at;
        Write_Price(p.Numpr(), p.ht, p.ttc);
    }
}

// Ends the batch: its records, then the position of the next record, in one commit.
void clsStavrix::Commit_Batch(std::int64_t pos)
{
    Write_Batch(pos);
    Save_Sys("OFFSET = ?", {pos});
    m_db->execute("COMMIT");
}

// Gives the import's connection a page cache that holds the table and its
// index whole (the database and the rows the file may add): records of one
// batch spread over the whole table, and a page evicted between two batches
// would be read again.
void clsStavrix::Hold_Tables_In_Cache(const FileInfo &info, std::int64_t pos)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_db->path(), ec);
    const std::int64_t bytes = (ec ? 0 : static_cast<std::int64_t>(size)) + std::max<std::int64_t>(0, info.Size - pos);
    const std::int64_t kib = std::clamp<std::int64_t>(bytes / 1024 * 2, 2048, std::int64_t{1} << 21);
    m_db->execute("PRAGMA cache_size = -" + std::to_string(kib));
}

std::chrono::steady_clock::time_point clsStavrix::Time_Now() const
{
    return Now ? Now() : std::chrono::steady_clock::now();
}

std::int32_t clsStavrix::Import(const std::string &prmStrFile, bool prmBlnForce)
{
    IsRunning = true;
    FileInfo info;
    Get_FileInfo(prmStrFile, info);

    std::int64_t pos = 1;
    std::int64_t bad = 0;
    std::int32_t result = 0;
    m_batch.clear();
    try {
        if (!m_db || !m_db->isOpen())
            throw platform::DbError(platform::dberr::kObjectClosed, "Object invalid or no longer set.");
        pos = Start_Position(prmBlnForce, info);
        if (pos < 1 && Nothing_New(info)) {
            IsRunning = false;
            return -1;
        }
        if (pos < 1)
            pos = 1;
        m_done = pos;
        ErrorLib.clear();

        FilePtr file(std::fopen(platform::pathFromText(prmStrFile).c_str(), "rb"));
        if (!file)
            throw errno == ENOENT ? ImportError{53, "File not found"} : ImportError{75, "Path/File access error"};
        if (fseeko(file.get(), static_cast<off_t>(pos - 1), SEEK_SET) != 0)
            throw ImportError{57, "Device I/O error"};

        Ensure_Identity_Columns();
        m_upsert = Has_Unique_Key();
        Hold_Tables_In_Cache(info, pos);
        m_db->execute("BEGIN IMMEDIATE");
        Save_Sys("OFFSET = ?, FICHIER = ?, TAILLE = ?, DT_FICHIER = ?",
                 {pos, info.FileName, info.Size, Date_Text(info.LastWrite)});

        int counter = 0;
        std::size_t inBatch = 0;
        auto batchStart = Time_Now();
        assert(BatchRecords >= 1);
        std::string record(kRecordSize, ' ');
        for (;;) {
            record.assign(kRecordSize, ' ');
            const std::size_t got = std::fread(record.data(), 1, kRecordSize, file.get());
            if (got == 0) {
                if (std::ferror(file.get()))
                    throw ImportError{57, "Device I/O error"};
                break;
            }
            Read_Record(record, pos, bad);
            pos += kRecordSize;

            if (++inBatch >= static_cast<std::size_t>(BatchRecords) || Time_Now() - batchStart >= kBatchTime) {
                // The position goes only into the transaction of the records it
                // follows, and starts a record: Start_Position refuses any other.
                assert((pos - 1) % kRecordSize == 0);
                Commit_Batch(pos);
                m_db->execute("BEGIN IMMEDIATE");
                inBatch = 0;
                batchStart = Time_Now();
            }
            m_percent = info.Size >= 1 ? static_cast<std::uint8_t>(std::min(
                                             100.0, platform::roundHalfEven(static_cast<double>(pos) /
                                                                            static_cast<double>(info.Size) * 100)))
                                       : 0;
            if (PercentChange)
                PercentChange(m_percent);
            if (counter == 5) {
                counter = 0;
                if (DoEvents)
                    DoEvents();
            }
            ++counter;
            if (Do_STOP)
                break;
        }
        Write_Batch(pos);
        if (Do_STOP)
            Save_Sys("OFFSET = ?", {pos});
        else
            Save_Sys("OFFSET = ?, DT_MAJPX = ?", {std::int64_t{-1}, Date_Text(info.LastWrite)});
        m_db->execute("COMMIT");
    } catch (const ImportError &e) {
        result = e.number;
        ErrorLib = e.text;
    } catch (const platform::DbError &e) {
        result = e.number();
        ErrorLib = Error_Text(e);
    } catch (const std::exception &e) {
        result = platform::dberr::kGeneric;
        ErrorLib = e.what();
    }
    if (result != 0)
        Keep_Done(m_done);
    m_batch.clear();
    if (bad > 0)
        ErrorLib += (ErrorLib.empty() ? "" : "\r\n") + badPriceText(bad);
    IsRunning = false;
    return result;
}

} // namespace orva

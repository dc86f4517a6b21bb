/*
 * Builds the price files and work databases that the price update tests run against, and reads the
 * results back. Records written with sequential part numbers can be matched through partOf to the
 * keys found in T_PRPX. makeWorkDb has to run before prices and sys, which query the tables it
 * creates.
 */
#include "price_fixture.h"

#include "sqlite_fixture.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace pricetest {

namespace {
std::string fit(const std::string &text, std::size_t width)
{
    // Cuts text that is too long as well as padding short text, so a field can't shift those after
    // it.
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}
} // namespace

std::string record(const std::string &part, const std::string &ht, const std::string &ttc)
{
    // The widths 13 + 4 + 11 + 1 + 11 + 10 + 2 add up to the 52 bytes.
    return fit(part, 13) + " 01 " + fit(ht, 11) + " " + fit(ttc, 11) + std::string(10, ' ') + "\r\n";
}

std::string records(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i) {
        char part[16];
        std::snprintf(part, sizeof part, "%013d", 1000 + i);
        out += record(part, std::to_string(i) + ".00", std::to_string(2 * i) + ".00");
    }
    return out;
}

std::string partOf(int i)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", 1000 + i);
    const std::string s = digits;
    // For i = 1 the digits 001001 become "0010 01", while the file holds 0000000001001.
    return s.substr(0, 4) + " " + s.substr(4, 2);
}

void makeWorkDb(const std::filesystem::path &path)
{
    testsupport::makeDatabase(
        path, {"CREATE TABLE T_PRPX (NUMPR TEXT COLLATE NOCASE, PX_HT REAL, PX_TTC REAL)",
               "CREATE UNIQUE INDEX IX_PRPX_NUMPR ON T_PRPX (NUMPR)",
               "CREATE TABLE T_SYS (OFFSET INTEGER, DT_MAJPX TEXT, FICHIER TEXT, TAILLE INTEGER, DT_FICHIER TEXT)",
               "INSERT INTO T_SYS (OFFSET) VALUES (0)"});
}

std::shared_ptr<platform::Database> openDb(const std::filesystem::path &path)
{
    return platform::Database::open(path, platform::OpenMode::SharedWritable);
}

std::map<std::string, std::pair<double, double>> prices(const std::filesystem::path &db)
{
    std::map<std::string, std::pair<double, double>> out;
    auto rows = openDb(db)->openRecordset("SELECT NUMPR, PX_HT, PX_TTC FROM T_PRPX");
    for (; !rows->eof(); rows->moveNext())
        out[rows->field(0).text()] = {rows->field(1).number(), rows->field(2).number()};
    return out;
}

platform::DbValue sys(const std::filesystem::path &db, const std::string &column)
{
    // A column name can't be a bound parameter, so it is joined into the SQL text.
    auto rows = openDb(db)->openRecordset("SELECT " + column + " FROM T_SYS");
    return rows->eof() ? platform::DbValue() : rows->field(0);
}

void exec(const std::filesystem::path &db, const std::string &sql, const platform::DbValues &params)
{
    openDb(db)->execute(sql, params);
}

void setLocalMtime(const std::filesystem::path &file, int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 lets mktime work out whether daylight saving applied on that date; 0 would shift summer
    // times by an hour.
    tm.tm_isdst = -1;
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

} // namespace pricetest

#pragma once

#include "database.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The price importer: loads one price file of 52-byte records into T_PRPX of
// the work database, keeping its resume position in T_SYS. Texts are cp1252.
namespace orva {

// A local date and time to the second; the zero date is 30 December 1899.
struct SysTime {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const SysTime &) const = default;
};

// What the file system tells about one file.
struct FileInfo {
    std::string FileName;
    std::string FilePath;
    std::string FullPath;
    std::string TypeText;
    std::int32_t ProductMajor = 0;
    std::int32_t ProductMinor = 0;
    std::int32_t FileRevision = 0;
    std::int64_t Size = 0;
    std::uint32_t Attributes = 0;
    std::uint32_t FileType = 0;
    bool IsArchive = false;
    bool IsCompressed = false;
    bool IsDirectory = false;
    bool IsHidden = false;
    bool IsNormal = false;
    bool IsReadOnly = false;
    bool IsSystem = false;
    bool IsTemporary = false;
    SysTime Created;
    SysTime LastWrite;
    SysTime LastAccess;
};

class clsStavrix {
public:
    // Raised after every record with the progress percentage.
    std::function<void(std::uint8_t bytPercent)> PercentChange;
    // Lets the window system process its pending messages (after every fifth
    // record); empty: nothing to process.
    std::function<void()> DoEvents;
    // The time now; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> Now;

    std::string ErrorLib;
    bool Do_STOP = false;
    bool IsRunning = false;

    std::uint8_t Percent() const { return m_percent; }
    void Percent(std::uint8_t vData) { m_percent = vData; }

    // 0: read to the end or stopped; -1: not forced and nothing new; else the
    // number of the error that ended it, its text in ErrorLib.
    std::int32_t Import(const std::string &prmStrFile, bool prmBlnForce);

    // The named field of the first row of the table meeting the condition;
    // nothing on any failure.
    platform::DbValue Aff_Field(const std::string &strTableName, const std::string &strFieldName,
                                const std::string &strCondition);

    const std::shared_ptr<platform::Database> &DB_Work() const { return m_db; }
    void DB_Work(std::shared_ptr<platform::Database> db) { m_db = std::move(db); }

    // A transaction holds at most this many records, and the records read
    // in this time: it then commits with the position of the next record.
    static constexpr int kBatchRecords = 262144;
    int BatchRecords = kBatchRecords;
    static constexpr std::chrono::milliseconds kBatchTime{1000};
    static constexpr int kRecordSize = 52;

    // File information and its helpers.
    static bool Get_FileInfo(const std::string &path, FileInfo &record);
    static std::string Get_FilePath(const std::string &path);
    static std::string Get_FileName(const std::string &path);
    // The date and time in the formats of the user's locale: the zero date
    // gives the time alone, midnight the date alone.
    static std::string Format_SysTime(const SysTime &time);
    // Throws the formatting error for a system error code.
    [[noreturn]] static void Raise_NlsError(std::int32_t code);

    // The T_PRPX key of the part-number field (columns 1-13).
    static std::string Part_Number(const std::string &field);
    // True when a price field is a number: blanks anywhere, an optional sign,
    // digits and at most one decimal point.
    static bool Is_Price(const std::string &field);
    // The stored form of a date and time ("YYYY-MM-DD HH:MM:SS"), and back.
    static std::string Date_Text(const SysTime &time);
    static bool Parse_Date(const std::string &text, SysTime &time);

    // The text the user reads for a database failure: a full disk in the
    // user's language, with what becomes of the import; else the engine's.
    static std::string Error_Text(const platform::DbError &error);

private:
    // A record read and not yet written: its place in the index's order, its
    // position in the file, its part number (at most 7 characters) and prices.
    struct Pending {
        std::uint64_t keyHigh;
        std::uint64_t keyLow;
        std::int64_t at;
        double ht;
        double ttc;
        char numpr[7];
        std::uint8_t length;

        std::string Numpr() const { return std::string(numpr, length); }
        bool Same_Part(const Pending &other) const;
    };

    static std::string Extract_Field(const std::string &text, std::size_t first, std::size_t last);
    static std::string Empty_If_Null(const platform::DbValue &value);

    std::int64_t Start_Position(bool force, const FileInfo &info);
    bool Same_File(const FileInfo &info);
    bool Nothing_New(const FileInfo &info);
    void Ensure_Identity_Columns();
    void Save_Sys(const std::string &assignments, const platform::DbValues &values);
    bool Has_Unique_Key();
    void Write_Price(const std::string &numpr, double ht, double ttc);
    void Keep_Done(std::int64_t pos) noexcept;
    void Read_Record(const std::string &record, std::int64_t at, std::int64_t &bad);
    void Write_Batch(std::int64_t end);
    void Write_In_File_Order();
    void Commit_Batch(std::int64_t pos);
    void Hold_Tables_In_Cache(const FileInfo &info, std::int64_t pos);
    std::chrono::steady_clock::time_point Time_Now() const;

    std::shared_ptr<platform::Database> m_db;
    std::uint8_t m_percent = 0;
    bool m_upsert = false;
    std::vector<Pending> m_batch;
    // The position of the first record that the open transaction lacks.
    std::int64_t m_done = 1;
};

} // namespace orva

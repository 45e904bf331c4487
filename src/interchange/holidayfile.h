#pragma once

#include "holidaydata/holiday.h"
#include "interchange/icalendarwriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

class QIODevice;

// Holidays in and out of files other programs read and write: iCalendar (.ics)
// and CSV. Plain code: the schedule's menu and orvholidays both call it.

enum class FileFormat { ICalendar, Csv };

// By the file's ending (".ics", ".ical", ".ifb", ".csv"), letter case ignored.
[[nodiscard]] std::optional<FileFormat> FormatOfFileName(const QString &fileName);
// By the name given to --format ("ics", "icalendar", "csv").
[[nodiscard]] std::optional<FileFormat> FormatNamed(const QString &name);

struct ImportOptions
{
    // The day-off flag of a holiday whose file does not say (an iCalendar file of
    // another program, an empty Day Off field).
    bool dayOff = true;
    // The years into which an iCalendar rule other than "every year on this
    // day" is written out as dated holidays.
    int firstYear = 0;
    int lastYear = 0;
    // Whether the days of rules that repeat more often than every year are
    // added too (the reader keeps them apart either way).
    bool frequentRules = false;
    // Set from another thread to stop the reading (a Cancel, the program's end):
    // the reader then answers with an error of line 0 and no holidays.
    const std::atomic<bool> *cancelled = nullptr;
};

// Whether the reading was told to stop.
[[nodiscard]] inline bool ReadingCancelled(const ImportOptions &options)
{
    return options.cancelled && options.cancelled->load(std::memory_order_relaxed);
}

// The default years of ImportOptions: this year and the next two.
[[nodiscard]] ImportOptions DefaultImportOptions(const QDate &today);

// Where a file cannot be read: a line (1-based; 0 for the file as a whole) and why.
struct ReadError
{
    int line = 0;
    QString message;
};

// What a file held besides the holidays it gives, for the user to hear before
// anything is added.
struct ReadSummary
{
    // Events (or CSV records) that give the holidays, those of frequent rules apart.
    int events = 0;
    // Events with a rule that repeats more often than every year.
    int frequentEvents = 0;
    int cancelled = 0;
    // To-dos, journal entries and the like: no holidays.
    int otherItems = 0;
    // Dates of rules outside the import's years.
    int outsideYears = 0;
    // Instances that another event moved or cancelled (RECURRENCE-ID).
    int moved = 0;
};

struct ReadResult
{
    // In the file's order; empty when there is an error.
    std::vector<Holiday> holidays;
    // The days of rules that repeat more often than every year (a weekly
    // meeting), kept apart: the user is asked about them on their own.
    std::vector<Holiday> frequent;
    ReadSummary summary;
    std::optional<ReadError> error;
};

// The most an import reads: a holiday file of 1,000,000 events is about 150 MB.
inline constexpr qint64 MaxImportBytes = 256 * 1024 * 1024;

// All of `device` into `bytes`, up to MaxImportBytes. A larger input, or one
// with a NUL byte (a binary file, /dev/zero), is refused before it is read on.
// The device's own failures are the caller's to look at.
[[nodiscard]] std::optional<ReadError> ReadImportInput(QIODevice &device, QByteArray &bytes);

// The whole file is read or nothing: any error leaves no holidays.
[[nodiscard]] ReadResult ReadHolidayFile(const QByteArray &bytes, FileFormat format, const ImportOptions &options);

struct WriteResult
{
    QByteArray bytes;
    int written = 0;
    // Holidays without a date, which iCalendar cannot hold (CSV writes them).
    int undated = 0;
};

// An export a holiday at a time, so that no file is ever held whole: each step
// appends its bytes to `out`, which the caller writes out and empties.
class HolidayFileWriter
{
public:
    // stamp: when the file is made (the iCalendar DTSTAMP), in UTC.
    explicit HolidayFileWriter(FileFormat format, const QDateTime &stamp = QDateTime::currentDateTimeUtc());

    void begin(QByteArray &out);
    void add(const Holiday &holiday, QByteArray &out);
    void end(QByteArray &out);
    [[nodiscard]] int written() const { return m_written; }
    // Holidays without a date, which iCalendar cannot hold (CSV writes them).
    [[nodiscard]] int undated() const { return m_undated; }

private:
    FileFormat m_format;
    ICalendarWriter m_icalendar;
    int m_written = 0;
    int m_undated = 0;
};

// The same whole, for small files and tests.
[[nodiscard]] WriteResult WriteHolidayFile(const std::vector<Holiday> &holidays, FileFormat format,
                                           const QDateTime &stamp = QDateTime::currentDateTimeUtc());

// "file:12: why" or "file: why", the one line a user reads about a file that cannot be read.
[[nodiscard]] QString ReadErrorText(const QString &fileName, const ReadError &error);

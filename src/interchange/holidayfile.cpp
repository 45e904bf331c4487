/*
 * Joins the two file formats behind one set of calls. An import goes from ReadImportInput(), which
 * loads the bytes, to ReadHolidayFile(), which picks the reader by format; an error comes back as
 * a line and a message for ReadErrorText() to show. An export goes through HolidayFileWriter,
 * called as begin(), add() for each holiday and end(), and WriteHolidayFile() does those steps in
 * one go.
 */
#include "interchange/holidayfile.h"

#include "interchange/csvfile.h"
#include "interchange/icalendarfile.h"
#include "interchange/utf8text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>

std::optional<FileFormat> FormatOfFileName(const QString &fileName)
{
    // Only the part after the last dot counts: "days.2025.csv" is CSV.
    const QString ending = QFileInfo(fileName).suffix().toLower();
    if (ending == QLatin1String("ics") || ending == QLatin1String("ical") || ending == QLatin1String("ifb"))
        return FileFormat::ICalendar;
    if (ending == QLatin1String("csv"))
        return FileFormat::Csv;
    return std::nullopt;
}

std::optional<FileFormat> FormatNamed(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("ics") || lower == QLatin1String("icalendar") || lower == QLatin1String("ical"))
        return FileFormat::ICalendar;
    if (lower == QLatin1String("csv"))
        return FileFormat::Csv;
    return std::nullopt;
}

ImportOptions DefaultImportOptions(const QDate &today)
{
    ImportOptions options;
    options.firstYear = today.year();
    // For a day in 2025 this gives 2025 to 2027.
    options.lastYear = today.year() + 2;
    return options;
}

std::optional<ReadError> ReadImportInput(QIODevice &device, QByteArray &bytes)
{
    constexpr qint64 Piece = 1024 * 1024;
    // Counts the line ends of earlier pieces, from zero, so the line in an error is right only if
    // `bytes` comes in empty.
    int lines = 0;
    for (;;) {
        const qsizetype start = bytes.size();
        bytes.resize(start + Piece);
        const qint64 got = device.read(bytes.data() + start, Piece);
        // Cuts off the part the read did not fill; a failed read answers -1 and adds nothing.
        bytes.resize(start + std::max<qint64>(got, 0));
        if (got <= 0)
            return std::nullopt;
        const QByteArrayView piece = QByteArrayView(bytes).sliced(start);
        if (const qsizetype nul = piece.indexOf('\0'); nul >= 0) {
            const Utf8Text::Fault fault{lines + int(piece.first(nul).count('\n')) + 1, true};
            bytes.clear();
            return ReadError{fault.line, Utf8Text::FaultText(fault)};
        }
        lines += int(piece.count('\n'));
        // Tested after each piece, so the buffer goes past the limit by at most one piece.
        if (bytes.size() > MaxImportBytes) {
            bytes.clear();
            return ReadError{0,
                             QCoreApplication::translate("Interchange",
                                                         "it is larger than %1 MB, the most an "
                                                         "import reads")
                                 .arg(MaxImportBytes / (1024 * 1024))};
        }
    }
}

ReadResult ReadHolidayFile(const QByteArray &bytes, FileFormat format, const ImportOptions &options)
{
    ReadResult result = format == FileFormat::ICalendar ? ReadICalendar(bytes, options) : ReadCsv(bytes, options);
    // Both lists are emptied whichever reader ran; the summary and the error stay.
    if (result.error) {
        result.holidays.clear();
        result.frequent.clear();
    }
    return result;
}

HolidayFileWriter::HolidayFileWriter(FileFormat format, const QDateTime &stamp)
    : m_format(format)
    , m_icalendar(stamp)
{}

void HolidayFileWriter::begin(QByteArray &out)
{
    if (m_format == FileFormat::ICalendar)
        m_icalendar.begin(out);
    else
        out += CsvHeader.toUtf8() + "\r\n";
}

void HolidayFileWriter::add(const Holiday &holiday, QByteArray &out)
{
    // Every CSV row counts as written, dated or not; the iCalendar writer answers false for a
    // holiday it leaves out.
    if (m_format == FileFormat::Csv)
        AppendCsvRow(holiday, out);
    else if (!m_icalendar.add(holiday, out)) {
        ++m_undated;
        return;
    }
    ++m_written;
}

void HolidayFileWriter::end(QByteArray &out)
{
    if (m_format == FileFormat::ICalendar)
        m_icalendar.end(out);
}

WriteResult WriteHolidayFile(const std::vector<Holiday> &holidays, FileFormat format, const QDateTime &stamp)
{
    WriteResult result;
    HolidayFileWriter writer(format, stamp);
    writer.begin(result.bytes);
    for (const Holiday &holiday : holidays)
        writer.add(holiday, result.bytes);
    writer.end(result.bytes);
    result.written = writer.written();
    result.undated = writer.undated();
    return result;
}

QString ReadErrorText(const QString &fileName, const ReadError &error)
{
    if (error.line > 0) {
        //: %1 the file, %2 the line, %3 what is wrong there.
        return QCoreApplication::translate("Interchange", "%1:%2: %3").arg(fileName).arg(error.line).arg(error.message);
    }
    return QCoreApplication::translate("Interchange", "%1: %2").arg(fileName, error.message);
}

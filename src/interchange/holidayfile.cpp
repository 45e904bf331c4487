#include "interchange/holidayfile.h"

#include "interchange/csvfile.h"
#include "interchange/icalendarfile.h"

#include <QCoreApplication>
#include <QFileInfo>

std::optional<FileFormat> FormatOfFileName(const QString &fileName)
{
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
    options.lastYear = today.year() + 2;
    return options;
}

ReadResult ReadHolidayFile(const QByteArray &bytes, FileFormat format, const ImportOptions &options)
{
    ReadResult result = format == FileFormat::ICalendar ? ReadICalendar(bytes, options) : ReadCsv(bytes, options);
    if (result.error)
        result.holidays.clear();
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

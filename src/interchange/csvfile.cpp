/*
 * Reads holidays from CSV through libcsv and writes them back. For a read, the bytes are checked
 * as UTF-8, the separator is picked from the first line with text, and libcsv is fed a line at a
 * time; its callbacks gather the fields of a record and then have it turned into a holiday. The
 * first record sets which column stands where, and later ones are read by that map. The first
 * error is kept, ends the loop and leaves the result without holidays. Writing appends one row at
 * a time and marks formula-like descriptions in the way the read undoes.
 */
#include "interchange/csvfile.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "interchange/descriptiontext.h"
#include "interchange/utf8text.h"
#include "platform/datetime/datetext.h"

#include <QCoreApplication>
#include <QStringList>

#include <csv.h>

namespace {

enum Column { Description, Date, DayOff, Recurring, Columns };

const char *const ColumnNames[Columns] = {"Description", "Date", "Day Off", "Recurring"};

// Blanks and letter case do not count: "day off", "DayOff" and " DAY OFF " all give DayOff. Any
// other name gives nothing, which header() takes as a column to skip.
std::optional<Column> columnNamed(const QString &text)
{
    QString name = text.trimmed();
    name.remove(QLatin1Char(' '));
    for (int column = 0; column < Columns; ++column) {
        if (name.compare(QString::fromLatin1(ColumnNames[column]).remove(QLatin1Char(' ')), Qt::CaseInsensitive) == 0)
            return Column(column);
    }
    return std::nullopt;
}

// The separator of the header line: a comma, or the semicolon or tab that
// spreadsheets write in locales whose decimal mark is a comma; the one that
// splits the line into the columns we need.
char separatorOf(QByteArrayView header)
{
    // The comma is tried first, so it wins where more than one would do. For "Date;Description"
    // the comma sees one field that names no column, while the semicolon finds both.
    for (const char separator : {',', ';', '\t'}) {
        bool quoted = false, description = false, date = false;
        QByteArray name;
        const auto endField = [&] {
            const auto column = columnNamed(QString::fromUtf8(name));
            description = description || column == Description;
            date = date || column == Date;
            name.clear();
        };
        for (const char c : header) {
            if (c == '"')
                quoted = !quoted;
            else if (c == separator && !quoted)
                endField();
            else
                name += c;
        }
        endField();
        if (description && date)
            return separator;
    }
    return ',';
}

QByteArrayView firstLine(QByteArrayView bytes)
{
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', pos);
        end = end < 0 ? bytes.size() : end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        if (!line.trimmed().isEmpty())
            return line;
        pos = end + 1;
    }
    return {};
}

// A description a spreadsheet would run as a formula is written after a quote
// mark, which makes it text there; the import takes the mark off again.
bool looksLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@'))
        return true;
    // Quote marks in front are looked through, so "'=1" counts too and is written as "''=1". The
    // import takes one mark off, and the text comes back as it was.
    return first == QLatin1Char('\'') && looksLikeFormula(text.mid(1));
}

std::optional<bool> flagOf(const QString &text)
{
    // Most flags are plain ASCII, which needs no lower-case copy.
    const QStringView trimmed = QStringView(text).trimmed();
    if (std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        const auto is = [trimmed](const char *word) {
            return trimmed.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
        };
        if (is("yes") || is("true") || is("-1") || is("1"))
            return true;
        if (is("no") || is("false") || is("0"))
            return false;
        return std::nullopt;
    }
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("yes") || value == QLatin1String("true") || value == QLatin1String("-1")
        || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("no") || value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

class CsvReader
{
public:
    explicit CsvReader(const ImportOptions &options)
        : m_options(options)
    {
        m_text.reserve(256);
    }

    ReadResult read(const QByteArray &bytes);

private:
    // libcsv calls this once for each finished field. The end offset is stored with the text:
    // "Xmas" and "2025-12-25" give 14 bytes in m_text and the ends 4 and 14, from which fieldAt(1)
    // takes 10 bytes at 4.
    static void onField(void *text, size_t length, void *self)
    {
        auto *reader = static_cast<CsvReader *>(self);
        reader->m_text.append(static_cast<const char *>(text), qsizetype(length));
        reader->m_ends.push_back(reader->m_text.size());
    }
    // The field buffers are emptied even after an error, when record() is no longer called.
    // record() must run before the reset, since fail() takes the line from m_recordLine.
    static void onRecord(int, void *self)
    {
        auto *reader = static_cast<CsvReader *>(self);
        if (!reader->m_error)
            reader->record();
        // Emptied, never null: an empty field reads as an empty text, not as none.
        reader->m_text.resize(0);
        reader->m_ends.clear();
        reader->m_recordLine = 0;
    }
    void record();
    bool header();
    std::optional<QDate> dateOf(const QString &text);
    void fail(const QString &message) { m_error = ReadError{m_recordLine, message}; }
    [[nodiscard]] int fieldCount() const { return int(m_ends.size()); }
    [[nodiscard]] QByteArrayView fieldAt(int i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QByteArrayView(m_text).sliced(start, m_ends[size_t(i)] - start);
    }

    const ImportOptions &m_options;
    // The record's fields one after another, and where each ends: no string for
    // each field of 100,000 records.
    QByteArray m_text;
    std::vector<qsizetype> m_ends;
    // The line the open record starts on; 0 while none is open.
    int m_recordLine = 0;
    bool m_haveHeader = false;
    // Fields in the header, unknown columns included; each later record that is not blank must
    // have as many.
    int m_width = 0;
    // Where the header names each column; -1 for one it does not name.
    int m_columnAt[Columns] = {-1, -1, -1, -1};
    std::vector<Holiday> m_holidays;
    std::optional<ReadError> m_error;
};

bool CsvReader::header()
{
    m_width = fieldCount();
    for (int i = 0; i < m_width; ++i) {
        const auto column = columnNamed(QString::fromUtf8(fieldAt(i)));
        if (!column)
            continue;
        if (m_columnAt[*column] >= 0) {
            fail(QCoreApplication::translate("Interchange", "the first line names the column %1 twice")
                     .arg(QLatin1String(ColumnNames[*column])));
            return false;
        }
        m_columnAt[*column] = i;
    }
    // Only these two are required. Without a Day Off or Recurring column, record() falls back on
    // its defaults.
    if (m_columnAt[Description] < 0 || m_columnAt[Date] < 0) {
        fail(QCoreApplication::translate("Interchange",
                                         "the first line names the columns, separated by commas, semicolons or "
                                         "tabs: %1")
                 .arg(CsvHeader));
        return false;
    }
    return true;
}

// An empty answer always comes with an error already set through fail(), so the caller only has to
// return.
std::optional<QDate> CsvReader::dateOf(const QString &text)
{
    std::optional<QDate> value = SqliteEngine::fromIsoText(text);
    // The ISO reading stands only for a text of ten characters, as 2025-12-25 has; for others
    // DateText::parse() decides.
    if (!value || text.size() != 10)
        value = DateText::parse(text);
    if (value && !DescriptionText::UsableDate(*value)) {
        fail(DescriptionText::OutOfRangeText(*value));
        return std::nullopt;
    }
    if (!value) {
        const QDate example(2025, 12, 25);
        //: %1 the text, %2 and %3 the same date in two forms.
        fail(QCoreApplication::translate("Interchange", "\"%1\" is not a date (write dates as %2 or %3)")
                 .arg(text, SqliteEngine::isoText(example), DateText::shortDate(example)));
    }
    return value;
}

void CsvReader::record()
{
    if (!m_haveHeader) {
        m_haveHeader = header();
        return;
    }
    // A row of empty fields, as spreadsheets leave below the data.
    bool empty = true;
    for (int i = 0; i < fieldCount() && empty; ++i)
        empty = fieldAt(i).trimmed().isEmpty();
    if (empty)
        return;
    if (fieldCount() != m_width) {
        fail(QCoreApplication::translate("Interchange", "the record has %1 fields where the header has %2")
                 .arg(fieldCount())
                 .arg(m_width));
        return;
    }
    // A column the header lacks reads as an empty text. The index is in range because the count of
    // fields was checked just above.
    const auto field = [this](Column column) {
        return m_columnAt[column] < 0 ? QString() : QString::fromUtf8(fieldAt(m_columnAt[column]));
    };
    QString why;
    QString text = field(Description);
    // Only a mark in front of a formula-like text goes: "'=A1" becomes "=A1", while "'tis" keeps
    // its mark.
    if (text.startsWith(QLatin1Char('\'')) && looksLikeFormula(QStringView(text).mid(1)))
        text.remove(0, 1);
    const auto description = DescriptionText::Clean(text, &why);
    if (!description) {
        fail(why);
        return;
    }
    Holiday holiday;
    holiday.Description = *description;
    // A blank date is accepted and leaves the holiday undated.
    if (const QString date = field(Date).trimmed(); !date.isEmpty()) {
        const std::optional<QDate> value = dateOf(date);
        if (!value)
            return;
        holiday.Date = *value;
        holiday.MonthDay = MonthDayOf(*value);
    }
    for (const Column column : {DayOff, Recurring}) {
        const QString text = field(column);
        bool value = column == DayOff ? m_options.dayOff : false;
        if (!text.trimmed().isEmpty()) {
            const auto flag = flagOf(text);
            if (!flag) {
                fail(QCoreApplication::translate("Interchange", "%1 is Yes or No, not \"%2\"")
                         .arg(QLatin1String(ColumnNames[column]), text));
                return;
            }
            value = *flag;
        }
        (column == DayOff ? holiday.DayOff : holiday.Recurring) = value;
    }
    m_holidays.push_back(std::move(holiday));
}

ReadResult CsvReader::read(const QByteArray &bytes)
{
    ReadResult result;
    if (const auto fault = Utf8Text::FirstFault(bytes)) {
        result.error = ReadError{fault->line, Utf8Text::FaultText(*fault)};
        return result;
    }
    csv_parser parser;
    // CSV_STRICT makes a stray quote in a field an error instead of part of the text;
    // CSV_STRICT_FINI makes csv_fini() fail when a quoted field is still open.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser, separatorOf(firstLine(QByteArrayView(bytes).sliced(Utf8Text::BomLength(bytes)))));
    // libcsv grows a field by this much at a time: its default, 128 bytes, makes a long field slow.
    csv_set_blk_size(&parser, 64 * 1024);
    // Fed a line at a time, so that a record knows the line it starts on.
    const qsizetype size = bytes.size();
    int line = 0;
    for (qsizetype pos = Utf8Text::BomLength(bytes); pos < size && !m_error;) {
        if (ReadingCancelled(m_options)) {
            m_error = ReadError{0, QCoreApplication::translate("Interchange", "it was cancelled")};
            break;
        }
        qsizetype end = bytes.indexOf('\n', pos);
        end = end < 0 ? size : end + 1;
        ++line;
        const QByteArrayView text(bytes.constData() + pos, end - pos);
        if (m_recordLine == 0 && !text.trimmed().isEmpty())
            m_recordLine = line;
        const size_t length = size_t(end - pos);
        // A short count is libcsv's sign of failure. An error set by a callback during the call is
        // kept.
        if (csv_parse(&parser, text.data(), length, onField, onRecord, this) != length && !m_error)
            m_error = ReadError{line,
                                QCoreApplication::translate("Interchange", "the line cannot be read as CSV (%1)")
                                    .arg(QString::fromUtf8(csv_strerror(csv_error(&parser))))};
        pos = end;
    }
    // csv_fini() hands over a last record that has no line end, so the callbacks can still set an
    // error here; that is why m_error is looked at again after the call.
    if (!m_error && csv_fini(&parser, onField, onRecord, this) != 0 && !m_error)
        m_error = ReadError{m_recordLine, QCoreApplication::translate("Interchange", "a quoted field is never closed")};
    csv_free(&parser);
    // No error and no header means no record was found: the input is empty or holds blank lines
    // only.
    if (!m_error && !m_haveHeader)
        m_error = ReadError{0,
                            QCoreApplication::translate("Interchange",
                                                        "it is empty: the first line names the columns: %1")
                                .arg(CsvHeader)};
    result.error = m_error;
    if (!m_error) {
        result.summary.events = int(m_holidays.size());
        result.holidays = std::move(m_holidays);
    }
    return result;
}

void appendField(QByteArray &out, const QString &text)
{
    const QByteArray bytes = looksLikeFormula(text) ? "'" + text.toUtf8() : text.toUtf8();
    const bool quote = bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')
        || (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.back() == ' '));
    if (!quote) {
        out += bytes;
        return;
    }
    // In the worst case each byte is a quote and is doubled, with one quote at either end: 2n + 2.
    // For a"b that is 8 bytes, of which csv_write() fills 6, and the resize cuts the rest.
    QByteArray quoted(bytes.size() * 2 + 2, Qt::Uninitialized);
    quoted.resize(qsizetype(csv_write(quoted.data(), size_t(quoted.size()), bytes.constData(), size_t(bytes.size()))));
    out += quoted;
}

} // namespace

ReadResult ReadCsv(const QByteArray &bytes, const ImportOptions &options)
{
    return CsvReader(options).read(bytes);
}

// The fields must stay in the order of CsvHeader. An undated holiday leaves its date empty, as in
// "Picnic,,No,No".
void AppendCsvRow(const Holiday &holiday, QByteArray &out)
{
    appendField(out, holiday.Description);
    out += ',';
    if (holiday.Date && !DateText::appendIsoDigits(*holiday.Date, out))
        out += SqliteEngine::isoText(*holiday.Date).toLatin1();
    out += holiday.DayOff ? ",Yes" : ",No";
    out += holiday.Recurring ? ",Yes\r\n" : ",No\r\n";
}

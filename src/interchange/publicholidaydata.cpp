/*
 * Turns a tab-separated text into countries, regions and, on request, the holidays of one place
 * for a span of years. FromBytes keeps the raw bytes and walks them once, line by line, through
 * Reader, which parses the places but stores holiday and name lines only as offsets into those
 * bytes. holidays() later splits just the lines that the chosen place's numbers point to, picks a
 * name by language and gathers the days in Collected. Record order matters: regions, national
 * numbers and holiday lines belong to the last country read before them.
 */
#include "interchange/publicholidaydata.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// The first field and the second of the record that also carries the years and the source; both
// are compared byte for byte.
const QByteArray Signature = "orvan-public-holidays";
const QByteArray Version = "2";

// Empty fields are kept, so a field's position stays fixed: two tabs in a row give an empty field
// between them.
QList<QByteArray> fieldsOf(QByteArrayView line)
{
    return line.toByteArray().split('\t');
}

// Pieces that are no number are dropped, so "3 x 7" gives 3 and 7 and an empty field gives an
// empty list. The range is not checked here; holidays() does that when it uses the numbers as
// indexes.
QList<int> numbersOf(const QByteArray &field)
{
    QList<int> numbers;
    for (const QByteArray &number : field.split(' ')) {
        bool ok = false;
        const int value = number.toInt(&ok);
        if (ok)
            numbers << value;
    }
    return numbers;
}

// An empty field gives an empty list, not a list with one empty word. holidays() relies on that to
// see that a region has no languages of its own.
QStringList wordsOf(const QByteArray &field)
{
    return QString::fromUtf8(field).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// "de-AT" asks for the data's "de-at", then "de"; the place's own languages follow.
QStringList languageChain(const QStringList &wanted, const QStringList &own)
{
    // Order is priority. With "de_AT" wanted and "fr" as the place's own, the chain is de-at, de,
    // fr, en.
    QStringList chain;
    for (QString language : wanted) {
        language = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
        // No locale set (C, POSIX) speaks English, as the program's own texts do then.
        if (language == QLatin1String("c") || language == QLatin1String("posix"))
            language = QStringLiteral("en");
        chain << language << language.section(QLatin1Char('-'), 0, 0);
    }
    chain << own << QStringLiteral("en");
    // Keeps the first occurrence of each language, so removing repeats never lowers a language's
    // priority.
    chain.removeDuplicates();
    return chain;
}

// The text of the first language of the chain that has one, else the first text.
QString pickText(const std::vector<std::pair<QString, QString>> &texts, const QStringList &chain)
{
    // The chain is the outer loop, so the reader's preference decides and not the order of the
    // texts. Codes are compared exactly, letter case included, and wanted languages arrive here in
    // lower case.
    for (const QString &language : chain) {
        for (const auto &[code, text] : texts) {
            if (code == language)
                return text;
        }
    }
    return texts.empty() ? QString() : texts.front().second;
}

std::vector<std::pair<QString, QString>> textsOf(const QList<QByteArray> &fields)
{
    std::vector<std::pair<QString, QString>> texts;
    // Starts at 1 because field 0 is the record's kind. Only the first '=' divides, so "de=a=b" is
    // the text "a=b" for "de"; a field with no code before its '=' is skipped.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf('=');
        if (equals > 0)
            texts.emplace_back(QString::fromUtf8(fields[i].left(equals)), QString::fromUtf8(fields[i].mid(equals + 1)));
    }
    return texts;
}

// Uses the same context as the QT_TRANSLATE_NOOP marks around the texts passed in, without which
// no translation would be found.
QString translated(const char *text)
{
    return QCoreApplication::translate("Interchange", text);
}

// The holidays of a choice, each name and date once: a day that is a day
// off by one kind of holiday stays one when another kind names it too.
struct Collected
{
    std::vector<Holiday> result;
    // The place in result of each name and date. An index stays right when the vector grows and
    // moves its elements, where a pointer would not.
    QHash<QString, size_t> seen;

    void add(const QString &name, const QDate &date, bool dayOff, bool recurring)
    {
        // Names come from fields split at tabs, so a tab cannot occur in one and the key cannot be
        // read in two ways.
        const QString key = name + QLatin1Char('\t') + date.toString(Qt::ISODate);
        if (const auto found = seen.constFind(key); found != seen.cend()) {
            // The entry that came first keeps its place and its recurrence; only the day-off flag
            // can change, and only from false to true.
            result[*found].DayOff = result[*found].DayOff || dayOff;
            return;
        }
        // The size before push_back is the index the new holiday is about to get, so this has to
        // come first.
        seen.insert(key, result.size());
        Holiday holiday;
        holiday.Description = name;
        holiday.Date = date;
        holiday.DayOff = dayOff;
        holiday.Recurring = recurring;
        holiday.MonthDay = MonthDayOf(date);
        result.push_back(std::move(holiday));
    }

    // DAYS: YYYY-MM-DD dates, or MM-DD/YEAR for that day every year since YEAR.
    void addDays(const QString &name, const QByteArray &days, bool dayOff, int first, int last)
    {
        // One field can mix both forms; the slash tells them apart.
        for (const QByteArray &text : days.split(' ')) {
            if (text.contains('/')) {
                addYearly(name, text, dayOff, first, last);
                continue;
            }
            // Compares the year before the full date is parsed. A piece without a leading year
            // gives 0, which is below first, as holidays() refuses years before the file's own and
            // FromBytes requires those to be positive.
            const int year = text.left(4).toInt();
            if (year < first || year > last)
                continue;
            if (const auto date = SqliteEngine::fromIsoText(QString::fromLatin1(text)))
                add(name, *date, dayOff, false);
        }
    }

    void addYearly(const QString &name, const QByteArray &text, bool dayOff, int first, int last)
    {
        // Fixed positions: "10-03/1990" gives month 10, day 3 and since 1990.
        const int month = text.left(2).toInt(), day = text.mid(3, 2).toInt();
        const int since = text.mid(6).toInt();
        // A holiday that starts inside the years is dated up to then: a
        // recurring one would be marked before it existed.
        if (first >= since) {
            // One recurring entry stands for the whole span: "10-03/1990" asked for 2024 to 2026
            // gives only 2024-10-03, recurring.
            add(name, QDate(first, month, day), dayOff, true);
        } else {
            // With since 2025 and the years 2024 to 2026 this adds 2025 and 2026 as single dates.
            // When since lies after last, nothing is added.
            for (int year = std::max(since, first); year <= last; ++year)
                add(name, QDate(year, month, day), dayOff, false);
        }
    }
};

} // namespace

// Reads the file's records in order into the data.
struct PublicHolidayData::Reader
{
    // Refers to the object FromBytes is filling, so a Reader must not outlive it.
    PublicHolidayData &data;
    QString why;

    // Takes one line without its line feed; begin is the line's offset in the whole text. False
    // stops the reading, with the reason in why.
    bool read(QByteArrayView line, qsizetype begin)
    {
        const qsizetype tab = line.indexOf('\t');
        // A line without a tab is all kind.
        const QByteArrayView kind = line.first(tab < 0 ? line.size() : tab);
        if (kind == "holiday" || kind == "name") {
            std::vector<Line> &lines = kind == "name" ? data.m_names : data.m_holidayLines.back();
            if (kind == "holiday" && data.m_countries.empty())
                return fail(QT_TRANSLATE_NOOP("Interchange", "a holiday comes before any country"));
            // Offsets, not views, so that they stay meaningful with whichever m_bytes the object
            // holds after a copy or move. The position in the vector is the number by which other
            // records refer to this line.
            lines.push_back({begin, begin + line.size()});
            return true;
        }
        const QList<QByteArray> fields = fieldsOf(line);
        if (kind == "country" || kind == "region" || kind == "national")
            return place(fields);
        if (kind == "substitute") {
            data.m_substitute = textsOf(fields);
        } else if (kind == Signature) {
            // Fields are the signature, version, first year, last year and source. A year that is
            // no number becomes 0, which FromBytes then refuses.
            if (fields.size() < 5 || fields[1] != Version)
                return fail(QT_TRANSLATE_NOOP("Interchange", "it is of another version"));
            data.m_firstYear = fields[2].toInt();
            data.m_lastYear = fields[3].toInt();
            data.m_source = QString::fromUtf8(fields[4]);
        }
        // A line of another kind, an empty one included, is passed over without an error.
        return true;
    }

    bool place(const QList<QByteArray> &fields)
    {
        if (fields[0] == "country") {
            if (fields.size() < 5)
                return fail(QT_TRANSLATE_NOOP("Interchange", "a line names no code"));
            data.m_countries.push_back({QString::fromUtf8(fields[1]),
                                        QString::fromUtf8(fields[2]),
                                        wordsOf(fields[3]),
                                        wordsOf(fields[4]),
                                        {},
                                        {}});
            // Keeps m_holidayLines in step with m_countries: the same index means the same
            // country. holidays() depends on it.
            data.m_holidayLines.emplace_back();
            return true;
        }
        if (data.m_countries.empty())
            return fail(QT_TRANSLATE_NOOP("Interchange", "a region comes before any country"));
        PublicCountry &country = data.m_countries.back();
        if (fields[0] == "national") {
            // value() gives an empty field when the line has none, so such a country simply has no
            // national holidays.
            country.holidays = numbersOf(fields.value(1));
        } else if (fields.size() < 5) {
            return fail(QT_TRANSLATE_NOOP("Interchange", "a line names no code"));
        } else {
            country.regions.push_back(
                {QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]), wordsOf(fields[3]), numbersOf(fields[4])});
        }
        return true;
    }

    // Answers false so that a caller can record the reason and stop in one return statement.
    bool fail(const char *text)
    {
        why = translated(text);
        return false;
    }
};

// Only the first dash divides: "DE-BY-A" becomes "DE" and "BY-A". "DE" and "DE-" both leave the
// region empty, which holidays() reads as the whole country.
PublicChoice ParsePublicChoice(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype dash = trimmed.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {trimmed, QString()};
    return {trimmed.left(dash), trimmed.mid(dash + 1)};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// holidays() checks the asked types against this list and prints it when one is unknown.
const QStringList &PublicHolidayTypes()
{
    static const QStringList types{QStringLiteral("public"), QStringLiteral("bank"), QStringLiteral("optional"),
                                   QStringLiteral("school"), QStringLiteral("observance")};
    return types;
}

// Only puts the path together; whether the file is there shows when Load opens it.
QString PublicHolidayData::FileBesideHelp(const QString &helpFile)
{
    return QFileInfo(helpFile).absolutePath() + QLatin1Char('/') + FileName;
}

std::optional<PublicHolidayData> PublicHolidayData::Load(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QCoreApplication::translate("Interchange", "the public holidays file %1 cannot be read (%2)")
                       .arg(path, file.errorString());
        return std::nullopt;
    }
    auto data = FromBytes(file.readAll(), why);
    // FromBytes has left its reason in *why; it is read here as an argument before the longer
    // message replaces it. Both texts go into one arg call, so a "%2" inside the path is not taken
    // for a place marker.
    if (!data && why)
        *why = QCoreApplication::translate("Interchange", "the public holidays file %1 is not one of ours: %2")
                   .arg(path, *why);
    return data;
}

std::optional<PublicHolidayData> PublicHolidayData::FromBytes(QByteArray bytes, QString *why)
{
    PublicHolidayData data;
    data.m_bytes = std::move(bytes);
    Reader reader{data, {}};
    const QByteArray &all = data.m_bytes;
    for (qsizetype pos = 0; pos < all.size();) {
        // The last line may lack its line feed and then ends with the bytes. For "a\nb" the lines
        // are 0 to 1 and 2 to 3.
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        if (!reader.read(QByteArrayView(all.constData() + pos, end - pos), pos)) {
            if (why)
                *why = reader.why;
            return std::nullopt;
        }
        pos = end + 1;
    }
    // Both years start at 0 and only the signature record sets them, so this also refuses an empty
    // text and one without that record.
    if (data.m_firstYear <= 0 || data.m_lastYear < data.m_firstYear) {
        if (why)
            *why = translated(QT_TRANSLATE_NOOP("Interchange", "its first lines do not say what it is"));
        return std::nullopt;
    }
    return data;
}

// The result points into m_countries and is valid only as long as that vector is. The first match
// in file order wins.
const PublicCountry *PublicHolidayData::country(const QString &codeOrAlias) const
{
    // Aliases are split at spaces when read and so never contain one; a name typed with spaces can
    // match only once they are gone.
    const QString wanted = withoutSpaces(codeOrAlias);
    for (const PublicCountry &country : m_countries) {
        if (country.code.compare(wanted, Qt::CaseInsensitive) == 0
            || country.aliases.contains(wanted, Qt::CaseInsensitive))
            return &country;
    }
    return nullptr;
}

const PublicCountry *PublicHolidayData::countryOf(const QLocale &locale) const
{
    return country(QLocale::territoryToCode(locale.territory()));
}

const PublicRegion *PublicHolidayData::regionOf(const PublicCountry &country, const QString &region)
{
    // Codes are tried for all regions before any name, so a region named like another one's code
    // cannot hide it.
    for (const PublicRegion &candidate : country.regions) {
        if (candidate.code.compare(region, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    for (const PublicRegion &candidate : country.regions) {
        if (candidate.name.compare(region, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

QString PublicHolidayData::nameOf(const QString &country, const QString &region) const
{
    const PublicCountry *found = this->country(country);
    // What is not known is shown as it was typed, so messages can name a wrong choice too.
    const QString name = found ? found->name : country;
    if (region.isEmpty())
        return name;
    const PublicRegion *place = found ? regionOf(*found, region) : nullptr;
    return QStringLiteral("%1, %2").arg(name, place ? place->name : region);
}

QByteArrayView PublicHolidayData::lineAt(const Line &line) const
{
    // A view into m_bytes without a copy or an ending NUL; it must not be kept longer than the
    // bytes.
    return {m_bytes.constData() + line.begin, line.end - line.begin};
}

QString PublicHolidayData::nameText(int name, const QStringList &languages) const
{
    // A number that points to no name record gives an empty text rather than a failure.
    if (name < 0 || size_t(name) >= m_names.size())
        return QString();
    return pickText(textsOf(fieldsOf(lineAt(m_names[size_t(name)]))), languages);
}

std::optional<std::vector<Holiday>> PublicHolidayData::holidays(const QString &countryCode, const QString &region,
                                                                int first, int last, const PublicOptions &options,
                                                                QString *why) const
{
    // Every refusal goes through here before any holiday is collected, so the caller gets the full
    // list or nothing. why may be null.
    const auto refuse = [why](const QString &message) {
        if (why)
            *why = message;
        return std::nullopt;
    };
    const PublicCountry *country = this->country(countryCode);
    if (!country)
        return refuse(
            QCoreApplication::translate("Interchange", "there are no public holidays for \"%1\"").arg(countryCode));
    // Null means two things here, no region asked for or an unknown one; the next test separates
    // them by the text of the region.
    const PublicRegion *place = region.isEmpty() ? nullptr : regionOf(*country, region);
    if (!region.isEmpty() && !place) {
        QStringList codes;
        for (const PublicRegion &known : country->regions)
            codes << known.code;
        return refuse(codes.isEmpty()
                          ? QCoreApplication::translate("Interchange", "%1 has no regions").arg(country->name)
                          : QCoreApplication::translate("Interchange", "%1 has no region \"%2\" (its regions: %3)")
                                .arg(country->name, region, codes.join(QStringLiteral(", "))));
    }
    for (const QString &type : options.types) {
        if (!PublicHolidayTypes().contains(type))
            return refuse(QCoreApplication::translate("Interchange", "\"%1\" is not a kind of holiday (%2)")
                              .arg(type, PublicHolidayTypes().join(QStringLiteral(", "))));
    }
    // Both ends have to lie inside the file's years: dated days outside them are not in the data,
    // and a partly covered span would look complete.
    if (first > last || first < m_firstYear || last > m_lastYear)
        return refuse(QCoreApplication::translate("Interchange", "the public holidays are known for the years %1 to %2")
                          .arg(m_firstYear)
                          .arg(m_lastYear));

    // A region's own languages replace the country's, they are not added to them.
    const QStringList chain = languageChain(options.languages,
                                            place && !place->languages.isEmpty() ? place->languages
                                                                                 : country->languages);
    const QString substitute = pickText(m_substitute, chain);
    // country points into m_countries, so its distance from the start is its index, and the same
    // index finds its lines.
    const std::vector<Line> &lines = m_holidayLines[size_t(country - m_countries.data())];
    Collected collected;
    // A region's list is used alone, so it has to name the country-wide holidays that apply there
    // as well. Numbers without a line are skipped.
    for (const int number : place ? place->holidays : country->holidays) {
        if (number < 0 || size_t(number) >= lines.size())
            continue;
        // holiday TYPE NAME SUBSTITUTE DAYS
        const QList<QByteArray> fields = fieldsOf(lineAt(lines[size_t(number)]));
        if (fields.size() != 5 || !options.types.contains(QString::fromLatin1(fields[1])))
            continue;
        // The name's number counts through the whole file, while the holiday's number counts
        // within its country.
        QString name = nameText(fields[2].toInt(), chain);
        if (fields[3] == "1")
            name += QStringLiteral(" (%1)").arg(substitute);
        // Only the type "public" makes a day off, whichever other types were asked for.
        collected.addDays(name, fields[4], fields[1] == "public", first, last);
    }
    // A member of a local is not moved on return by itself; without std::move the list would be
    // copied.
    return std::move(collected.result);
}

#include "interchange/publicholidaydata.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

const QByteArray Signature = "orvan-public-holidays";

QList<QByteArray> fieldsOf(QByteArrayView line)
{
    return line.toByteArray().split('\t');
}

} // namespace

PublicChoice ParsePublicChoice(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype dash = trimmed.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {trimmed, QString()};
    return {trimmed.left(dash), trimmed.mid(dash + 1)};
}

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
    if (!data && why)
        *why = QCoreApplication::translate("Interchange", "the public holidays file %1 is not one of ours: %2")
                   .arg(path, *why);
    return data;
}

std::optional<PublicHolidayData> PublicHolidayData::FromBytes(QByteArray bytes, QString *why)
{
    PublicHolidayData data;
    data.m_bytes = std::move(bytes);
    const QByteArray &all = data.m_bytes;
    bool signed_ = false;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        const QByteArrayView line(all.constData() + pos, end - pos);
        if (line.startsWith("country\t") || line.startsWith("region\t")) {
            const QList<QByteArray> fields = fieldsOf(line);
            if (fields.size() < 3) {
                if (why)
                    *why = QCoreApplication::translate("Interchange", "a line names no code");
                return std::nullopt;
            }
            if (!data.m_sections.empty())
                data.m_sections.back().back().end = pos;
            if (fields[0] == "country") {
                PublicCountry country;
                country.code = QString::fromUtf8(fields[1]);
                country.name = QString::fromUtf8(fields[2]);
                if (fields.size() > 3)
                    country.aliases = QString::fromUtf8(fields[3]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                data.m_countries.push_back(std::move(country));
                data.m_sections.emplace_back();
            } else if (data.m_countries.empty()) {
                if (why)
                    *why = QCoreApplication::translate("Interchange", "a region comes before any country");
                return std::nullopt;
            } else {
                data.m_countries.back().regions.push_back({QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
            }
            data.m_sections.back().push_back({end + 1, all.size()});
        } else if (line.startsWith(Signature)) {
            const QList<QByteArray> fields = fieldsOf(line);
            if (fields.size() < 4 || fields[1] != "1") {
                if (why)
                    *why = QCoreApplication::translate("Interchange", "it is of another version");
                return std::nullopt;
            }
            data.m_firstYear = fields[2].toInt();
            data.m_lastYear = fields[3].toInt();
            signed_ = data.m_firstYear > 0 && data.m_lastYear >= data.m_firstYear;
        }
        pos = end + 1;
    }
    if (!signed_) {
        if (why)
            *why = QCoreApplication::translate("Interchange", "its first lines do not say what it is");
        return std::nullopt;
    }
    return data;
}

const PublicCountry *PublicHolidayData::country(const QString &codeOrAlias) const
{
    for (const PublicCountry &country : m_countries) {
        if (country.code.compare(codeOrAlias, Qt::CaseInsensitive) == 0
            || country.aliases.contains(codeOrAlias, Qt::CaseInsensitive))
            return &country;
    }
    return nullptr;
}

const PublicCountry *PublicHolidayData::countryOf(const QLocale &locale) const
{
    if (const PublicCountry *found = country(QLocale::territoryToCode(locale.territory())))
        return found;
    // The package names some countries by three letters only (IND, HND).
    const QString name = QLocale::territoryToString(locale.territory());
    for (const PublicCountry &country : m_countries) {
        if (country.name.compare(name, Qt::CaseInsensitive) == 0)
            return &country;
    }
    return nullptr;
}

const PublicRegion *PublicHolidayData::regionOf(const PublicCountry &country, const QString &region) const
{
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
    const QString name = found ? found->name : country;
    if (region.isEmpty())
        return name;
    const PublicRegion *place = found ? regionOf(*found, region) : nullptr;
    return QStringLiteral("%1 (%2)").arg(name, place ? place->code : region);
}

std::optional<std::vector<Holiday>> PublicHolidayData::holidays(const QString &countryCode, const QString &region,
                                                                int first, int last, QString *why) const
{
    const auto refuse = [why](const QString &message) {
        if (why)
            *why = message;
        return std::nullopt;
    };
    const PublicCountry *country = this->country(countryCode);
    if (!country)
        return refuse(
            QCoreApplication::translate("Interchange", "there are no public holidays for \"%1\"").arg(countryCode));
    size_t section = 0;
    if (!region.isEmpty()) {
        const PublicRegion *place = regionOf(*country, region);
        if (!place) {
            QStringList codes;
            for (const PublicRegion &known : country->regions)
                codes << known.code;
            return refuse(codes.isEmpty()
                              ? QCoreApplication::translate("Interchange", "%1 has no regions").arg(country->name)
                              : QCoreApplication::translate("Interchange", "%1 has no region \"%2\" (its regions: %3)")
                                    .arg(country->name, region, codes.join(QStringLiteral(", "))));
        }
        section = size_t(place - country->regions.data()) + 1;
    }
    if (first > last || first < m_firstYear || last > m_lastYear)
        return refuse(QCoreApplication::translate("Interchange", "the public holidays are known for the years %1 to %2")
                          .arg(m_firstYear)
                          .arg(m_lastYear));

    const Section lines = m_sections[size_t(country - m_countries.data())][section];
    std::vector<Holiday> result;
    const auto add = [&result](const QString &name, const QDate &date, bool recurring) {
        Holiday holiday;
        holiday.Description = name;
        holiday.Date = date;
        holiday.DayOff = true;
        holiday.Recurring = recurring;
        holiday.MonthDay = MonthDayOf(date);
        result.push_back(std::move(holiday));
    };
    for (qsizetype pos = lines.begin; pos < lines.end;) {
        qsizetype end = m_bytes.indexOf('\n', pos);
        if (end < 0 || end > lines.end)
            end = lines.end;
        const QList<QByteArray> fields = fieldsOf(QByteArrayView(m_bytes.constData() + pos, end - pos));
        pos = end + 1;
        if (fields.size() == 4 && fields[0] == "fixed") {
            const QList<QByteArray> monthDay = fields[1].split('-');
            const int month = monthDay.value(0).toInt(), day = monthDay.value(1).toInt();
            const int since = fields[3].toInt();
            // A holiday that starts inside the years is dated up to then: a
            // recurring one would be marked before it existed.
            if (first >= since) {
                add(QString::fromUtf8(fields[2]), QDate(first, month, day), true);
            } else {
                for (int year = std::max(since, first); year <= last; ++year)
                    add(QString::fromUtf8(fields[2]), QDate(year, month, day), false);
            }
        } else if (fields.size() == 3 && fields[0] == "dated") {
            const QString name = QString::fromUtf8(fields[1]);
            for (const QByteArray &text : fields[2].split(' ')) {
                const int year = text.left(4).toInt();
                if (year < first || year > last)
                    continue;
                if (const auto date = SqliteEngine::fromIsoText(QString::fromLatin1(text)))
                    add(name, *date, false);
            }
        }
    }
    return result;
}

#pragma once

#include "holidaydata/holiday.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QLocale;

// The public holidays of the countries and regions of date-holidays, as
// scripts/update-public-holidays wrote them into public-holidays.tsv
// (scripts/public-holidays.mjs describes the file). Read-only and windowless;
// the file is read whole once, a country's holidays when they are asked for.

struct PublicRegion
{
    // "BY", or "BY-A" for a region inside a state.
    QString code;
    QString name;
    // Where they differ from the country's ("CH-TI": it).
    QStringList languages;
    QList<int> holidays;
};

struct PublicCountry
{
    QString code;
    QString name;
    // Other names of the country ("DEU", "Germany", "UK").
    QStringList aliases;
    // The country's own first.
    QStringList languages;
    QList<int> holidays;
    std::vector<PublicRegion> regions;
};

// A choice as written on a command line: "DE", "DE-BY", "DE-BY-A".
struct PublicChoice
{
    QString country;
    QString region;
};
[[nodiscard]] PublicChoice ParsePublicChoice(const QString &text);

// The kinds of holiday the data knows, days off first: public, bank,
// optional, school, observance.
[[nodiscard]] const QStringList &PublicHolidayTypes();

struct PublicOptions
{
    // Public holidays are days off; the other kinds asked for here are added
    // as not days off.
    QStringList types{QStringLiteral("public")};
    // The languages of the names, best first ("de-AT", "fr"); where the data
    // has none of them, the country's own.
    QStringList languages;
};

class PublicHolidayData
{
public:
    inline static const QString FileName = QStringLiteral("public-holidays.tsv");

    // The file beside the help file (the program's folder, or share/orvan when installed).
    [[nodiscard]] static QString FileBesideHelp(const QString &helpFile);

    // Nothing, and why, when the file is missing or not one of ours.
    [[nodiscard]] static std::optional<PublicHolidayData> Load(const QString &path, QString *why);
    [[nodiscard]] static std::optional<PublicHolidayData> FromBytes(QByteArray bytes, QString *why);

    // The data set and its version: "date-holidays 3.39.2".
    [[nodiscard]] QString source() const { return m_source; }
    [[nodiscard]] int firstYear() const { return m_firstYear; }
    [[nodiscard]] int lastYear() const { return m_lastYear; }
    [[nodiscard]] const std::vector<PublicCountry> &countries() const { return m_countries; }

    // By code or alias, letter case and spaces ignored; null when the file lacks it.
    [[nodiscard]] const PublicCountry *country(const QString &codeOrAlias) const;
    // The country of a locale's territory, when the file has it.
    [[nodiscard]] const PublicCountry *countryOf(const QLocale &locale) const;

    // The holidays of a country (region empty: those of the whole country) in
    // the years first to last: one recurring holiday, dated in the first
    // year, for each that falls on the same day every year since before then,
    // and the others dated, one for each of their days; a substitute day is a
    // dated holiday of its own. Nothing, and why, for an unknown country,
    // region or type, or years outside the file's.
    [[nodiscard]] std::optional<std::vector<Holiday>> holidays(const QString &country, const QString &region, int first,
                                                               int last, const PublicOptions &options,
                                                               QString *why) const;

    // "Austria" or "Austria, Burgenland"; the name of a choice in messages.
    [[nodiscard]] QString nameOf(const QString &country, const QString &region) const;

private:
    struct Line
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    struct Reader;
    [[nodiscard]] static const PublicRegion *regionOf(const PublicCountry &country, const QString &region);
    [[nodiscard]] QString nameText(int name, const QStringList &languages) const;
    [[nodiscard]] QByteArrayView lineAt(const Line &line) const;

    QByteArray m_bytes;
    QString m_source;
    int m_firstYear = 0;
    int m_lastYear = 0;
    std::vector<PublicCountry> m_countries;
    std::vector<Line> m_names;
    // What a substitute day adds to a name, by language.
    std::vector<std::pair<QString, QString>> m_substitute;
    // For each country, its holiday lines in order.
    std::vector<std::vector<Line>> m_holidayLines;
};

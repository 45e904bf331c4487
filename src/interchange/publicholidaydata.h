#pragma once

#include "holidaydata/holiday.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QLocale;

// The public holidays of the countries and regions python3-holidays knows, as
// the build wrote them into public-holidays.tsv (src/interchange/publicholidays.py
// describes the file). Read-only and windowless; the file is read whole once.

struct PublicRegion
{
    QString code;
    QString name;
};

struct PublicCountry
{
    QString code;
    QString name;
    // Other names the package gives the country ("UK", "UnitedKingdom").
    QStringList aliases;
    std::vector<PublicRegion> regions;
};

// A choice as written on a command line: "DE", "DE-BY", "FR-Alsace-Moselle".
struct PublicChoice
{
    QString country;
    QString region;
};
[[nodiscard]] PublicChoice ParsePublicChoice(const QString &text);

class PublicHolidayData
{
public:
    inline static const QString FileName = QStringLiteral("public-holidays.tsv");

    // The file beside the help file (the program's folder, or share/orvan when installed).
    [[nodiscard]] static QString FileBesideHelp(const QString &helpFile);

    // Nothing, and why, when the file is missing or not one of ours.
    [[nodiscard]] static std::optional<PublicHolidayData> Load(const QString &path, QString *why);
    [[nodiscard]] static std::optional<PublicHolidayData> FromBytes(QByteArray bytes, QString *why);

    [[nodiscard]] int firstYear() const { return m_firstYear; }
    [[nodiscard]] int lastYear() const { return m_lastYear; }
    [[nodiscard]] const std::vector<PublicCountry> &countries() const { return m_countries; }

    // By code or alias, letter case ignored; null when the file lacks it.
    [[nodiscard]] const PublicCountry *country(const QString &codeOrAlias) const;
    // The country of a locale's territory, when the file has it.
    [[nodiscard]] const PublicCountry *countryOf(const QLocale &locale) const;

    // The holidays of a country (and region; empty: the country's own list) in
    // the years first to last, all days off: one recurring holiday, dated in
    // the first year, for each that falls on the same day every year since
    // before then, and the others dated, one for each of their days. Nothing, and why, for an unknown
    // country or region or years outside the file's.
    [[nodiscard]] std::optional<std::vector<Holiday>> holidays(const QString &country, const QString &region, int first,
                                                               int last, QString *why) const;

    // "Germany" or "Germany (BY)"; the name of a choice in messages.
    [[nodiscard]] QString nameOf(const QString &country, const QString &region) const;

private:
    struct Section
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    [[nodiscard]] const PublicRegion *regionOf(const PublicCountry &country, const QString &region) const;

    QByteArray m_bytes;
    int m_firstYear = 0;
    int m_lastYear = 0;
    std::vector<PublicCountry> m_countries;
    // For each country: its own lines, then those of each region in order.
    std::vector<std::vector<Section>> m_sections;
};

// The public holidays file from date-holidays (data/public-holidays.tsv), as the programs read it.

#include "common/qtprinters.h"
#include "interchange/holidayrows.h"
#include "interchange/publicholidaydata.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Options for the kinds asked for, with names in English, so that the expected rows do not depend
// on the language of the machine that runs the tests.
PublicOptions inEnglish(QStringList types = {QStringLiteral("public")})
{
    return {std::move(types), {QStringLiteral("en")}};
}

// The data is loaded once and shared by all the tests of this class. They only read it, so their
// order does not matter.
class PublicHolidays : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QString why;
        // The file is looked for in the directory that ORV_BIN_DIR names, so this variable has to
        // be set when the tests run.
        data = PublicHolidayData::Load(qEnvironmentVariable("ORV_BIN_DIR") + QLatin1Char('/')
                                           + PublicHolidayData::FileName,
                                       &why);
        ASSERT_TRUE(data) << why.toStdString();
    }
    static void TearDownTestSuite() { data.reset(); }

    // The holidays of the years first to last, both included, as one text each: the date, the
    // name, "off" or "-" for a day off, and "R" or "-" for recurring. An empty region asks for the
    // country as a whole.
    static QStringList rows(const char *country, const char *region, int first, int last,
                            const PublicOptions &options = inEnglish())
    {
        QString why;
        const auto holidays = data->holidays(QString::fromLatin1(country), QString::fromLatin1(region), first, last,
                                             options, &why);
        // A failed lookup is recorded as a test failure with its reason, and an empty list is
        // returned, so that the calling test can carry on.
        EXPECT_TRUE(holidays) << country << ": " << why.toStdString();
        return holidays ? RowsOf(*holidays) : QStringList();
    }

    // Empty until SetUpTestSuite has filled it. It is an optional so that it can exist before the
    // file is read and be released when the suite ends.
    static inline std::optional<PublicHolidayData> data;
};

// Facts of the years after the old data set, each a row the data must give.
TEST_F(PublicHolidays, CurrentHolidaysAreThere)
{
    struct Case
    {
        const char *country;
        int year;
        const char *row;
    };
    // clang-format off
    const Case cases[] = {
        {"US", 2027, "2027-06-18 Juneteenth (substitute day) | off | -"},
        {"US", 2027, "2027-06-19 Juneteenth | off | R"},
        {"BR", 2024, "2024-11-20 Black Awareness Day | off | R"},
        {"NZ", 2025, "2025-06-20 Matariki | off | -"},
        {"IT", 2026, "2026-10-04 National Day of Saint Francis of Assisi | off | R"},
        {"PL", 2025, "2025-12-24 Christmas Eve | off | R"},
        {"JP", 2025, "2025-02-24 Emperor’s Birthday (substitute day) | off | -"},
        {"MX", 2030, "2030-10-01 Change of Federal Government | off | -"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_TRUE(rows(c.country, "", c.year, c.year).contains(QString::fromUtf8(c.row))) << c.row;
    // The change of government is expected on 1 October 2030 above, so it must not be given on 1
    // December of that year as well.
    EXPECT_FALSE(rows("MX", "", 2030, 2030).join(QLatin1Char('\n')).contains(QStringLiteral("2030-12-01")));
}

TEST_F(PublicHolidays, SameDayEveryYearIsRecurringTheRestDatedForEachYear)
{
    // The country's code is given in lower case on purpose; the other tests write it in capitals.
    const QStringList us = rows("us", "", 2025, 2027);
    EXPECT_TRUE(us.contains(QStringLiteral("2025-12-25 Christmas Day | off | R")));
    // A recurring holiday is one row for the whole span, dated in the first year asked for, here
    // 2025. The bar in the filter directly after the name keeps out names that go on, such as one
    // with "(substitute day)".
    EXPECT_EQ(us.filter(QStringLiteral("Christmas Day |")).size(), 1);
    // The day moves from year to year, so three years give three dated rows and none is marked R.
    EXPECT_EQ(us.filter(QStringLiteral("Thanksgiving Day |")),
              (QStringList{"2025-11-27 Thanksgiving Day | off | -", "2026-11-26 Thanksgiving Day | off | -",
                           "2027-11-25 Thanksgiving Day | off | -"}));
    // Juneteenth began in 2021: from before then it is dated, from then on it recurs.
    EXPECT_EQ(rows("US", "", 2019, 2022).filter(QStringLiteral("Juneteenth |")),
              (QStringList{"2021-06-19 Juneteenth | off | -", "2022-06-19 Juneteenth | off | -"}));
}

// The list must not be filled with ordinary Sundays; only feasts that always fall on one may
// appear there.
TEST_F(PublicHolidays, SwedenHasNoSundaysButItsSundayFeasts)
{
    const QStringList sweden = rows("SE", "", 2026, 2026);
    QStringList onSundays;
    for (const QString &row : sweden) {
        // The first ten characters of a row are its ISO date.
        if (QDate::fromString(row.left(10), Qt::ISODate).dayOfWeek() == Qt::Sunday)
            onSundays << row;
    }
    EXPECT_EQ(onSundays, (QStringList{"2026-04-05 Easter Sunday | off | -", "2026-05-24 Pentecost | off | -"}));
    // The total guards against other days slipping in or dropping out on weekdays, which the check
    // of the Sundays would not see.
    EXPECT_EQ(sweden.size(), 13);
}

TEST_F(PublicHolidays, TheWholeCountryHasOnlyTheHolidaysOfEveryRegion)
{
    // Cases with an empty region ask for the whole country. A holiday kept in only some regions
    // has to be absent there and present once such a region is named, as Family Day is for CA and
    // for CA-ON.
    struct Case
    {
        const char *country;
        const char *region;
        const char *holiday;
        bool there;
    };
    // clang-format off
    const Case cases[] = {
        {"CA", "",   "Family Day",        false},
        {"CA", "",   "Civic Holiday",     false},
        {"CA", "ON", "Family Day",        true},
        {"GB", "",   "Summer bank holiday", false},
        {"GB", "SCT", "St Andrew",        true},
        {"DE", "",   "Epiphany",          false},
        {"DE", "BY", "Epiphany",          true},
        {"IL", "",   "Hanukkah",          false},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The rows are joined into one text so that part of a name is enough to find it: "St
        // Andrew" matches whatever follows it.
        const QString all = rows(c.country, c.region, 2026, 2026).join(QLatin1Char('\n'));
        EXPECT_EQ(all.contains(QString::fromLatin1(c.holiday)), c.there)
            << c.country << "-" << c.region << " " << c.holiday;
    }
    // Canada's national days over five years: three recurring, Good Friday and Labour Day dated.
    EXPECT_EQ(rows("CA", "", 2022, 2026).size(), 13);
}

TEST_F(PublicHolidays, OtherKindsOnlyWhenAskedAndNotDaysOff)
{
    const QStringList plain = rows("SE", "", 2026, 2026);
    // The same country and year, with bank holidays asked for as well, so any difference from the
    // first list comes from the kind alone.
    const QStringList more = rows("SE", "", 2026, 2026, inEnglish({QStringLiteral("public"), QStringLiteral("bank")}));
    EXPECT_FALSE(plain.join(QLatin1Char('\n')).contains(QStringLiteral("Midsummer Eve")));
    // Two dashes: neither a day off nor recurring.
    EXPECT_TRUE(more.contains(QStringLiteral("2026-06-19 Midsummer Eve | - | -")))
        << more.join(QLatin1Char('\n')).toStdString();
    // The other way round: with only public holidays asked for, each row is a day off.
    for (const QString &row : plain)
        EXPECT_TRUE(row.contains(QStringLiteral("| off |"))) << row.toStdString();
}

TEST_F(PublicHolidays, NamesInTheUsersLanguageElseTheCountrysOwn)
{
    // Returns the row of Good Friday 2027 for a list of languages. Filtering by the date leaves
    // one row whose name is all that can differ between the checks.
    const auto named = [](QStringList languages) {
        return rows("DE", "", 2027, 2027, {{QStringLiteral("public")}, std::move(languages)})
            .filter(QStringLiteral("2027-03-26"));
    };
    // A language with a country, fr-FR, is served by the names for plain French.
    EXPECT_EQ(named({QStringLiteral("fr-FR")}), (QStringList{"2027-03-26 Vendredi saint | off | -"}));
    // The list is in order of preference: English comes first, so the German name is not used
    // although German is there too.
    EXPECT_EQ(named({QStringLiteral("en-US"), QStringLiteral("de")}),
              (QStringList{"2027-03-26 Good Friday | off | -"}));
    // No locale set at all: English, the language of the program's texts then.
    EXPECT_EQ(named({QStringLiteral("C")}), (QStringList{"2027-03-26 Good Friday | off | -"}));
    // No names in Klingon: the country's own.
    EXPECT_EQ(named({QStringLiteral("tlh")}), (QStringList{"2027-03-26 Karfreitag | off | -"}));
    // The data's "jp" is Japanese as ISO 639-1 names it.
    EXPECT_TRUE(rows("JP", "", 2025, 2025, {{QStringLiteral("public")}, {QStringLiteral("ja_JP")}})
                    .contains(QStringLiteral("2025-02-24 天皇誕生日 (振替休日) | off | -")));
}

TEST_F(PublicHolidays, RegionsByCodeOrNameAndNamedAfterTheirCountry)
{
    // A region is found by its code or by its name, in either case of letters, and the answer is
    // written the same way for both.
    EXPECT_EQ(data->nameOf(QStringLiteral("at"), QStringLiteral("1")), QStringLiteral("Austria, Burgenland"));
    EXPECT_EQ(data->nameOf(QStringLiteral("AT"), QStringLiteral("burgenland")), QStringLiteral("Austria, Burgenland"));
    // A region inside a region has its code joined by a dash, and its name lists the levels from
    // the country down.
    EXPECT_EQ(data->nameOf(QStringLiteral("DE"), QStringLiteral("BY-A")),
              QStringLiteral("Germany, Bayern, Stadt Augsburg"));
    // Augsburg adds its Peace Festival to Bavaria's days.
    EXPECT_TRUE(
        rows("DE", "BY-A", 2026, 2026).contains(QStringLiteral("2026-08-08 Augsburg Peace Festival | off | R")));
    // Days pass from a region down to its parts and not back up: asking for Bavaria must not bring
    // in what only Augsburg keeps.
    EXPECT_FALSE(rows("DE", "BY", 2026, 2026).join(QLatin1Char('\n')).contains(QStringLiteral("Peace Festival")));
}

TEST_F(PublicHolidays, CountriesByCodeOrUsualAlias)
{
    // An unknown name gives a null pointer. The conditional turns that into an empty code, so a
    // missing alias fails its own check with its name instead of crashing the test.
    for (const char *name : {"IN", "in", "IND", "India"})
        EXPECT_EQ(data->country(QString::fromLatin1(name)) ? data->country(QString::fromLatin1(name))->code : QString(),
                  QStringLiteral("IN"))
            << name;
    for (const char *name : {"UK", "United Kingdom", "GBR"})
        EXPECT_EQ(data->country(QString::fromLatin1(name)) ? data->country(QString::fromLatin1(name))->code : QString(),
                  QStringLiteral("GB"))
            << name;
    struct Case
    {
        QLocale locale;
        const char *code;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "DE"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "GB"},
        {QLocale(QLocale::Hindi, QLocale::India), "IN"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "US"},
    };
    for (const Case &c : cases) {
        const PublicCountry *country = data->countryOf(c.locale);
        // This stops the test on a null pointer, which the next line would follow.
        ASSERT_NE(country, nullptr) << c.code;
        EXPECT_EQ(country->code, QString::fromLatin1(c.code));
    }
    // A country that the data does not have gives a null pointer and not some other country as a
    // fallback.
    EXPECT_EQ(data->countryOf(QLocale(QLocale::Dzongkha, QLocale::Bhutan)), nullptr);
    // Only the first word of the source is compared, so what follows it may change with the data.
    EXPECT_EQ(data->source().section(QLatin1Char(' '), 0, 0), QStringLiteral("date-holidays"));
}

TEST_F(PublicHolidays, WhatTheFileLacksIsSaidClearly)
{
    // Each case is wrong in one respect: the country, the region, the years or the kind. The years
    // 2030 to 2025 both lie in the known range, but in the wrong order, and get the same message
    // as years outside it.
    struct Case
    {
        const char *country;
        const char *region;
        int first, last;
        const char *type;
        const char *says;
    };
    // clang-format off
    const Case cases[] = {
        {"XX", "",   2025, 2025, "public",  "there are no public holidays for \"XX\""},
        {"DE", "ZZ", 2025, 2025, "public",  "Germany has no region \"ZZ\" (its regions: BB, BE,"},
        {"LU", "X",  2025, 2025, "public",  "Luxembourg has no regions"},
        {"DE", "",   1980, 2025, "public",  "known for the years 1990 to 2060"},
        {"DE", "",   2030, 2025, "public",  "known for the years 1990 to 2060"},
        {"DE", "",   2025, 2025, "holiday", "\"holiday\" is not a kind of holiday (public, bank, optional, school, observance)"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A fresh text for each case, so that a message left from the case before cannot pass for
        // this one's.
        QString why;
        EXPECT_FALSE(data->holidays(QString::fromLatin1(c.country), QString::fromLatin1(c.region), c.first, c.last,
                                    inEnglish({QString::fromLatin1(c.type)}), &why));
        // Only part of the message is compared, which lets the list of German regions stay cut off
        // after the first two.
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.country << ": " << why.toStdString();
    }
    QString why;
    EXPECT_FALSE(PublicHolidayData::Load(QStringLiteral("/no/such/file"), &why));
    // The path belongs in the message, since the user needs it to see where the file was looked
    // for.
    EXPECT_TRUE(why.contains(QStringLiteral("/no/such/file"))) << why.toStdString();
    // Text that does not begin as this format does is refused, even if it is a proper CSV of
    // holidays.
    EXPECT_FALSE(PublicHolidayData::FromBytes("Description,Date\n", &why));
    // The file the build wrote from python3-holidays before.
    EXPECT_FALSE(PublicHolidayData::FromBytes("orvan-public-holidays\t1\t1990\t2060\ncountry\tDE\tGermany\t\n", &why));
    EXPECT_EQ(why, QStringLiteral("it is of another version"));
}

// Without a dash the region is empty, which stands for the whole country. Only the first dash
// separates: splitting "DE-BY-A" at the last one would give a country "DE-BY", while the region
// has to keep its own dash.
TEST(PublicChoice, CountryAndRegionSplitAtTheFirstDash)
{
    EXPECT_EQ(ParsePublicChoice(QStringLiteral("DE")).region, QString());
    EXPECT_EQ(ParsePublicChoice(QStringLiteral("DE-BY")).region, QStringLiteral("BY"));
    const PublicChoice augsburg = ParsePublicChoice(QStringLiteral("DE-BY-A"));
    EXPECT_EQ(augsburg.country, QStringLiteral("DE"));
    EXPECT_EQ(augsburg.region, QStringLiteral("BY-A"));
}

} // namespace

// The public holidays file the build writes from python3-holidays, as the programs read it.

#include "common/qtprinters.h"
#include "interchange/holidayrows.h"
#include "interchange/publicholidaydata.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The tests share one loaded data set: GoogleTest builds a new fixture object for each test, but
// the static member lasts for the whole suite, so the file is read just once.
class PublicHolidays : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // ORV_BIN_DIR has to name the directory that holds the built file. When it is not set the
        // path starts at the root directory, and the reason from Load is printed with the failure.
        QString why;
        data = PublicHolidayData::Load(qEnvironmentVariable("ORV_BIN_DIR") + QLatin1Char('/')
                                           + PublicHolidayData::FileName,
                                       &why);
        ASSERT_TRUE(data) << why.toStdString();
    }
    static void TearDownTestSuite() { data.reset(); }

    static inline std::optional<PublicHolidayData> data;
};

TEST_F(PublicHolidays, SameDayEveryYearIsRecurringTheRestDatedForEachYear)
{
    QString why;
    // An empty region asks for the country's own list, the code may be in lower case, and both
    // years are included: 2025 to 2027 covers three years.
    const auto us = data->holidays(QStringLiteral("us"), QString(), 2025, 2027, &why);
    ASSERT_TRUE(us) << why.toStdString();
    const QStringList rows = RowsOf(*us);
    EXPECT_TRUE(rows.contains(QStringLiteral("2025-12-25 Christmas Day | off | R")));
    // One row stands for all three years, dated in the first of them and ending in R. The bar
    // after the name keeps out longer names that merely begin with "Christmas Day".
    EXPECT_EQ(rows.filter(QStringLiteral("Christmas Day |")).size(), 1);
    EXPECT_EQ(rows.filter(QStringLiteral("Thanksgiving")),
              (QStringList{"2025-11-27 Thanksgiving | off | -", "2026-11-26 Thanksgiving | off | -",
                           "2027-11-25 Thanksgiving | off | -"}));
    // A name with ", " of its own stays one holiday.
    EXPECT_EQ(rows.filter(QStringLiteral("Martin Luther King, Jr. Day")).size(), 3);
}

TEST_F(PublicHolidays, RegionsHaveTheirOwnList)
{
    QString why;
    const auto bavaria = data->holidays(QStringLiteral("DE"), QStringLiteral("by"), 2025, 2025, &why);
    // The country may also be given by its English name, here together with a region code.
    const auto berlin = data->holidays(QStringLiteral("Germany"), QStringLiteral("BE"), 2025, 2025, &why);
    ASSERT_TRUE(bavaria && berlin) << why.toStdString();
    // value(0) gives an empty string when no row matches, so a lacking holiday fails the
    // comparison instead of reading past the list. The first ten characters are the date.
    EXPECT_EQ(RowsOf(*bavaria).filter(QStringLiteral("Heilige Drei Könige")).value(0).left(10),
              QStringLiteral("2025-01-06"));
    // Joining the rows makes this a search within the text; contains() on the list itself would
    // only match a whole row.
    EXPECT_FALSE(RowsOf(*berlin).join(QLatin1Char('\n')).contains(QStringLiteral("Heilige Drei Könige")));
    EXPECT_EQ(data->nameOf(QStringLiteral("de"), QStringLiteral("by")), QStringLiteral("Germany (BY)"));
}

TEST_F(PublicHolidays, WhatTheFileLacksIsSaidClearly)
{
    struct Case
    {
        const char *country;
        const char *region;
        // The pair 2030, 2025 lies within the known years but runs backwards, and gets the same
        // message as a year that is too early.
        int first, last;
        const char *says;
    };
    // clang-format off
    const Case cases[] = {
        {"XX", "",   2025, 2025, "there are no public holidays for \"XX\""},
        {"DE", "ZZ", 2025, 2025, "Germany has no region \"ZZ\" (its regions: BW, BY,"},
        {"NL", "X",  2025, 2025, "Netherlands has no regions"},
        {"DE", "",   1980, 2025, "known for the years 1990 to 2060"},
        {"DE", "",   2030, 2025, "known for the years 1990 to 2060"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A new string for each case, so that a message left by an earlier case cannot satisfy the
        // check.
        QString why;
        EXPECT_FALSE(
            data->holidays(QString::fromLatin1(c.country), QString::fromLatin1(c.region), c.first, c.last, &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.country << ": " << why.toStdString();
    }
    QString why;
    EXPECT_FALSE(PublicHolidayData::Load(QStringLiteral("/no/such/file"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("/no/such/file"))) << why.toStdString();
    EXPECT_FALSE(PublicHolidayData::FromBytes("Description,Date\n", &why));
}

TEST_F(PublicHolidays, TheLocalesCountryIsFoundByCodeOrName)
{
    struct Case
    {
        QLocale locale;
        const char *code;
    };
    // Qt's own code for India is IN, so this row covers a country whose code in the data differs
    // from the locale's.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "DE"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "GB"},
        {QLocale(QLocale::Hindi, QLocale::India), "IND"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "US"},
    };
    for (const Case &c : cases) {
        const PublicCountry *country = data->countryOf(c.locale);
        // The check must be fatal, as the next line reads through the pointer.
        ASSERT_NE(country, nullptr) << c.code;
        EXPECT_EQ(country->code, QString::fromLatin1(c.code));
    }
    EXPECT_EQ(data->countryOf(QLocale(QLocale::French, QLocale::Senegal)), nullptr);
}

TEST(PublicChoice, CountryAndRegionSplitAtTheFirstDash)
{
    EXPECT_EQ(ParsePublicChoice(QStringLiteral("DE")).region, QString());
    EXPECT_EQ(ParsePublicChoice(QStringLiteral("DE-BY")).region, QStringLiteral("BY"));
    // Only the first dash separates: "FR-Alsace-Moselle" gives FR and Alsace-Moselle. Splitting at
    // the last one would make the country "FR-Alsace".
    const PublicChoice france = ParsePublicChoice(QStringLiteral("FR-Alsace-Moselle"));
    EXPECT_EQ(france.country, QStringLiteral("FR"));
    EXPECT_EQ(france.region, QStringLiteral("Alsace-Moselle"));
}

} // namespace

/*
 * Checks how date texts are read and written, on fixed US examples and then on round trips through
 * other locales. The parameterized suites hold one text per case, either with the date it must
 * give or with the demand that it give none. The round trips write a date with shortDate and parse
 * the result in the same locale, so they need no expected texts and test both directions at once.
 */
#include "platform/datetime/datetext.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// A fixed locale keeps the results independent of the settings of the machine that runs the tests.
const QLocale US(QLocale::English, QLocale::UnitedStates);

// One text and the date it must give. The name becomes the last part of the test's name, so it
// must be unique within its suite and hold only letters and digits.
struct Accepted
{
    const char *name;
    QString text;
    QDate date;
};

// GoogleTest finds this overload through the parameter's type and shows the name in its output;
// without it, the struct would be printed as raw bytes.
void PrintTo(const Accepted &c, std::ostream *os)
{
    *os << c.name;
}

class DateTextAccepts : public testing::TestWithParam<Accepted>
{};

TEST_P(DateTextAccepts, ReadsTheDateItNames)
{
    const auto parsed = DateText::parse(GetParam().text, US);
    // Fatal, because the next line reads the value, which must not happen on an empty optional.
    ASSERT_TRUE(parsed.has_value()) << GetParam().text.toStdString();
    EXPECT_EQ(*parsed, GetParam().date);
}

// Two-digit years: 00-29 are the 2000s, 30-99 the 1900s.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateTextAccepts,
    testing::Values(Accepted{"ShortFourDigitYear", QStringLiteral("12/25/1994"), QDate(1994, 12, 25)},
                    Accepted{"ShortTwoDigitYear", QStringLiteral("12/25/94"), QDate(1994, 12, 25)},
                    Accepted{"ShortNoLeadingZeros", QStringLiteral("6/1/94"), QDate(1994, 6, 1)},
                    Accepted{"ShortLeadingZeros", QStringLiteral("06/01/1994"), QDate(1994, 6, 1)},
                    Accepted{"TwoDigit29Is2029", QStringLiteral("1/1/29"), QDate(2029, 1, 1)},
                    Accepted{"TwoDigit30Is1930", QStringLiteral("1/1/30"), QDate(1930, 1, 1)},
                    Accepted{"TwoDigit00Is2000", QStringLiteral("2/29/00"), QDate(2000, 2, 29)},
                    Accepted{"LeapDay", QStringLiteral("2/29/1996"), QDate(1996, 2, 29)},
                    Accepted{"FirstSupportedDay", QStringLiteral("1/1/0100"), QDate(100, 1, 1)},
                    Accepted{"LastSupportedDay", QStringLiteral("12/31/9999"), QDate(9999, 12, 31)},
                    Accepted{"Iso", QStringLiteral("1994-12-25"), QDate(1994, 12, 25)},
                    Accepted{"MonthName", QStringLiteral("December 25, 1994"), QDate(1994, 12, 25)},
                    Accepted{"MonthNameAbbreviated", QStringLiteral("Dec 25, 1994"), QDate(1994, 12, 25)},
                    Accepted{"MonthNameWithWeekday", QStringLiteral("Sunday, December 25, 1994"), QDate(1994, 12, 25)},
                    Accepted{"AbbreviatedWithWeekday", QStringLiteral("Friday, Dec 30, 1994"), QDate(1994, 12, 30)},
                    Accepted{"BothAbbreviated", QStringLiteral("Fri, Dec 30, 1994"), QDate(1994, 12, 30)},
                    Accepted{"ShortWeekdayFullMonth", QStringLiteral("Fri, December 30, 1994"), QDate(1994, 12, 30)},
                    Accepted{"SurroundingBlanks", QStringLiteral("  12/25/1994  "), QDate(1994, 12, 25)},
                    Accepted{"TrailingLineEnd", QStringLiteral("12/25/1994\r\n"), QDate(1994, 12, 25)}),
    [](const auto &info) { return std::string(info.param.name); });

struct Rejected
{
    const char *name;
    QString text;
};

void PrintTo(const Rejected &c, std::ostream *os)
{
    *os << c.name;
}

class DateTextRejects : public testing::TestWithParam<Rejected>
{};

TEST_P(DateTextRejects, GivesNoDate)
{
    const auto parsed = DateText::parse(GetParam().text, US);
    // The message is only evaluated when the expectation fails, that is when a date was returned,
    // so parsed is never read while empty.
    EXPECT_FALSE(parsed.has_value()) << parsed->toString(Qt::ISODate).toStdString();
}

// Several cases are close to accepted ones. December 30, 1994 was a Friday, so "Monday" must spoil
// it. "25/12/1994" must not be read again with the day first. The text with a NUL passes its
// length, 11, because fromUtf16 would otherwise stop at the NUL and test only "12/25/". Two blanks
// around a date are accepted above, but a hundred before it are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTextRejects,
    testing::Values(
        Rejected{"Empty", QString()}, Rejected{"Blanks", QStringLiteral("    ")},
        Rejected{"WrongWeekday", QStringLiteral("Monday, Dec 30, 1994")},
        Rejected{"DayOutOfMonth", QStringLiteral("12/45/94")}, Rejected{"February30", QStringLiteral("2/30/1994")},
        Rejected{"February29NoLeapYear", QStringLiteral("2/29/1995")}, Rejected{"Month13", QStringLiteral("13/1/1994")},
        Rejected{"DayZero", QStringLiteral("12/0/1994")}, Rejected{"IsoImpossible", QStringLiteral("1994-02-30")},
        Rejected{"IsoWithTime", QStringLiteral("1994-12-25T10:00:00")},
        Rejected{"BeforeYear100", QStringLiteral("12/31/0099")},
        Rejected{"IsoBeforeYear100", QStringLiteral("0099-12-31")},
        Rejected{"NegativeYear", QStringLiteral("12/25/-1994")},
        Rejected{"FiveDigitYear", QStringLiteral("12/25/19940")},
        Rejected{"TrailingGarbage", QStringLiteral("12/25/1994x")},
        Rejected{"LeadingGarbage", QStringLiteral("x12/25/1994")},
        Rejected{"TwoDates", QStringLiteral("12/25/1994 12/26/1994")},
        Rejected{"DayMonthOrder", QStringLiteral("25/12/1994")}, Rejected{"Words", QStringLiteral("next Tuesday")},
        Rejected{"OnlyNumber", QStringLiteral("34694")}, Rejected{"ControlInside", QStringLiteral("12/25\x01/1994")},
        Rejected{"NulInside", QString::fromUtf16(u"12/25/\u00001994", 11)},
        Rejected{"ControlOnly", QStringLiteral("\x07\x1b")},
        Rejected{"FormatCharInside", QString::fromUtf16(u"12/2\u200B5/1994")},
        Rejected{"ArabicIndicDigits", QString::fromUtf16(u"\u0661\u0662/\u0662\u0665/\u0661\u0669\u0669\u0664")},
        Rejected{"CyrillicMonth", QString::fromUtf16(u"\u0414\u0435\u043a\u0430\u0431\u0440\u044c 25, 1994")},
        Rejected{"HanDate", QString::fromUtf16(u"\u4e00\u4e5d\u4e5d\u56db\u5e74")},
        Rejected{"VeryLong", QString(100000, QLatin1Char('1'))},
        Rejected{"LongPaddedDate", QString(100, QLatin1Char(' ')) + QStringLiteral("12/25/1994")}),
    [](const auto &info) { return std::string(info.param.name); });

// The calendar's own writes must cause no move: what it writes reads back as the same date.
TEST(DateTextRoundTrip, EveryWrittenShortDateReadsBackInManyLocales)
{
    const QList<QLocale> locales = {
        US,
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::Dutch, QLocale::Netherlands),
        QLocale::c(),
    };
    // The first and last supported days, both sides of the point where two-digit years change
    // century, a leap day, and a date in the last year of the window.
    const QList<QDate> edges = {QDate(100, 1, 1),   QDate(1929, 12, 31), QDate(1930, 1, 1),
                                QDate(2000, 2, 29), QDate(2029, 6, 1),   QDate(9999, 12, 31)};
    for (const QLocale &locale : locales) {
        QList<QDate> dates = edges;
        // A step of 997 days is two years and about nine months, so day and month shift each time.
        // It gives some 3600 dates per locale over the whole range, without trying every day.
        for (QDate d(100, 1, 1); d.year() <= 9999; d = d.addDays(997))
            dates.append(d);
        for (const QDate &date : dates) {
            const QString text = DateText::shortDate(date, locale);
            const auto back = DateText::parse(text, locale);
            ASSERT_TRUE(back.has_value()) << locale.name().toStdString() << " " << text.toStdString();
            EXPECT_EQ(*back, date) << locale.name().toStdString() << " " << text.toStdString();
        }
    }
}

// Every locale Qt knows, each with the far ends of the range, a leap day and
// dates either side of the two-digit year window; also as the short form with
// a two-digit year (written by hand or by another program).
TEST(DateTextRoundTrip, EveryLocaleReadsBackItsOwnShortDate)
{
    const QList<QDate> dates = {QDate(100, 1, 1),   QDate(999, 9, 9),   QDate(1929, 12, 31), QDate(1994, 12, 25),
                                QDate(2000, 2, 29), QDate(2024, 2, 29), QDate(9999, 12, 31)};
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                            QLocale::AnyTerritory);
    // Guards against a short or empty list, with which the loop below would pass while testing
    // almost nothing.
    ASSERT_GT(locales.size(), 500);
    // Counts failures over all locales and both forms. Single failures are not fatal, so one run
    // shows several broken locales; the check at the end of each locale stops the test once there
    // are 20.
    int failures = 0;
    for (const QLocale &locale : locales) {
        const std::string name = (locale.bcp47Name() + QLatin1Char(' ') + locale.name()).toStdString();
        for (const QDate &date : dates) {
            const QString text = DateText::shortDate(date, locale);
            const auto back = DateText::parse(text, locale);
            if (!back || *back != date) {
                ADD_FAILURE() << name << ": " << text.toStdString() << " reads as "
                              << (back ? back->toString(Qt::ISODate).toStdString() : "no date");
                ++failures;
            }
        }
        // Only years from 1930 to 2029 can survive the two-digit form: 94, 00 and 29 come back as
        // 1994, 2000 and 2029. A date in 1929 would also be written 29 and come back as 2029, so
        // the list above cannot be used here.
        for (const QDate &date : {QDate(1994, 12, 25), QDate(2000, 2, 29), QDate(2029, 7, 4)}) {
            // Only "yyyy" is shortened; a locale whose short format does not contain it is tested
            // with that format unchanged.
            const QString text = locale.toString(
                date, locale.dateFormat(QLocale::ShortFormat).replace(QStringLiteral("yyyy"), QStringLiteral("yy")));
            const auto back = DateText::parse(text, locale);
            if (!back || *back != date) {
                ADD_FAILURE() << name << ": two-digit " << text.toStdString() << " reads as "
                              << (back ? back->toString(Qt::ISODate).toStdString() : "no date");
                ++failures;
            }
        }
        ASSERT_LT(failures, 20) << "stopping after " << failures << " failures";
    }
}

// What an Arabic locale writes: Arabic-Indic digits with right-to-left marks.
// A person may type it without the marks or with ASCII digits.
TEST(DateTextArabic, ReadsItsDigitsWithOrWithoutMarks)
{
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    const QDate leapDay(2024, 2, 29);
    EXPECT_EQ(DateText::shortDate(leapDay, egypt), QString::fromUtf16(u"٢٩‏/٢‏/٢٠٢٤"));
    // The third text also shortens the year to two digits, which must be read as 2024 in
    // Arabic-Indic digits too.
    for (const QString &text : {QString::fromUtf16(u"٢٩‏/٢‏/٢٠٢٤"), QString::fromUtf16(u"٢٩/٢/٢٠٢٤"),
                                QString::fromUtf16(u"٢٩‏/٢‏/٢٤"), QStringLiteral("29/2/2024")}) {
        const auto parsed = DateText::parse(text, egypt);
        ASSERT_TRUE(parsed.has_value()) << text.toStdString();
        EXPECT_EQ(*parsed, leapDay) << text.toStdString();
    }
    // A mark is no gap in which other text may hide.
    EXPECT_FALSE(DateText::parse(QString::fromUtf16(u"٢٩‏/٢‏x/٢٠٢٤"), egypt));
}

TEST(DateTextShortDate, WritesFourDigitYears)
{
    EXPECT_EQ(DateText::shortDate(QDate(1994, 12, 25), US), QStringLiteral("12/25/1994"));
    // The year is padded to four digits, so year 100 is written 0100, the form that the first
    // supported day has in the accepted texts above.
    EXPECT_EQ(DateText::shortDate(QDate(100, 1, 1), US), QStringLiteral("1/1/0100"));
}

} // namespace

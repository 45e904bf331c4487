/*
 * Supplies named texts that must be refused as dates, from blank input to impossible days and
 * foreign scripts.
 */
#pragma once

#include <QString>

#include <ostream>
#include <vector>

// Texts a linked program may poke that are no date.
struct BadPoke
{
    const char *name;
    QString text;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of raw
// bytes.
inline void PrintTo(const BadPoke &p, std::ostream *os)
{
    *os << p.name;
}

// "2/30/1994" has a date's shape, but February 1994 had 28 days.
inline std::vector<BadPoke> badPokes()
{
    return {
        {"Empty", QString()},
        {"Blanks", QStringLiteral("     ")},
        {"DayOutOfMonth", QStringLiteral("12/45/94")},
        {"February30", QStringLiteral("2/30/1994")},
        {"LongestTaken", QString(256, QLatin1Char('7'))},
        {"ControlChars", QStringLiteral("\x01\x07\x1b")},
        {"ControlInDate", QStringLiteral("12/25\x08/1994")},
        {"ArabicIndic", QString::fromUtf16(u"\u0661\u0662/\u0662\u0665/\u0661\u0669\u0669\u0664")},
        {"Cyrillic", QString::fromUtf16(u"\u0414\u0435\u043a\u0430\u0431\u0440\u044c 25, 1994")},
    };
}

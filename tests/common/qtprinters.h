/*
 * Gives GoogleTest readable text for Qt values, which it finds by argument-dependent lookup
 * because the functions share the global namespace with Qt's types.
 */
#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}
// Position, then size, not the far corner: QRect(10, 20, 30, 40) prints as 10,20 30x40.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}
// Lookup reaches this one through the template argument QDate, as std::optional itself belongs to
// std.
inline void PrintTo(const std::optional<QDate> &d, std::ostream *os)
{
    if (d)
        PrintTo(*d, os);
    else
        *os << "no date";
}

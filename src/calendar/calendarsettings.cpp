#include "calendar/calendarsettings.h"

#include "support/inisettings.h"
#include "support/state/programstate.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

const QString Calendar = QStringLiteral("Calendar");

int readInt(const QString &key, int fallback, const QString &file)
{
    QString text;
    if (!ReadIniEntry(Calendar, key, text, file))
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

bool readFlag(const QString &key, const QString &file)
{
    QString text;
    return ReadIniEntry(Calendar, key, text, file) && IsTrueText(text);
}

} // namespace

void ReadCalendarSettings(const QPoint &present)
{
    const QString file = SettingsFilePath();
    HolidaysWindowState &holidays = Globals.HolidaysWindow;
    if (!QFileInfo::exists(file)) {
        Globals.CalendarLeft = present.x();
        Globals.CalendarTop = present.y();
        Globals.AlwaysOnTop = false;
        Globals.ShowHolidays = true;
        holidays.Maximized = false;
        holidays.Left = holidays.DefaultLeft;
        holidays.Top = holidays.DefaultTop;
        holidays.Width = 8200;
        holidays.Height = 6800;
        return;
    }
    Globals.CalendarLeft = readInt(QStringLiteral("Left"), present.x(), file);
    Globals.CalendarTop = readInt(QStringLiteral("Top"), present.y(), file);
    Globals.AlwaysOnTop = readFlag(QStringLiteral("Always On Top"), file);
    Globals.ShowHolidays = readFlag(QStringLiteral("Show Holidays"), file);
    holidays.Maximized = readFlag(QStringLiteral("Holidays Screen Maximized"), file);
    holidays.Left = readInt(QStringLiteral("Holidays Left"), holidays.DefaultLeft, file);
    holidays.Top = readInt(QStringLiteral("Holidays Top"), holidays.DefaultTop, file);
    holidays.Width = readInt(QStringLiteral("Holidays Width"), 8200, file);
    holidays.Height = readInt(QStringLiteral("Holidays Height"), 6800, file);
    QString font;
    if (ReadIniEntry(QStringLiteral("Fonts"), QStringLiteral("Proportional"), font, file))
        Globals.ScreenFontName = font;
}

void SaveCalendarSettings(const QPoint &present)
{
    const QString file = SettingsFilePath();
    const HolidaysWindowState &holidays = Globals.HolidaysWindow;
    WriteIniEntry(Calendar, QStringLiteral("Left"), QString::number(present.x()), file);
    WriteIniEntry(Calendar, QStringLiteral("Top"), QString::number(present.y()), file);
    WriteIniEntry(Calendar, QStringLiteral("Always On Top"), BoolToText(Globals.AlwaysOnTop), file);
    WriteIniEntry(Calendar, QStringLiteral("Holidays Screen Maximized"), BoolToText(holidays.Maximized), file);
    WriteIniEntry(Calendar, QStringLiteral("Show Holidays"), BoolToText(Globals.ShowHolidays), file);
    WriteIniEntry(Calendar, QStringLiteral("Holidays Left"), QString::number(holidays.Left), file);
    WriteIniEntry(Calendar, QStringLiteral("Holidays Top"), QString::number(holidays.Top), file);
    WriteIniEntry(Calendar, QStringLiteral("Holidays Width"), QString::number(holidays.Width), file);
    WriteIniEntry(Calendar, QStringLiteral("Holidays Height"), QString::number(holidays.Height), file);
}

QPoint KeepInsideScreen(QPoint wanted, QSize window, QSize screen, int margin)
{
    // Stored positions are 32-bit; sums in 64 bits cannot overflow.
    auto place = [margin](qint64 at, qint64 length, qint64 screenLength) {
        if (at < margin)
            at = margin;
        if (at + length + margin > screenLength)
            at = screenLength - length - margin;
        return int(std::clamp<qint64>(at, INT_MIN, INT_MAX));
    };
    return QPoint(place(wanted.x(), window.width(), screen.width()),
                  place(wanted.y(), window.height(), screen.height()));
}

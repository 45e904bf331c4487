#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The holiday schedule window's remembered frame, in twips.
struct HolidaysWindowState
{
    bool Maximized = false;
    int Left = 0;
    int Top = 0;
    int Width = 8200;
    int Height = 6800;
    int DefaultLeft = 0;
    int DefaultTop = 0;
};

// The calendar's "First Day of Week": the design's Sunday, Monday, or the locale's own day.
enum class WeekStart { Sunday, Monday, Locale };

// The state the windows of the program share. Kept in one place so that each
// window reads what the others left, and so that tests can start from scratch.
struct ProgramState
{
    std::optional<QDate> CurrentDate;
    std::optional<QDate> PickedDate;
    // The Counter of the holiday the schedule opens at, at the table's full
    // width; -1: the first holiday on or after CurrentDate.
    qint64 HolidayToShow = -1;
    bool AddHolidayMode = false;

    bool HolidaysChanged = false;
    bool CalendarShown = false;
    QString DatabasePath;
    // "Database Server" of the settings: a PostgreSQL connection string; empty: the SQLite file.
    QString DatabaseServer;
    QString AppPath;
    // The folder of orvuser.ini outside developer mode; empty means AppPath.
    QString SettingsDirectory;
    QString NewLine;
    QString HelpFile;
    bool DeveloperMode = false;

    bool ShowHolidays = true;
    bool AlwaysOnTop = false;
    int CalendarLeft = 3150;
    int CalendarTop = 1590;
    QString ScreenFontName;
    HolidaysWindowState HolidaysWindow;
    WeekStart FirstDayOfWeek = WeekStart::Sunday;
    // A column of week numbers left of the grid.
    bool WeekNumbers = false;
    // "Working Days": bit d-1 for weekday d (Monday 1), Monday to Friday unless set.
    unsigned WorkingDays = 0x1F;
};

extern ProgramState Globals;

// Back to the state of a program that has not started yet.
void ResetGlobals();

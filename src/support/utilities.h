#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Appends the path separator unless the path already ends in one; the caller's
// variable is updated too. An empty path becomes the separator alone.
QString AddBackslash(QString &path);

// Day 29 of February becomes 28; every other day stays. For steps by whole years.
[[nodiscard]] int ClampFeb29(int day, int month);

// Lowers the day to the last day of the month when it is larger.
[[nodiscard]] int ClampDayToMonth(int day, int month, int year);

[[nodiscard]] bool IsLeapYear(int year);

// The look of a text field that shows whether it has the focus.
void SetEditLook(QLineEdit *textField, bool hasFocus);

// Help context of a window and of every control on it (the "HelpContextID" property).
void SetHelpContext(QWidget *form, int contextId);
[[nodiscard]] int HelpContextOf(const QWidget *widget);

// Gives every control of a window the font name (unless blank) and size
// (unless 0; push buttons keep theirs).
void ApplyFont(QWidget *form, const QString &fontName, double fontSize);

#include "support/utilities.h"

#include "platform/widgets3d/vbcolor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

QString AddBackslash(QString &path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

int ClampFeb29(int day, int month)
{
    return day == 29 && month == 2 ? 28 : day;
}

int ClampDayToMonth(int day, int month, int year)
{
    int last = 31;
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        last = 30;
        break;
    case 2:
        last = IsLeapYear(year) ? 29 : 28;
        break;
    default:
        return day;
    }
    return day > last ? last : day;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void SetEditLook(QLineEdit *field, bool hasFocus)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, VbColor::toColor(hasFocus ? VbColor::WindowBackground : VbColor::LightGrey));
    pal.setColor(QPalette::Text, VbColor::toColor(VbColor::WindowText));
    field->setPalette(pal);
    if (hasFocus)
        field->setCursorPosition(int(field->text().size()));
    QCoreApplication::processEvents();
}

void SetHelpContext(QWidget *form, int contextId)
{
    form->setProperty("HelpContextID", contextId);
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setProperty("HelpContextID", contextId);
}

int HelpContextOf(const QWidget *widget)
{
    return widget->property("HelpContextID").toInt();
}

void ApplyFont(QWidget *form, const QString &fontName, double fontSize)
{
    const bool setName = !fontName.trimmed().isEmpty();
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *control : children) {
        QFont font = control->font();
        if (setName)
            font.setFamily(fontName);
        if (fontSize != 0 && !qobject_cast<QAbstractButton *>(control))
            font.setPointSizeF(fontSize);
        control->setFont(font);
    }
}

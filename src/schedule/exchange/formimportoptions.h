#pragma once

#include "interchange/holidayfile.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

// "Import Holidays" before the file is read: the years into which rules other
// than "every year on this day" are written out, and whether the holidays the
// file does not mark are days off, as orvholidays import's --years and
// --day-off.
class FormImportOptions : public QDialog
{
    Q_OBJECT

public:
    FormImportOptions(QWidget *parent, const QString &fileName, const ImportOptions &defaults);

    [[nodiscard]] ImportOptions options() const;
    [[nodiscard]] QSpinBox *firstYearBox() const { return m_firstYear; }
    [[nodiscard]] QSpinBox *lastYearBox() const { return m_lastYear; }
    [[nodiscard]] QCheckBox *dayOffBox() const { return m_dayOff; }

private:
    ImportOptions m_defaults;
    QSpinBox *m_firstYear = nullptr;
    QSpinBox *m_lastYear = nullptr;
    QCheckBox *m_dayOff = nullptr;
};

#pragma once

#include "holidaydata/holidayservice.h"
#include "interchange/publicholidaydata.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

// "Add Public Holidays": a country (and a region where it has them),
// preselected from the user's locale, a range of years (this year and the
// next four) and the other kinds of holiday to add as not days off, with how
// many holidays that adds and where the data comes from; Add stores them in one go.
class FormPublicHolidays : public QDialog
{
    Q_OBJECT

public:
    FormPublicHolidays(QWidget *parent, PublicHolidayData data, const QString &databaseFile);
    ~FormPublicHolidays() override;

    // How many holidays Add stored.
    [[nodiscard]] int added() const { return m_added; }

    [[nodiscard]] QComboBox *countryBox() const { return m_country; }
    [[nodiscard]] QComboBox *regionBox() const { return m_region; }
    [[nodiscard]] QSpinBox *firstYearBox() const { return m_firstYear; }
    [[nodiscard]] QSpinBox *lastYearBox() const { return m_lastYear; }
    [[nodiscard]] QLabel *countLabel() const { return m_count; }
    // Bank, optional, school and observance days, added as not days off when checked.
    [[nodiscard]] const QList<QCheckBox *> &kindBoxes() const { return m_kinds; }
    // Names the data set, its version and its years.
    [[nodiscard]] QLabel *sourceLabel() const { return m_source; }
    [[nodiscard]] QString source() const { return m_data.source(); }
    [[nodiscard]] QPushButton *addButton() const { return m_add; }

    void accept() override;

private:
    QHBoxLayout *createYearBoxes();
    QHBoxLayout *createKindBoxes();
    void fillRegions();
    void updateCount();
    [[nodiscard]] QString choiceName() const;
    [[nodiscard]] PublicOptions options() const;

    PublicHolidayData m_data;
    HolidayService m_service;
    QString m_databaseFile;
    std::vector<Holiday> m_holidays;
    int m_added = 0;
    QComboBox *m_country = nullptr;
    QComboBox *m_region = nullptr;
    QSpinBox *m_firstYear = nullptr;
    QSpinBox *m_lastYear = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_source = nullptr;
    QList<QCheckBox *> m_kinds;
    QPushButton *m_add = nullptr;
};

/*
 * Collects the years and the day-off choice for an import in a dialog that reads no file itself.
 * The constructor fills the controls from the defaults it is given and ties the two year boxes
 * together through their change signals. options() then reads the controls back over a copy of
 * those defaults.
 */
#include "schedule/exchange/formimportoptions.h"

#include "platform/datetime/datetext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FormImportOptions::FormImportOptions(QWidget *parent, const QString &fileName, const ImportOptions &defaults)
    : QDialog(parent)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("FormImportOptions"));
    setWindowTitle(tr("Import Holidays"));
    auto *form = new QFormLayout;
    auto *years = new QHBoxLayout;
    m_firstYear = new QSpinBox(this);
    m_firstYear->setObjectName(QStringLiteral("SpinFirstYear"));
    m_lastYear = new QSpinBox(this);
    m_lastYear->setObjectName(QStringLiteral("SpinLastYear"));
    // The range comes before the values: a spin box cuts a value to its range, and Qt's own range
    // of 0 to 99 would turn 2024 into 99.
    for (QSpinBox *box : {m_firstYear, m_lastYear})
        box->setRange(DateText::FirstYear, DateText::LastYear);
    m_firstYear->setValue(defaults.firstYear);
    m_lastYear->setValue(defaults.lastYear);
    // The last year never comes before the first.
    connect(m_firstYear, &QSpinBox::valueChanged, m_lastYear, [this](int first) {
        // The test ends the play between the two handlers. With 2020 to 2024 shown, a first year
        // of 2026 moves the last to 2026; the other handler then finds 2026 not greater than 2026
        // and stops.
        if (m_lastYear->value() < first)
            m_lastYear->setValue(first);
    });
    connect(m_lastYear, &QSpinBox::valueChanged, m_firstYear, [this](int last) {
        if (m_firstYear->value() > last)
            m_firstYear->setValue(last);
    });
    years->addWidget(m_firstYear);
    //: Between the first and the last year.
    years->addWidget(new QLabel(tr("to"), this));
    years->addWidget(m_lastYear);
    years->addStretch();
    auto *yearsLabel = new QLabel(tr("Repeating events in the &years:"), this);
    // The row's field is a layout, so the label's mnemonic needs its target set by hand.
    yearsLabel->setBuddy(m_firstYear);
    form->addRow(yearsLabel, years);
    m_dayOff = new QCheckBox(tr("Holidays the file does not mark are &days off"), this);
    m_dayOff->setObjectName(QStringLiteral("CheckDayOff"));
    m_dayOff->setChecked(defaults.dayOff);
    form->addRow(m_dayOff);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(fileName, this);
    heading->setObjectName(QStringLiteral("LabelFile"));
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ImportOptions FormImportOptions::options() const
{
    // Starting from the defaults passes on unchanged whatever options have no control here.
    ImportOptions options = m_defaults;
    options.firstYear = m_firstYear->value();
    options.lastYear = m_lastYear->value();
    options.dayOff = m_dayOff->isChecked();
    return options;
}

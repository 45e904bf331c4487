/*
 * Offers the public holidays of a country or region over a span of years and adds them to the
 * holiday database. A change of country, region, year or kind leads to updateCount(), which looks
 * the holidays up, asks the service how many are new and tells the user. It keeps the list in
 * m_holidays only when there is something to add, and the Add button follows that. accept() hands
 * over this same list, so what is stored is what was last counted.
 */
#include "schedule/exchange/formpublicholidays.h"

#include "dialogs/message3dstate.h"
#include "platform/datetime/clock.h"
#include "support/messageask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FormPublicHolidays::FormPublicHolidays(QWidget *parent, PublicHolidayData data, const QString &databaseFile)
    : QDialog(parent)
    , m_data(std::move(data))
    , m_service(databaseFile)
    , m_databaseFile(databaseFile)
{
    setObjectName(QStringLiteral("FormPublicHolidays"));
    setWindowTitle(tr("Add Public Holidays"));
    auto *form = new QFormLayout;
    m_country = new QComboBox(this);
    m_country->setObjectName(QStringLiteral("ComboCountry"));
    for (const PublicCountry &country : m_data.countries())
        m_country->addItem(QStringLiteral("%1 (%2)").arg(country.name, country.code), country.code);
    // Without a country for the user's locale the box stays on its first entry, which Qt selects
    // when items go into an empty box.
    if (const PublicCountry *own = m_data.countryOf(QLocale()))
        m_country->setCurrentIndex(m_country->findData(own->code));
    form->addRow(tr("&Country:"), m_country);
    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("ComboRegion"));
    form->addRow(tr("&Region:"), m_region);

    // Runs before the label gets its buddy, because it creates m_firstYear.
    QHBoxLayout *years = createYearBoxes();
    // A label's mnemonic needs a widget to go to: the row's field is a layout.
    auto *yearsLabel = new QLabel(tr("&Years:"), this);
    yearsLabel->setBuddy(m_firstYear);
    form->addRow(yearsLabel, years);
    form->addRow(tr("Not days off:"), createKindBoxes());

    m_source = new QLabel(tr("From %1, holidays of the years %2 to %3.")
                              .arg(m_data.source())
                              .arg(m_data.firstYear())
                              .arg(m_data.lastYear()),
                          this);
    m_source->setObjectName(QStringLiteral("LabelSource"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelCount"));
    m_count->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(tr("&Add"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("CommandAdd"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    // Goes to this class's accept(), which stores first and closes only when that worked.
    connect(buttons, &QDialogButtonBox::accepted, this, &FormPublicHolidays::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_count);
    layout->addWidget(m_source);
    layout->addWidget(buttons);

    // Connected only now that all controls exist, since updateCount() uses the labels and the Add
    // button. The regions are refilled before counting, so that a region of the former country is
    // not looked up in the new one.
    connect(m_country, &QComboBox::currentIndexChanged, this, [this] {
        fillRegions();
        updateCount();
    });
    connect(m_region, &QComboBox::currentIndexChanged, this, &FormPublicHolidays::updateCount);
    connect(m_firstYear, &QSpinBox::valueChanged, this, &FormPublicHolidays::updateCount);
    connect(m_lastYear, &QSpinBox::valueChanged, this, &FormPublicHolidays::updateCount);
    // The country was selected before its signal was connected, so the first fill and count are
    // made by hand.
    fillRegions();
    updateCount();
}

FormPublicHolidays::~FormPublicHolidays() = default;

QHBoxLayout *FormPublicHolidays::createYearBoxes()
{
    // Today's year is pulled into the years the data covers. With data for 2015 to 2030, a clock
    // in 2028 gives 2028 to 2030, as 2032 is cut to the last year; a clock in 2035 gives 2030 to
    // 2030.
    const int thisYear = std::clamp(Clock::today().year(), m_data.firstYear(), m_data.lastYear());
    auto *years = new QHBoxLayout;
    m_firstYear = new QSpinBox(this);
    m_firstYear->setObjectName(QStringLiteral("SpinFirstYear"));
    m_lastYear = new QSpinBox(this);
    m_lastYear->setObjectName(QStringLiteral("SpinLastYear"));
    // Both boxes take the full range and do not push each other; updateCount() deals with a first
    // year after the last.
    for (QSpinBox *box : {m_firstYear, m_lastYear})
        box->setRange(m_data.firstYear(), m_data.lastYear());
    m_firstYear->setValue(thisYear);
    m_lastYear->setValue(std::min(thisYear + 4, m_data.lastYear()));
    years->addWidget(m_firstYear);
    //: Between the first and the last year.
    years->addWidget(new QLabel(tr("to"), this));
    years->addWidget(m_lastYear);
    years->addStretch();
    return years;
}

QHBoxLayout *FormPublicHolidays::createKindBoxes()
{
    // The other kinds the data knows, never days off.
    auto *kinds = new QHBoxLayout;
    const std::pair<const char *, QString> others[] = {
        {"bank", tr("Bank holidays")},
        {"optional", tr("Optional holidays")},
        {"school", tr("School holidays")},
        {"observance", tr("Observances")},
    };
    for (const auto &[type, text] : others) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QStringLiteral("Check_%1").arg(QString::fromLatin1(type)));
        // The untranslated type travels with the box, so options() can read it back whatever
        // language the caption is in.
        box->setProperty("type", QString::fromLatin1(type));
        connect(box, &QCheckBox::toggled, this, &FormPublicHolidays::updateCount);
        kinds->addWidget(box);
        m_kinds << box;
    }
    kinds->addStretch();
    return kinds;
}

void FormPublicHolidays::fillRegions()
{
    // Clearing and filling change the current index, which would run updateCount() on a
    // half-filled list. Signals stay blocked until the function returns, so callers count
    // afterwards themselves.
    const QSignalBlocker quiet(m_region);
    m_region->clear();
    const PublicCountry *country = m_data.country(m_country->currentData().toString());
    m_region->addItem(tr("The whole country"), QString());
    if (country) {
        // A region whose name is just its code is shown once, not as the code with itself in
        // brackets.
        for (const PublicRegion &region : country->regions)
            m_region->addItem(region.name == region.code ? region.code
                                                         : QStringLiteral("%1 (%2)").arg(region.name, region.code),
                              region.code);
    }
    // The entry for the whole country is always there, so a count of 1 means there is no region to
    // choose; three regions give 4.
    m_region->setEnabled(m_region->count() > 1);
}

PublicOptions FormPublicHolidays::options() const
{
    PublicOptions options;
    options.languages = QLocale().uiLanguages();
    // Only ticked kinds are added; with none ticked, the types stay as a new PublicOptions has
    // them.
    for (const QCheckBox *box : m_kinds) {
        if (box->isChecked())
            options.types << box->property("type").toString();
    }
    return options;
}

QString FormPublicHolidays::choiceName() const
{
    return m_data.nameOf(m_country->currentData().toString(), m_region->currentData().toString());
}

void FormPublicHolidays::updateCount()
{
    // Emptied first, so that every outcome but the last one below leaves nothing to store and the
    // Add button disabled.
    m_holidays.clear();
    QString why;
    const int first = m_firstYear->value(), last = m_lastYear->value();
    // Years in the wrong order skip the lookup and end, like a failed one, without a list; the
    // reason for them is filled in just below.
    const auto holidays = first > last
        ? std::nullopt
        : m_data.holidays(m_country->currentData().toString(), m_region->currentData().toString(), first, last,
                          options(), &why);
    if (first > last)
        why = tr("The first year comes after the last.");
    // Without a list the service is not asked. The empty answer used instead is never read, as the
    // missing list is tested first.
    const auto planned = holidays ? m_service.countNewHolidays(*holidays) : HolidayAnswer<HolidayService::AddCounts>{};
    const DatabaseStatus &status = planned.status;
    const HolidayService::AddCounts &counts = planned.value;
    if (!holidays) {
        m_count->setText(why);
    } else if (!status) {
        m_count->setText(HolidayDatabaseMessage(m_databaseFile, status));
    } else if (counts.added == 0) {
        m_count->setText(
            tr("All %n public holiday(s) of %1 are there already.", nullptr, counts.alreadyThere).arg(choiceName()));
    } else {
        // The whole list is kept, including holidays that are there already. If 12 of 50 are, the
        // text speaks of 38 to be added and 12 there.
        m_holidays = *holidays;
        // Both texts go into one arg() call, so a percent sign with a digit in a name is not taken
        // for a place to fill.
        m_count->setText(tr("%n public holiday(s) of %1 will be added%2.", nullptr, counts.added)
                             .arg(choiceName(),
                                  counts.alreadyThere > 0 ? tr(" (%n are there already)", nullptr, counts.alreadyThere)
                                                          : QString()));
    }
    m_add->setEnabled(!m_holidays.empty());
}

void FormPublicHolidays::accept()
{
    if (m_holidays.empty())
        return;
    // Stores the list of the last count without looking it up again.
    const auto added = m_service.addHolidays(m_holidays);
    if (!added) {
        MessageAsk::Tell(HolidayDatabaseMessage(m_databaseFile, added.status),
                         MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK, HolidayDatabaseTitle());
        // Returning without QDialog::accept() keeps the dialog open with its choices, so the user
        // can try again or cancel.
        return;
    }
    // Takes the number the service reports for this run, not the earlier forecast, and sets it
    // before closing, so that code run by the accepted signal finds it.
    m_added = added.value.added;
    QDialog::accept();
}

// What the user reads in German and French: every window's captions, menus,
// buttons, tooltips and screen-reader names, and the messages that tell why a
// file or the database cannot be used, with no English left in them.
#include "schedule/schedulefixture.h"

#include "common/messageanswer.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/formselectdate.h"
#include "dialogs/message3dstate.h"
#include "schedule/formholidaynew.h"
#include "schedule/exchange/formpublicholidays.h"
#include "schedule/exchange/interchangemenu.h"
#include "platform/widgets3d/sspanel.h"
#include "settings/filelocations.h"
#include "support/about.h"
#include "interchange/holidayfile.h"
#include "support/translators.h"
#include "testclient/formtestcalendar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// One language's run of the ShownTexts tests. The message texts are UTF-8 and are compared whole
// with what the program says, so a reworded message or translation has to be changed here as well.
struct LanguageCase
{
    const char *name;
    const char *locale;
    // The messages below, %1 the file's path.
    const char *brokenCsv;
    const char *brokenIcs;
    const char *linkToNothing;
};

// Each entry runs all three ShownTexts tests once more, so a further language needs its three
// messages in full, with %1 where the path goes.
const LanguageCase Languages[] = {
    {"German", "de_DE",
     "Nichts wurde importiert:\n%1, Zeile 3: „1994-07-32“ ist kein Datum (Daten bitte als 2025-12-25 oder "
     "25.12.2025 schreiben)",
     "Nichts wurde importiert:\n%1, Zeile 3: das Ereignis hat keinen Beginn (DTSTART)",
     "Die Feiertagsdatenbank\n%1\nkann nicht benutzt werden: sie ist eine symbolische Verknüpfung ins Leere.\n"
     "Der Kalender läuft ohne Feiertagsmarkierungen weiter."},
    {"French", "fr_FR",
     "Rien n'a été importé :\n%1, ligne 3 : « 1994-07-32 » n'est pas une date (écrivez les dates sous la forme "
     "2025-12-25 ou 25/12/2025)",
     "Rien n'a été importé :\n%1, ligne 3 : l'événement n'a pas de début (DTSTART)",
     "La base des jours fériés\n%1\nest inutilisable : c'est un lien symbolique vers rien.\n"
     "Le calendrier continue sans marquer les jours fériés."},
};

// Words of our English texts that neither German nor French uses.
const QSet<QString> EnglishWords = {
    QStringLiteral("the"),       QStringLiteral("is"),      QStringLiteral("are"),      QStringLiteral("not"),
    QStringLiteral("cannot"),    QStringLiteral("of"),      QStringLiteral("and"),      QStringLiteral("with"),
    QStringLiteral("has"),       QStringLiteral("this"),    QStringLiteral("that"),     QStringLiteral("to"),
    QStringLiteral("from"),      QStringLiteral("for"),     QStringLiteral("by"),       QStringLiteral("it"),
    QStringLiteral("its"),       QStringLiteral("you"),     QStringLiteral("yes"),      QStringLiteral("no"),
    QStringLiteral("add"),       QStringLiteral("delete"),  QStringLiteral("close"),    QStringLiteral("help"),
    QStringLiteral("exit"),      QStringLiteral("next"),    QStringLiteral("prior"),    QStringLiteral("previous"),
    QStringLiteral("today"),     QStringLiteral("month"),   QStringLiteral("year"),     QStringLiteral("week"),
    QStringLiteral("day"),       QStringLiteral("holiday"), QStringLiteral("holidays"), QStringLiteral("cancel"),
    QStringLiteral("recurring"), QStringLiteral("off"),     QStringLiteral("first"),    QStringLiteral("last"),
    QStringLiteral("telephone"), QStringLiteral("wk"),
};

// Returns the listed English words found in a text, in lower case and with repeats, for the
// failure message. Only whole words count: "Monthly" does not match "month".
QStringList englishIn(const QString &text)
{
    // Only ASCII letters make up a word, so an accented letter splits one: "événement" is looked
    // up as "v" and "nement".
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QStringList found;
    // The mnemonic marks go first, otherwise "Ne&xt" would be read as "Ne" and "xt" and slip
    // through.
    for (auto it = word.globalMatch(QString(text).remove(QLatin1Char('&'))); it.hasNext();) {
        const QString w = it.next().captured().toLower();
        if (EnglishWords.contains(w))
            found << w;
    }
    return found;
}

// Appends to the caller's list and calls itself for each submenu, so entries at every depth are
// reached. It ends only because no menu contains itself.
void addActionTexts(QWidget *holder, QStringList &texts)
{
    for (QAction *action : holder->actions()) {
        texts << action->text() << action->toolTip() << action->statusTip();
        if (action->menu()) {
            texts << action->menu()->title();
            addActionTexts(action->menu(), texts);
        }
    }
}

// Every text the window shows or speaks, with where it was found.
QStringList shownTexts(QWidget *window)
{
    // The search goes through all levels and takes hidden widgets too; the window itself is not
    // among its children and is put in front.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QStringList found;
    for (QWidget *w : widgets) {
        QStringList texts{w->windowTitle(), w->toolTip(), w->statusTip(), w->whatsThis()};
        // A widget may have no accessible interface. Where it has one, the spoken name may equal
        // the visible text; such repeats do no harm, as each text is judged by itself.
        if (QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(w))
            texts << spoken->text(QAccessible::Name) << spoken->text(QAccessible::Description);
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
        // Only the column headings are taken, not the cells. A column without a heading gives an
        // empty string, which is dropped below.
        if (auto *table = qobject_cast<QTableView *>(w); table && table->model()) {
            for (int c = 0; c < table->model()->columnCount(); ++c)
                texts << table->model()->headerData(c, Qt::Horizontal).toString();
        }
        addActionTexts(w, texts);
        for (const QString &text : texts) {
            // An entry reads like "QPushButton okButton: Close". expectNoEnglishIn cuts at the
            // first ": ", so the separator must stay the same in both places.
            if (!text.isEmpty())
                found << w->metaObject()->className() + QStringLiteral(" ") + w->objectName() + QStringLiteral(": ")
                        + text;
        }
    }
    return found;
}

// The fixture's holiday descriptions are the user's own words, shown as they are.
void expectNoEnglishIn(QWidget *window, const QStringList &descriptions)
{
    const QStringList texts = shownTexts(window);
    // A window that yields no texts would pass the loop below unnoticed, so at least three are
    // required.
    EXPECT_GT(texts.size(), 2) << window->metaObject()->className();
    for (const QString &text : texts) {
        // The part after the place; the class and object names are ours, not the user's.
        QString shown = text.section(QStringLiteral(": "), 1);
        // A holiday named "Boxing Day" would otherwise be reported for its "day". The description
        // is cut out wherever it stands in the text, but only in the same spelling and case.
        for (const QString &description : descriptions)
            shown.remove(description);
        EXPECT_TRUE(englishIn(shown).isEmpty()) << text.toStdString();
    }
}

class ShownTexts : public ScheduleTest, public testing::WithParamInterface<LanguageCase>
{
protected:
    // The locale and the translators have to be in place before a test builds its first window,
    // because widgets take their texts when they are made.
    void SetUp() override
    {
        const QLocale locale(QString::fromLatin1(GetParam().locale));
        QLocale::setDefault(locale);
        const QString bin = QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR")) + QLatin1Char('/');
        ASSERT_TRUE(InstallTranslators(LocateProgramFiles(bin).translationDirectory, locale));
    }
    // The choosers and the default locale belong to the whole process, not to this fixture; left
    // as they are, they would carry over into the next test.
    void TearDown() override
    {
        InterchangeMenu::SetFileChooser({});
        InterchangeMenu::SetOptionsChooser({});
        ScheduleTest::TearDown();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void expectNoEnglish(QWidget *window) const
    {
        // The descriptions are read afresh on each call, one to a line, so they match what the
        // database holds at that moment.
        expectNoEnglishIn(window, db(QStringLiteral("SELECT Description FROM Holidays")).split(QLatin1Char('\n')));
    }
    // Looks the action up by object name and gives null when there is none. The callers use the
    // result unchecked, so the schedule must be open and the name exact.
    QAction *item(const char *name) const { return schedule->findChild<QAction *>(QString::fromLatin1(name)); }

    // Collects every message text in order. It is declared before the answer whose callback writes
    // to it, and so is destroyed after it.
    QStringList told;
    TestSupport::MessageAnswer answer{[this](const QString &text, int, const QString &) {
        told << text;
        return MessageStyle::IDOK;
    }};
};

TEST_P(ShownTexts, EveryWindowWithoutEnglish)
{
    openSchedule();
    // A failed ASSERT inside openSchedule leaves only that function; without this check the test
    // would go on with windows that may not exist.
    ASSERT_FALSE(HasFatalFailure());
    expectNoEnglish(calendar.get());
    expectNoEnglish(schedule);
    FormHolidayNew newHoliday(schedule);
    expectNoEnglish(&newHoliday);
    FormSelectDate select(calendar.get());
    expectNoEnglish(&select);
    Form3DMsgBox box;
    expectNoEnglish(&box);
    FormTestCalendar client;
    expectNoEnglish(&client);

    Globals.HelpFile = qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/OrvClndr.Hlp");
    bool seen = false;
    // Runs while the trigger below is held up by the modal dialog. The window is closed whatever
    // its type, so a wrong one fails the test through "seen" instead of blocking it.
    ModalWatch watch({[&](QWidget *window) {
        auto *dialog = qobject_cast<FormPublicHolidays *>(window);
        seen = dialog != nullptr;
        // The data set's name ("date-holidays 3.39.2") is a proper name.
        expectNoEnglishIn(window,
                          db(QStringLiteral("SELECT Description FROM Holidays")).split(QLatin1Char('\n'))
                              << (dialog ? dialog->source() : QString()));
        window->close();
    }});
    item("MenuPublicHolidays")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();

    QString about;
    ModalWatch aboutWatch({[&](QWidget *window) {
        if (auto *box = qobject_cast<Form3DMsgBox *>(window))
            about = box->panel3DBox()->caption();
        window->close();
    }});
    ShowAbout();
    EXPECT_TRUE(englishIn(about).isEmpty()) << about.toStdString();
    // Also proves that the box was really read: had another window come up, the text would be
    // empty and the check for English would pass.
    EXPECT_TRUE(about.contains(QStringLiteral("(555) 014-2200"))) << about.toStdString();
}

TEST_P(ShownTexts, WhyAFileCannotBeImported)
{
    openSchedule();
    ASSERT_FALSE(HasFatalFailure());
    QTemporaryDir files;
    const QString csv = files.filePath(QStringLiteral("broken.csv"));
    TestSupport::store(csv, "Description,Date\nGood,1994-07-01\nBad,1994-07-32\n");
    const QString ics = files.filePath(QStringLiteral("broken.ics"));
    TestSupport::store(ics,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Fair\r\nEND:VEVENT\r\n"
                       "END:VCALENDAR\r\n");
    // Accepts the import options as they come, so that no dialog waits for the user.
    InterchangeMenu::SetOptionsChooser([](QWidget *, const QString &, ImportOptions &) { return true; });
    for (const QString &path : {csv, ics}) {
        // The path is captured by value, since the chooser stays set after this turn of the loop.
        InterchangeMenu::SetFileChooser([path](QWidget *, bool) { return path; });
        item("MenuImport")->trigger();
    }
    // The whole list is compared, so each file must give exactly one message, the CSV file's
    // first.
    EXPECT_EQ(told,
              (QStringList{QString::fromUtf8(GetParam().brokenCsv).arg(csv),
                           QString::fromUtf8(GetParam().brokenIcs).arg(ics)}));
}

TEST_P(ShownTexts, WhyTheDatabaseCannotBeUsed)
{
    TestSupport::resetProgram(QDate(1994, 6, 1));
    const QString path = Globals.DatabasePath + QStringLiteral("holidays.mdb");
    // The link's target is never created. The link has to be there before the calendar is made and
    // shown.
    ASSERT_TRUE(QFile::link(Globals.DatabasePath + QStringLiteral("gone.mdb"), path));
    Globals.HolidaysChanged = true;
    calendar = std::make_unique<FormCalendar>();
    calendar->show();
    // The message may come only after show() has returned, so the test waits for it; the
    // comparison then allows no second one.
    ASSERT_TRUE(TestSupport::waitFor([this] { return !told.isEmpty(); }));
    EXPECT_EQ(told, QStringList{QString::fromUtf8(GetParam().linkToNothing).arg(path)});
}

// The language's name becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Translations, ShownTexts, testing::ValuesIn(Languages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A large import from the schedule's File menu: the progress it shows, Cancel
// and the program's end while it adds (nothing of it is kept), and the wait for
// another program's write lock, told in the dialog.
#include "common/messageanswer.h"
#include "dialogs/message3dstate.h"
#include "schedule/exchange/interchangemenu.h"
#include "schedulefixture.h"
#include "settings/filelocations.h"
#include "support/endrequests.h"
#include "support/translators.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

#include <sys/stat.h>
#include <functional>

namespace {

constexpr int BigFileRows = 300000;

class ImportProgressTest : public ScheduleTest
{
protected:
    void SetUp() override
    {
        // The English catalogue, as the program installs it: it holds the plural forms.
        const QString bin = qEnvironmentVariable("ORV_BIN_DIR") + QLatin1Char('/');
        ASSERT_TRUE(InstallTranslators(LocateProgramFiles(bin).translationDirectory, QLocale(QStringLiteral("en_US"))));
        openSchedule();
        Globals.HolidaysChanged = false;
        // The import's own years and Day Off, as the dialog offers them.
        InterchangeMenu::SetOptionsChooser([](QWidget *, const QString &, ImportOptions &) { return true; });
    }
    void TearDown() override
    {
        InterchangeMenu::SetFileChooser({});
        InterchangeMenu::SetOptionsChooser({});
        ScheduleTest::TearDown();
    }

    // Picks a CSV file of `count` new holidays in the next file dialog.
    void chooseFileOf(int count)
    {
        QByteArray csv = "Description,Date\n";
        for (int i = 0; i < count; ++i)
            csv += "Imported " + QByteArray::number(i) + ",2030-01-01\n";
        const QString path = files.filePath(QStringLiteral("many.csv"));
        TestSupport::store(path, csv);
        InterchangeMenu::SetFileChooser([path](QWidget *, bool) { return path; });
    }

    // Calls `act` with the import's progress dialog each time it is looked at
    // while it shows; true once `act` returns true.
    void watchProgress(const std::function<bool(QProgressDialog *)> &act)
    {
        auto *timer = new QTimer(schedule);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            QProgressDialog *dialog = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<QProgressDialog *>(window);
                    found && found->objectName() == QLatin1String("ImportProgress"))
                    dialog = found;
            }
            if (dialog && dialog->isVisible() && act(dialog))
                timer->stop();
        });
        timer->start();
    }

    QString count() const { return db(QStringLiteral("SELECT count(*) FROM Holidays;")); }

    // Another program's connection holding the write lock, while `act` runs.
    void withTheLockHeldElsewhere(const std::function<void(QSqlDatabase &other)> &act)
    {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(dbPath);
            ASSERT_TRUE(other.open());
            ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
            act(other);
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    void import() const { schedule->findChild<QAction *>(QStringLiteral("MenuImport"))->trigger(); }

    QTemporaryDir files;
    QStringList told;
    TestSupport::MessageAnswer answer{[this](const QString &text, int, const QString &) {
        told << text;
        return MessageStyle::IDYES;
    }};
};

TEST_F(ImportProgressTest, CancelWhileAddingShowsHowFarAndKeepsNothing)
{
    chooseFileOf(BigFileRows);
    int maximum = 0;
    QString label;
    watchProgress([&](QProgressDialog *dialog) {
        if (!dialog->labelText().startsWith(QStringLiteral("Adding")) || dialog->value() <= 0)
            return false;
        maximum = dialog->maximum();
        label = dialog->labelText();
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        return true;
    });
    import();
    EXPECT_EQ(told,
              QStringList{
                  QStringLiteral("Found %1 holidays in %1 records.\nAdd %1 holidays from many.csv?").arg(BigFileRows)});
    EXPECT_EQ(label, QStringLiteral("Adding %1 holidays...").arg(BigFileRows));
    EXPECT_EQ(maximum, BigFileRows);
    EXPECT_EQ(count(), QString::number(FixtureRows));
    EXPECT_EQ(rows(), FixtureRows);
    EXPECT_FALSE(Globals.HolidaysChanged);
}

// SIGTERM while the rows are being added: the program's loop ends, and the
// import with it, before the last row and without a row of it kept.
TEST_F(ImportProgressTest, AnEndRequestWhileAddingEndsTheProgramAndKeepsNothing)
{
    chooseFileOf(BigFileRows);
    EndRequests ends;
    QObject::connect(&ends, &EndRequests::endRequested, calendar.get(), &FormCalendar::Terminate);
    QObject::connect(calendar.get(), &FormCalendar::ended, qApp, [] { QCoreApplication::exit(0); });
    int doneAtTheEnd = 0;
    watchProgress([&](QProgressDialog *dialog) {
        if (!dialog->labelText().startsWith(QStringLiteral("Adding")) || dialog->value() <= 0)
            return false;
        doneAtTheEnd = dialog->value();
        std::raise(SIGTERM);
        return true;
    });
    bool importReturned = false;
    QTimer::singleShot(0, qApp, [&] {
        import();
        importReturned = true;
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(importReturned);
    EXPECT_GT(doneAtTheEnd, 0);
    EXPECT_LT(doneAtTheEnd, BigFileRows);
    EXPECT_EQ(count(), QString::number(FixtureRows));
}

// Another program holds the write lock: the dialog says that the import waits,
// and the import goes on once the lock is free.
TEST_F(ImportProgressTest, TheWaitForAnotherProgramsLockIsShown)
{
    chooseFileOf(3);
    withTheLockHeldElsewhere([&](QSqlDatabase &other) {
        QString shown;
        watchProgress([&](QProgressDialog *dialog) {
            if (!dialog->labelText().startsWith(QStringLiteral("Waiting")))
                return false;
            shown = dialog->labelText();
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            return true;
        });
        import();
        EXPECT_EQ(shown, QStringLiteral("Waiting for another program that is writing to the holiday database..."));
        EXPECT_EQ(count(), QString::number(FixtureRows + 3));
        EXPECT_TRUE(Globals.HolidaysChanged);
    });
}

// Cancel while another program holds the write lock ends the wait at once, not
// when the lock's five seconds are over, and adds nothing.
TEST_F(ImportProgressTest, CancelEndsTheWaitForAnotherProgramsLock)
{
    chooseFileOf(3);
    withTheLockHeldElsewhere([&](QSqlDatabase &) {
        QElapsedTimer sinceCancel;
        watchProgress([&](QProgressDialog *dialog) {
            if (!dialog->labelText().startsWith(QStringLiteral("Waiting")))
                return false;
            sinceCancel.start();
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
            return true;
        });
        import();
        ASSERT_TRUE(sinceCancel.isValid()) << "the wait was never shown";
        // The lock is still held: only Cancel can have ended the wait this soon.
        EXPECT_LT(sinceCancel.elapsed(), 2500);
        EXPECT_EQ(count(), QString::number(FixtureRows));
    });
}

} // namespace

namespace {

// A pipe chosen to import from is refused with a reason: opening it would hold
// the window until some program wrote into it.
TEST_F(ImportProgressTest, APipeIsRefusedNotWaitedFor)
{
    const QString pipe = files.filePath(QStringLiteral("holidays.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    InterchangeMenu::SetFileChooser([pipe](QWidget *, bool) { return pipe; });
    import();
    EXPECT_EQ(told, QStringList{QStringLiteral("%1 cannot be read: it is no file.").arg(pipe)});
    EXPECT_EQ(count(), QString::number(FixtureRows));
}

} // namespace

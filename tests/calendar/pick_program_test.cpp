// The picker as a shell script uses it: the real OrvClndr --pick in a real X
// window, keys typed by xdotool, the answer read from its output and status.
#include "calendarprocess.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Generous: the picker's window may take long to map on a loaded machine.
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class Picker
{
public:
    explicit Picker(const QStringList &args, const QString &lang = QStringLiteral("en_US.UTF-8"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("LC_ALL"), lang);
        m_process.setProcessEnvironment(env);
        m_process.start(TestSupport::programPath(QStringLiteral("OrvClndr")),
                        QStringList{QStringLiteral("--pick"), QStringLiteral("--title"), Title} + args);
    }
    ~Picker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Types the keys into the picker's window once it is on the screen.
    bool type(const QStringList &keys)
    {
        const QString window = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QLatin1Char('^') + Title + QLatin1Char('$')})
                                   .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty())
            return false;
        run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QProcess key;
        key.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
        return key.waitForFinished(10000) && key.exitCode() == 0;
    }

    Outcome finish()
    {
        Outcome r;
        if (!m_process.waitForFinished(60000))
            return r;
        r.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        r.out = QString::fromUtf8(m_process.readAllStandardOutput());
        r.err = QString::fromUtf8(m_process.readAllStandardError());
        return r;
    }

private:
    static inline const QString Title = QStringLiteral("Pick a date for the test");
    QProcess m_process;
};

TEST(PickProgram, EnterAtOncePrintsTodayInIso)
{
    const QDate before = QDate::currentDate();
    Picker picker({});
    ASSERT_TRUE(picker.type({QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    // Either side of midnight, the day the picker saw.
    EXPECT_TRUE(r.out == before.toString(Qt::ISODate) + QLatin1Char('\n')
                || r.out == QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('\n'))
        << qPrintable(r.out);
}

TEST(PickProgram, StartsOnTheDateAndWritesTheFormat)
{
    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25"), QStringLiteral("--format"),
                   QStringLiteral("%d.%m.%Y")});
    ASSERT_TRUE(picker.type({QStringLiteral("Right"), QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("26.12.1994\n"));
}

TEST(PickProgram, EscapeCancelsAndPrintsNothing)
{
    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")});
    ASSERT_TRUE(picker.type({QStringLiteral("Right"), QStringLiteral("Escape")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QString());
}

TEST(PickProgram, ABadDateIsAUsageError)
{
    Picker picker({QStringLiteral("--date"), QStringLiteral("13/45/1994")});
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral("OrvClndr: '13/45/1994' is not a date\n"));
}

TEST(PickProgram, IsoOutputInEveryLocale)
{
    for (const QString &lang : {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8"), QStringLiteral("ar_EG.UTF-8")}) {
        Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")}, lang);
        ASSERT_TRUE(picker.type({QStringLiteral("Down"), QStringLiteral("Return")})) << qPrintable(lang);
        const Outcome r = picker.finish();
        EXPECT_EQ(r.exitCode, 0) << qPrintable(lang);
        EXPECT_EQ(r.out, QStringLiteral("1995-01-01\n")) << qPrintable(lang);
    }
}

TEST(PickProgram, LeavesARunningCalendarAndItsLinkAlone)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start());
    LinkRecorder recorder;
    ASSERT_TRUE(recorder.start());
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const uint owner = bus->servicePid(QStringLiteral("org.orvan.OrvClndr")).value();

    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")});
    ASSERT_TRUE(picker.type({QStringLiteral("Page_Up"), QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("1995-01-25\n"));

    calendar.settle();
    EXPECT_TRUE(calendar.isRunning());
    EXPECT_EQ(bus->servicePid(QStringLiteral("org.orvan.OrvClndr")).value(), owner);
    // The calendar may refresh itself when it gets the focus back, but nothing
    // the picker showed reaches it or its linked programs.
    for (const QString &shown : {QStringLiteral("12/25/1994"), QStringLiteral("1/25/1995")}) {
        EXPECT_NE(calendar.request(Items::Date), shown);
        for (const LinkRecorder::Notification &n : recorder.log())
            EXPECT_FALSE(n.value.contains(shown)) << n;
    }
}

} // namespace

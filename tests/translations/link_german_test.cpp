// What other programs read stays English in every language: the real OrvClndr
// in German, read by gdbus, a client we did not write.
#include "calendar/calendarprocess.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// Starts the calendar process under a German locale and drives it over the session bus with gdbus,
// as one long-running monitor and as a short-lived client per call. The monitor must be attached
// before the first property is set, because the status texts are checked twice: as Get returns
// them, and as the sequence of changes the monitor printed. Once Close has ended the process, its
// settings file is read for English keys and values.
const QStringList Target = {QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.orvan.OrvClndr"),
                            QStringLiteral("--object-path"), QStringLiteral("/FormCalendar")};

QString gdbus(const QString &call, const QStringList &rest)
{
    QProcess p;
    p.start(QStringLiteral("gdbus"),
            QStringList{QStringLiteral("call")} + Target + QStringList{QStringLiteral("--method"), call} + rest);
    // gdbus reports errors on standard error, so a failed call returns an empty string here and
    // shows up in the caller's comparison.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The interface name goes first for both Get and Set. Set also needs the value in GVariant text
// form, such as <'1994-06-01'>, and Get answers with a printed tuple such as (<'01.06.1994'>,).
QString property(const QString &method, const QStringList &rest)
{
    return gdbus(QStringLiteral("org.freedesktop.DBus.Properties.") + method,
                 QStringList{QStringLiteral("org.orvan.OrvClndr.FormCalendar")} + rest);
}

TEST(GermanCalendar, StatusTextsAndSettingsKeysStayEnglish)
{
    CalendarProcess calendar;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    // LC_ALL and LANGUAGE both take precedence over LANG, so either one inherited from the
    // tester's shell could undo the German setting.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    calendar.process().setProcessEnvironment(env);
    ASSERT_TRUE(calendar.start([](const QString &dir) { QFile::remove(dir + QStringLiteral("/orvuser.ini")); }));
    // Its German catalogue lies beside it, as beside the built program.
    ASSERT_TRUE(QFile::exists(calendar.directory() + QStringLiteral("/orvan_de.qm")));

    QProcess monitor;
    monitor.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("monitor")} + Target);
    QString seen;
    // A change made before the monitor is listening would be lost and the count of three below
    // would fall short. Each read drains the pipe, so the output is gathered in seen.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen.contains(QStringLiteral("is owned by"));
    }));

    // The calendar runs in German: its caption is the German short date.
    property(QStringLiteral("Set"), {QStringLiteral("TextLinkCalendar"), QStringLiteral("<'1994-06-01'>")});
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("Caption")}), QStringLiteral("(<'01.06.1994'>,)"));
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("TextLinkStatus")}),
              QStringLiteral("(<'New Date From Link'>,)"));
    property(QStringLiteral("Set"), {QStringLiteral("TextLinkCalendar"), QStringLiteral("<'kein Datum'>")});
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("TextLinkStatus")}),
              QStringLiteral("(<'Bad Date, Reenter'>,)"));
    gdbus(QStringLiteral("org.orvan.OrvClndr.FormCalendar.Close"), {});
    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    // The monitor is a process of its own and may print the last change only after the calendar
    // has gone.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen.contains(QStringLiteral("terminated"));
    })) << seen.toStdString();
    monitor.kill();
    monitor.waitForFinished();

    QStringList statuses;
    static const QRegularExpression status(QStringLiteral("'TextLinkStatus': <'([^']*)'>"));
    for (auto it = status.globalMatch(seen); it.hasNext();)
        statuses << it.next().captured(1);
    // Stops here on a wrong count, since the lines below index the list. The three are the good
    // date, the bad date and the exit.
    ASSERT_EQ(statuses.size(), 3) << seen.toStdString();
    EXPECT_EQ(statuses[0], QStringLiteral("New Date From Link"));
    EXPECT_EQ(statuses[1], QStringLiteral("Bad Date, Reenter"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^orvclndr terminated at \\d\\d:\\d\\d:\\d\\d$"))
                    .match(statuses[2])
                    .hasMatch())
        << statuses[2].toStdString();

    QFile settings(calendar.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    // The leading newline ties a key to the start of its line, so "Left=" cannot match the tail of
    // a longer key. The section header may open the file and so goes without.
    for (const char *line : {"[Calendar]", "\nLeft=", "\nAlways On Top=False", "\nShow Holidays=True",
                             "\nHolidays Screen Maximized=False", "\nHolidays Width=8200"})
        EXPECT_TRUE(written.contains(line)) << line << " in\n" << written.toStdString();
}

} // namespace

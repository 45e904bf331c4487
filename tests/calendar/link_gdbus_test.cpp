// The interface as a program we did not write sees it: gdbus against the real OrvClndr.
#include "calendarprocess.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

// The address arguments that call, introspect and monitor share. The subcommand has to stand
// before them, so each use puts it in front of this list.
const QStringList Target = {QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.orvan.OrvClndr"),
                            QStringLiteral("--object-path"), QStringLiteral("/FormCalendar")};

struct Result
{
    int exitCode;
    QString out;
    QString err;
};

// Runs gdbus to its end and blocks for up to ten seconds meanwhile. The output is trimmed because
// gdbus ends it with a newline, which would spoil exact comparisons such as (<''>,).
Result gdbus(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("gdbus"), args);
    p.waitForFinished(10000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// Calls a method of the standard properties interface. The interface name is the first argument
// for Get and Set alike, so rest holds only what follows: the item name for Get, the item name and
// a value in GVariant text, such as <'6/1/1994'>, for Set.
Result property(const QString &method, const QStringList &rest)
{
    return gdbus(QStringList{QStringLiteral("call")} + Target
                 + QStringList{QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.") + method,
                               QStringLiteral("org.orvan.OrvClndr.FormCalendar")}
                 + rest);
}

class GdbusClient : public testing::Test
{
protected:
    void SetUp() override
    {
        // scripts/setup installs it (libglib2.0-bin): missing is a broken set-up, not a skip.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
            << "gdbus is not installed; run scripts/setup";
        ASSERT_TRUE(calendar.start());
    }

    // gtest builds a new fixture for each test, so each gets its own calendar process and no item
    // text is left over from another test.
    CalendarProcess calendar;
};

TEST_F(GdbusClient, IntrospectionShowsTheItemsAndCommands)
{
    const Result r = gdbus(QStringList{QStringLiteral("introspect")} + Target);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("interface org.orvan.OrvClndr.FormCalendar")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("readwrite s TextLinkCalendar")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("readonly s TextLinkStatus")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("readonly s Caption")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Activate();")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Close();")));
}

TEST_F(GdbusClient, SetMovesTheCalendarAndMonitorSeesEveryWriteInOrder)
{
    // The monitor must be subscribed before the first Set: the bus does not repeat signals for a
    // listener that comes later.
    QProcess monitor;
    monitor.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("monitor")} + Target);
    QString seen;
    // gdbus names the owner once it has subscribed.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        // Reading empties the process buffer, so each piece is added to seen; a line may arrive in
        // several reads.
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen.contains(QStringLiteral("is owned by"));
    }));

    for (const char *date : {"6/1/1994", "12/25/1994"}) {
        const Result set = property(QStringLiteral("Set"),
                                    {QStringLiteral("TextLinkCalendar"),
                                     QStringLiteral("<'%1'>").arg(QLatin1String(date))});
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    }
    const Result date = property(QStringLiteral("Get"), {QStringLiteral("TextLinkCalendar")});
    EXPECT_EQ(date.out, QStringLiteral("(<'12/25/1994'>,)"));
    const Result status = property(QStringLiteral("Get"), {QStringLiteral("TextLinkStatus")});
    EXPECT_EQ(status.out, QStringLiteral("(<'New Date From Link'>,)"));
    const Result caption = property(QStringLiteral("Get"), {QStringLiteral("Caption")});
    EXPECT_EQ(caption.out, QStringLiteral("(<'12/25/1994'>,)"));

    // The end of the signal, with its empty list of invalidated names, is part of the text so that
    // a line read halfway does not count. Each Set announces the date twice, so a count of two
    // means that the last expected announcement has arrived.
    const QString lastWrite = QStringLiteral("{'TextLinkCalendar': <'12/25/1994'>}, @as [])");
    ASSERT_TRUE(TestSupport::waitFor([&] {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen.count(lastWrite) == 2;
    })) << seen.toStdString();
    monitor.kill();
    monitor.waitForFinished();

    QStringList writes;
    for (const QString &line : seen.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("PropertiesChanged")))
            continue;
        // Keeps the changed item from brace to brace, both included. The first closing brace is
        // the right one since no value here contains a brace.
        const int from = line.indexOf(QLatin1Char('{'));
        writes.append(line.mid(from, line.indexOf(QLatin1Char('}')) - from + 1));
    }
    // One Set gives three announcements: the text as sent, the status, then the date written back.
    // The write back is announced even when the text is the same, and no change of Caption appears
    // among them.
    EXPECT_EQ(writes,
              (QStringList{
                  QStringLiteral("{'TextLinkCalendar': <'6/1/1994'>}"),
                  QStringLiteral("{'TextLinkStatus': <'New Date From Link'>}"),
                  QStringLiteral("{'TextLinkCalendar': <'6/1/1994'>}"),
                  QStringLiteral("{'TextLinkCalendar': <'12/25/1994'>}"),
                  QStringLiteral("{'TextLinkStatus': <'New Date From Link'>}"),
                  QStringLiteral("{'TextLinkCalendar': <'12/25/1994'>}"),
              }))
        << seen.toStdString();
}

TEST_F(GdbusClient, StatusAndCaptionCannotBeSet)
{
    for (const char *name : {"TextLinkStatus", "Caption"}) {
        const Result r = property(QStringLiteral("Set"), {QLatin1String(name), QStringLiteral("<'x'>")});
        EXPECT_NE(r.exitCode, 0) << name;
    }
    // A refused Set leaves the status at its start value too, so the refusal is told by the error
    // alone.
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("TextLinkStatus")}).out, QStringLiteral("(<''>,)"));
}

// Only a string can be a date text, and no date text is that long: such a Set
// is refused as invalid, and nothing is stored or announced.
TEST_F(GdbusClient, SetWithAnythingButAShortStringIsInvalid)
{
    // 257 characters is one more than the limit; the quotes belong to the GVariant text and are
    // not counted.
    const QString tooLong = QStringLiteral("<'%1'>").arg(QString(257, QLatin1Char('7')));
    // The error names the type of the value sent, not the call's signature (ssv).
    const struct
    {
        QString value;
        // A part of the expected error text. For a wrong type it ends in the D-Bus signature of
        // the sent value: as for an array of strings, ay for bytes, (is) for a struct of integer
        // and string.
        QString says;
    } cases[] = {
        {QStringLiteral("<int32 42>"), QStringLiteral("not i")},
        {QStringLiteral("<['12/25/1994']>"), QStringLiteral("not as")},
        {QStringLiteral("<b'12/25/1994'>"), QStringLiteral("not ay")},
        {QStringLiteral("<objectpath '/x'>"), QStringLiteral("not o")},
        {QStringLiteral("<<'12/25/1994'>>"), QStringLiteral("not v")},
        {QStringLiteral("<(1, 'x')>"), QStringLiteral("not (is)")},
        {tooLong, QStringLiteral("at most 256 characters")},
    };
    for (const auto &c : cases) {
        const Result r = property(QStringLiteral("Set"), {QStringLiteral("TextLinkCalendar"), c.value});
        EXPECT_NE(r.exitCode, 0) << c.value.left(40).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")))
            << c.value.left(40).toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.value.left(40).toStdString() << ": " << r.err.toStdString();
    }
    // One process took every case in turn, so empty items here show that none of the values was
    // stored.
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("TextLinkCalendar")}).out, QStringLiteral("(<''>,)"));
    EXPECT_EQ(property(QStringLiteral("Get"), {QStringLiteral("TextLinkStatus")}).out, QStringLiteral("(<''>,)"));
    const Result all = gdbus(QStringList{QStringLiteral("call")} + Target
                             + QStringList{QStringLiteral("--method"),
                                           QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
                                           QStringLiteral("org.orvan.OrvClndr.FormCalendar")});
    EXPECT_TRUE(all.out.contains(QStringLiteral("'TextLinkCalendar': <''>"))) << all.out.toStdString();
}

TEST_F(GdbusClient, CloseEndsTheProgram)
{
    const Result r = gdbus(
        QStringList{QStringLiteral("call")} + Target
        + QStringList{QStringLiteral("--method"), QStringLiteral("org.orvan.OrvClndr.FormCalendar.Close")});
    // Exit code 0 means that the reply to Close reached the client before the program went away.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(calendar.process().waitForFinished(10000));
}

} // namespace

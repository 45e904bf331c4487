// Without a session bus the calendar still runs and says so once.
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

TEST(CalendarWithoutBus, RunsAndSaysOnceThatTheLinkIsUnavailable)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    // An empty runtime directory holds no bus socket to fall back on.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess calendar;
    calendar.setProcessEnvironment(env);
    const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
    // Its holiday database is created in the working directory: the program's own.
    calendar.setWorkingDirectory(QFileInfo(program).absolutePath());
    calendar.start(program, {});
    ASSERT_TRUE(calendar.waitForStarted());

    QString err;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        err += QString::fromLocal8Bit(calendar.readAllStandardError());
        return err.contains(QLatin1Char('\n'));
    }));
    // Still running a while later, and nothing more to say.
    EXPECT_FALSE(calendar.waitForFinished(1500));
    err += QString::fromLocal8Bit(calendar.readAllStandardError());
    calendar.kill();
    calendar.waitForFinished();

    // The offscreen platform of the tests may add notes of its own; about the
    // bus there is exactly one line.
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList aboutBus = lines.filter(
        QRegularExpression(QStringLiteral("bus|link|instance"), QRegularExpression::CaseInsensitiveOption));
    EXPECT_EQ(aboutBus,
              QStringList{QStringLiteral("OrvClndr: no session bus; the date link and the "
                                         "single-instance check are not available")})
        << err.toStdString();
}

} // namespace

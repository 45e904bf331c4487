// The session manager ends a session by sending the application a Quit event;
// the calendar then ends as a close does. (In a program of its own: the end
// leaves this test program's event loop ended.)
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "support/endrequests.h"
#include "support/inisettings.h"
#include "state/programstate.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <csignal>

namespace {

class EndOfSession : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram();
        calendar = std::make_unique<FormCalendar>();
        QObject::connect(calendar->link(), &LinkSource::itemWritten, calendar.get(),
                         [this](const QString &, const QString &value) { statuses << value; });
        QObject::connect(&ends, &EndRequests::endRequested, calendar.get(), &FormCalendar::Terminate);
        calendar->show();
        ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
    }

    void expectEndedAsByClose()
    {
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("orvclndr terminated at ")));
        EXPECT_TRUE(TestSupport::contentOf(Globals.AppPath + SettingsFileName).startsWith("[Calendar]\nLeft="));
    }

    EndRequests ends;
    std::unique_ptr<FormCalendar> calendar;
    QStringList statuses;
};

TEST_F(EndOfSession, TheSessionManagersQuitRunsTerminate)
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    expectEndedAsByClose();
}

TEST_F(EndOfSession, SigtermReachesTheEventLoopAndRunsTerminate)
{
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !statuses.isEmpty(); }));
    expectEndedAsByClose();
}

} // namespace

#pragma once

#include "calendar/calendarcommands.h"
#include "calendar/calendarmenu.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "common/calendarwindow.h"
#include "common/testsupport.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "support/state/programstate.h"

#include <QTest>

// A calendar window on screen from the start, today pinned to 1 June 1994.
class NavigationTest : public TestSupport::CalendarWindowTest
{
protected:
    void SetUp() override { open(); }
};

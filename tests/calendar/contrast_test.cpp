/*
 * Shows the calendar and the message box under the DarkPalette fixture and passes their captioned
 * widgets to expectReadable() one by one. The calendar is checked directly once it is exposed and
 * has a current date. The message box is modal, so its checks run in a callback given to
 * ModalAnswer beforehand, while ShowMessage3D() has not yet returned.
 */
#include "calendar/controls/celllook.h"
#include "calendar/controls/daybox.h"
#include "calendar/formcalendar.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "state/programstate.h"
#include "common/contrast.h"
#include "common/modalanswer.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

// With a dark desktop palette every caption of the calendar and of the message
// box stays readable: the contrast of its letters against its back, measured on
// what the widget paints, is at least 4.5 (WCAG's ratio for normal text).

namespace {

using Contrast::DarkPalette;
using Contrast::expectReadable;

} // namespace

TEST_F(DarkPalette, EveryCaptionOfTheCalendarReads)
{
    TestSupport::resetProgram(QDate(1994, 12, 25));
    FormCalendar form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The selected and first boxes used below depend on the date, so being exposed is not enough.
    ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));

    expectReadable(form.findChild<SSPanel *>(QStringLiteral("Panel3DMonth")), QStringLiteral("month"));
    expectReadable(form.findChild<SSPanel *>(QStringLiteral("Panel3DYear")), QStringLiteral("year"));
    expectReadable(form.dotButton(), QStringLiteral("dot button"));
    for (int i = 1; i <= 7; ++i)
        expectReadable(form.dayName(i), QStringLiteral("heading %1").arg(i));
    expectReadable(form.dayBox(form.selectedBox()), QStringLiteral("selected day"));
    const int first = form.firstBox();
    expectReadable(form.dayBox(first + 9), QStringLiteral("normal day"));
    // The look is set by hand, so no stored holidays are needed, and each look gets a box of its
    // own.
    form.dayBox(first + 10)->setLook(CellLooks::datedHoliday());
    expectReadable(form.dayBox(first + 10), QStringLiteral("dated holiday"));
    form.dayBox(first + 11)->setLook(CellLooks::recurringHoliday());
    expectReadable(form.dayBox(first + 11), QStringLiteral("recurring holiday"));
}

TEST_F(DarkPalette, EveryCaptionOfTheMessageBoxReads)
{
    for (int style3D : {0, 3}) {
        SCOPED_TRACE(style3D);
        // Set only once the callback has found a Form3DMsgBox; without it the test would pass even
        // if no check had run.
        bool reached = false;
        TestSupport::ModalAnswer answer({[&](QWidget *window) {
            auto *box = qobject_cast<Form3DMsgBox *>(window);
            ASSERT_TRUE(box);
            reached = true;
            // Turns null if the box is destroyed during the checks, so done() is not called on a
            // dead object.
            QPointer<Form3DMsgBox> guard(box);
            if (style3D == 0)
                expectReadable(box->labelBox(), QStringLiteral("message"));
            else
                expectReadable(box->findChild<SSPanel *>(QStringLiteral("Panel3DBox")), QStringLiteral("3-D message"));
            for (int i = 0; i < 3; ++i)
                expectReadable(box->button(i), QStringLiteral("button %1").arg(i));
            if (guard)
                guard->done(0);
        }});
        // Has to come before the style is set, or the reset could undo it.
        ResetMessage3DState();
        Message3DState.Message3DStyle = style3D;
        ShowMessage3D(QStringLiteral("Save the changes to the holidays?"), 3, QStringLiteral("Holidays"));
        EXPECT_TRUE(reached);
    }
}

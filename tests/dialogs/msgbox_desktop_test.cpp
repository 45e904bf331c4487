#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"

#include "common/desktopsession.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

struct Actions
{
    bool reached = false;
    QStringList allowed;
};

// Shows the box as a caller would and reads what the window manager offers for it.
Actions allowedActionsOf(int style)
{
    Actions seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<Form3DMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QPointer<Form3DMsgBox> guard(box);
        const quint64 id = box->winId();
        TestSupport::waitFor([&] {
            seen.allowed = XTools::property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
            return !seen.allowed.isEmpty();
        });
        seen.reached = true; qDebug() << XTools::property(id, QStringLiteral("_MOTIF_WM_HINTS")) << guard->windowFlags() << XTools::property(id, QStringLiteral("_NET_WM_WINDOW_TYPE")) << XTools::property(id, QStringLiteral("WM_NORMAL_HINTS"));
        if (guard)
            guard->done(0);
    });
    poll.start();
    ResetMessage3DState();
    ShowMessage3D(QStringLiteral("Save the changes?"), style, QStringLiteral("Holidays"));
    return seen;
}

} // namespace

// A box without a Cancel button cannot be closed, so the window manager must
// offer no Close; no box is minimized or maximized.
TEST(MessageBoxOnDesktop, WindowManagerOffersCloseOnlyWhereTheBoxCanBeCancelled)
{
    struct Case
    {
        int style;
        bool close;
    };
    for (const Case &c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false},
                          Case{5, true}, Case{16, false}, Case{306, false}, Case{4096 + 16, false}}) {
        SCOPED_TRACE(c.style);
        const Actions seen = allowedActionsOf(c.style);
        ASSERT_TRUE(seen.reached);
        ASSERT_FALSE(seen.allowed.isEmpty());
        EXPECT_EQ(seen.allowed.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), c.close) << seen.allowed.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(seen.allowed.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")));
        EXPECT_FALSE(seen.allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")));
        EXPECT_FALSE(seen.allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")));
        EXPECT_TRUE(seen.allowed.contains(QStringLiteral("_NET_WM_ACTION_MOVE")));
    }
}

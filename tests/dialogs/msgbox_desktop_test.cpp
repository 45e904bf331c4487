#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"

#include "common/xtools.h"
#include "common/modalanswer.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
struct MotifHints
{
    bool reached = false;
    QList<quint32> values;

    [[nodiscard]] bool functionsGiven() const { return values.size() == 5 && (values[0] & 1); }
    [[nodiscard]] bool decorationsGiven() const { return values.size() == 5 && (values[0] & 2); }
    [[nodiscard]] quint32 functions() const { return values.value(1); }
    [[nodiscard]] quint32 decorations() const { return values.value(2); }
};

// Motif function and decoration bits.
constexpr quint32 FuncAll = 0x01, FuncMove = 0x04, FuncMinimize = 0x08, FuncMaximize = 0x10, FuncClose = 0x20;
constexpr quint32 DecorAll = 0x01, DecorMinimize = 0x20, DecorMaximize = 0x40;

// Shows the box as a caller would and reads what it asks of the window manager, once mapped.
MotifHints hintsOf(int style)
{
    MotifHints seen;
    TestSupport::ModalAnswer answer({[&](QWidget *window) {
        auto *box = qobject_cast<Form3DMsgBox *>(window);
        ASSERT_TRUE(box);
        QPointer<Form3DMsgBox> guard(box);
        const quint64 id = box->winId();
        TestSupport::waitFor([&] { return XTools::wmState(id) == 1; });
        for (const QString &value : XTools::property(id, QStringLiteral("_MOTIF_WM_HINTS")))
            seen.values << value.toUInt(nullptr, 0);
        seen.reached = true;
        if (guard)
            guard->done(0);
    }});
    ResetMessage3DState();
    ShowMessage3D(QStringLiteral("Save the changes?"), style, QStringLiteral("Holidays"));
    return seen;
}

} // namespace

// A box without a Cancel button cannot be closed, so it offers the window
// manager no Close; no box offers Minimize or Maximize. (openbox draws its
// buttons whatever a window asks; the window managers that follow these
// hints, as most do, leave them out.)
TEST(MessageBoxOnDesktop, AsksForCloseOnlyWhereTheBoxCanBeCancelled)
{
    struct Case
    {
        int style;
        bool close;
    };
    for (const Case &c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}, Case{5, true},
                          Case{16, false}, Case{306, false}, Case{4096 + 16, false}}) {
        SCOPED_TRACE(c.style);
        const MotifHints seen = hintsOf(c.style);
        ASSERT_TRUE(seen.reached);
        ASSERT_TRUE(seen.functionsGiven());
        EXPECT_FALSE(seen.functions() & FuncAll);
        EXPECT_TRUE(seen.functions() & FuncMove);
        EXPECT_EQ(bool(seen.functions() & FuncClose), c.close);
        EXPECT_FALSE(seen.functions() & (FuncMinimize | FuncMaximize));
        if (seen.decorationsGiven()) {
            EXPECT_FALSE(seen.decorations() & DecorAll);
            EXPECT_FALSE(seen.decorations() & (DecorMinimize | DecorMaximize));
        }
    }
}

#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "common/modalanswer.h"
#include "dialogs/messageicons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

// Runs with QT_SCALE_FACTOR=2: the message box's icon is drawn for the screen's
// resolution, not enlarged from the small picture.
TEST(MessageIconScaled, TheBoxShowsItsIconDrawnAtTwiceTheResolution)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    for (const int style : {16, 32, 48, 64}) {
        ResetMessage3DState();
        QImage shown;
        TestSupport::ModalAnswer answer({[&](QWidget *window) {
            auto *box = qobject_cast<Form3DMsgBox *>(window);
            ASSERT_TRUE(box);
            shown = box->picture(style)->grab().toImage();
            box->done(0);
        }});
        ShowMessage3D(QStringLiteral("Sharp?"), style, QStringLiteral("Icons"));

        const QImage small = MessageIcon(style).toImage();
        const QImage large = MessageIcon(style, 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(shown.isNull()) << style;
        ASSERT_EQ(large.size(), small.size() * 2) << style;
        EXPECT_FALSE(large == small.scaled(small.size() * 2).convertToFormat(large.format())) << style;
        // The picture box paints the icon over its own background: compare the icon's opaque pixels.
        const QImage seen = shown.copy(QRect(QPoint(0, 0), large.size())).convertToFormat(large.format());
        int differing = 0;
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                if (qAlpha(large.pixel(x, y)) == 255 && seen.pixel(x, y) != large.pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0) << style;
    }
}

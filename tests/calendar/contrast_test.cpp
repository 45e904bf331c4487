#include "calendar/celllook.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "state/programstate.h"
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

double luminance(QRgb rgb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as desktops ship it: light text on dark grey, a blue
// highlight with dark highlighted text.
QPalette darkPalette()
{
    QPalette p;
    const QColor dark(53, 53, 53);
    p.setColor(QPalette::Window, dark);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, dark);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, dark);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    return p;
}

struct Caption
{
    double ratio = 0;
    int letterPixels = 0;
};

// The widget's own painting, without children and without anti-aliasing, so
// that its letters are one colour: the commonest colour inside its edges is
// the back, the commonest one that stands apart from it the letters.
Caption measure(QWidget *widget)
{
    QFont font = widget->font();
    font.setStyleStrategy(QFont::NoAntialias);
    widget->setFont(font);
    const QRgb unpainted = qRgb(255, 0, 255);
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(unpainted);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QHash<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixel(x, y) != unpainted)
                ++counts[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    Caption caption;
    QRgb letters = back;
    int mostLetters = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrast(it.key(), back) > 1.5 && it.value() > mostLetters) {
            mostLetters = it.value();
            letters = it.key();
        }
    caption.letterPixels = mostLetters;
    caption.ratio = contrast(letters, back);
    return caption;
}

void expectReadable(QWidget *widget, const QString &what)
{
    ASSERT_TRUE(widget) << what.toStdString();
    const Caption c = measure(widget);
    EXPECT_GE(c.letterPixels, 3) << what.toStdString() << ": no letters seen";
    EXPECT_GE(c.ratio, 4.5) << what.toStdString();
}

class DarkPalette : public testing::Test
{
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override { QApplication::setPalette(saved); }

    QPalette saved;
};

} // namespace

TEST_F(DarkPalette, EveryCaptionOfTheCalendarReads)
{
    TestSupport::resetProgram(QDate(1994, 12, 25));
    FormCalendar form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));

    expectReadable(form.findChild<SSPanel *>(QStringLiteral("Panel3DMonth")), QStringLiteral("month"));
    expectReadable(form.findChild<SSPanel *>(QStringLiteral("Panel3DYear")), QStringLiteral("year"));
    expectReadable(form.dotButton(), QStringLiteral("dot button"));
    for (int i = 1; i <= 7; ++i)
        expectReadable(form.dayName(i), QStringLiteral("heading %1").arg(i));
    expectReadable(form.dayBox(form.selectedBox()), QStringLiteral("selected day"));
    const int first = form.firstBox();
    expectReadable(form.dayBox(first + 9), QStringLiteral("normal day"));
    form.dayBox(first + 10)->setLook(CellLooks::datedHoliday());
    expectReadable(form.dayBox(first + 10), QStringLiteral("dated holiday"));
    form.dayBox(first + 11)->setLook(CellLooks::recurringHoliday());
    expectReadable(form.dayBox(first + 11), QStringLiteral("recurring holiday"));
}

TEST_F(DarkPalette, EveryCaptionOfTheMessageBoxReads)
{
    for (int style3D : {0, 3}) {
        SCOPED_TRACE(style3D);
        bool reached = false;
        TestSupport::ModalAnswer answer({[&](QWidget *window) {
            auto *box = qobject_cast<Form3DMsgBox *>(window);
            ASSERT_TRUE(box);
            reached = true;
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
        ResetMessage3DState();
        Message3DState.Message3DStyle = style3D;
        ShowMessage3D(QStringLiteral("Save the changes to the holidays?"), 3, QStringLiteral("Holidays"));
        EXPECT_TRUE(reached);
    }
}

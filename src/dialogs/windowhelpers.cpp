#include "dialogs/windowhelpers.h"

#include "platform/screen/formgeometry.h"
#include "dialogs/msgboxlayout.h"
#include "platform/screen/twips.h"
#include "dialogs/windowdrawing.h"

#include <QColor>
#include <QLine>

#include <QWidget>

#include <cmath>

QPoint CenteredPosition(QSize screen, QSize form, int offsetX, int offsetY)
{
    const double left = (screen.width() - form.width()) / 2.0 + offsetX;
    const double top = ((screen.height() - form.height()) / 2.0 + offsetY) * 0.85;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

void CenterForm(QWidget *form, int offsetX, int offsetY)
{
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = FormGeometry::frame(form);
    const QPoint target = CenteredPosition(QSize(Twips::screenWidth(), Twips::screenHeight()),
                                           frame.size(), offsetX, offsetY);
    if (frame.topLeft() == target)
        return;
    FormGeometry::move(form, target.x(), target.y());
}

namespace {

void drawFrame(QWidget *window, const MsgBoxLayout::FrameRect &f, bool inset)
{
    const QColor grey(128, 128, 128);
    const QColor white(255, 255, 255);
    const QColor first = inset ? grey : white;
    const QColor second = inset ? white : grey;
    WindowDrawing *drawing = WindowDrawing::of(window);
    drawing->addLine(QLine(f.left, f.top, f.right, f.top), first);
    drawing->addLine(QLine(f.left, f.top, f.left, f.bottom), first);
    drawing->addLine(QLine(f.left, f.bottom, f.right, f.bottom), second);
    drawing->addLine(QLine(f.right, f.top, f.right, f.bottom), second);
}

} // namespace

void Draw3DFormFrame(QWidget *window, bool inset, int n)
{
    const QSize inner(FormGeometry::innerWidth(window), FormGeometry::innerHeight(window));
    drawFrame(window, MsgBoxLayout::FormFrame(inner, n), inset);
}

void Draw3DControlFrame(QWidget *window, const QWidget *control, bool inset, int gap)
{
    drawFrame(window,
              MsgBoxLayout::ControlFrame(FormGeometry::control(control), Twips::perPixelX(),
                                         Twips::perPixelY(), gap),
              inset);
}

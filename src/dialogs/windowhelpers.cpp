/*
 * Places windows, draws 3D frames on them and sets the look, help context and fonts of their
 * controls. The functions keep no state here: frames go to the window's WindowDrawing, help
 * contexts into a dynamic property, and looks into palettes and fonts. Positions are worked out in
 * twips.
 */
#include "dialogs/windowhelpers.h"

#include "platform/screen/formgeometry.h"
#include "dialogs/msgboxlayout.h"
#include "platform/screen/twips.h"
#include "dialogs/windowdrawing.h"
#include "platform/widgets3d/vbcolor.h"

#include <QAbstractButton>
#include <QColor>
#include <QLine>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

QPoint CenteredPosition(QSize screen, QSize form, int offsetX, int offsetY)
{
    const double left = (screen.width() - form.width()) / 2.0 + offsetX;
    // The factor scales the offset as well: screen height 12000, form height 6000 and offset 200
    // give (3000 + 200) * 0.85 = 2720.
    const double top = ((screen.height() - form.height()) / 2.0 + offsetY) * 0.85;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

void CenterForm(QWidget *form, int offsetX, int offsetY)
{
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = FormGeometry::frame(form);
    const QPoint target = CenteredPosition(QSize(Twips::screenWidth(), Twips::screenHeight()), frame.size(), offsetX,
                                           offsetY);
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
    // The second colour is drawn last and so takes the two corners both colours share, top right
    // and bottom left. Each call adds four more lines, also when the same frame was drawn before.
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
              MsgBoxLayout::ControlFrame(FormGeometry::control(control), Twips::perPixelX(), Twips::perPixelY(), gap),
              inset);
}

void SetEditLook(QLineEdit *field, bool hasFocus)
{
    QPalette pal = field->palette();
    // The system's pair when focused; on the fixed grey, text that reads on it.
    if (hasFocus) {
        pal.setColor(QPalette::Base, VbColor::toColor(VbColor::WindowBackground));
        pal.setColor(QPalette::Text, VbColor::toColor(VbColor::WindowText));
    } else {
        VbColor::setFixedBack(pal, VbColor::toColor(VbColor::LightGrey), VbColor::FixBase);
    }
    field->setPalette(pal);
    // Entering the field puts the cursor behind the last character and drops a selection.
    if (hasFocus)
        field->setCursorPosition(int(field->text().size()));
}

void SetHelpContext(QWidget *form, int contextId)
{
    form->setProperty("HelpContextID", contextId);
    // The search covers nested controls too, but a control added after this call does not get the
    // id.
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setProperty("HelpContextID", contextId);
}

int HelpContextOf(const QWidget *widget)
{
    // A widget without the property gives 0, the same as a context id of 0.
    return widget->property("HelpContextID").toInt();
}

void ApplyFont(QWidget *form, const QString &fontName, double fontSize)
{
    const bool setName = !fontName.trimmed().isEmpty();
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *control : children) {
        // Starting from the control's own font keeps its other traits, such as bold or italic.
        QFont font = control->font();
        if (setName)
            font.setFamily(fontName);
        // Check boxes and radio buttons are QAbstractButtons as well, so they also keep their
        // size.
        if (fontSize != 0 && !qobject_cast<QAbstractButton *>(control))
            font.setPointSizeF(fontSize);
        control->setFont(font);
    }
}

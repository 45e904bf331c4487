/*
 * Keeps a style number for a radio button and requests a repaint when it is set.
 */
#include "platform/widgets3d/ssoption.h"

SSOption::SSOption(QWidget *parent)
    : QRadioButton(parent)
{}

void SSOption::setFont3D(int style)
{
    m_font3D = style;
    update();
}

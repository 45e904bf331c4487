#include "dialogs/message3d.h"

#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3dstate.h"
#include "platform/screen/pointer.h"

#include <QApplication>
#include <QPointer>

namespace {
bool boxOpen = false;
}

int Message3D(const QString &text, int style, const QString &title)
{
    ShowMessage3D(text, style, title);
    return Message3DState.Result;
}

void ShowMessage3D(const QString &text, int style, const QString &title)
{
    const int pointer = MousePointer::current();
    MousePointer::set(MousePointer::Default);
    DecodeMessageStyle(style);
    Message3DState.MessageText = NormalizeLineBreaks(text);
    Message3DState.TitleText = title;
    // The box is one window: it cannot be shown twice, nor without a desktop.
    if (boxOpen || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;

    boxOpen = true;
    // The box stays above the window it speaks for.
    QPointer<Form3DMsgBox> box = new Form3DMsgBox(QApplication::activeWindow());
    box->exec();
    delete box.data();
    boxOpen = false;

    MousePointer::set(pointer);
}

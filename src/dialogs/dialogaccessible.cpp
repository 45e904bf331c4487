/*
 * Gives screen readers a role for the message box and its icon through a factory that Qt asks for
 * each object's interface.
 */
#include "dialogs/dialogaccessible.h"

#include "dialogs/form3dmsgbox.h"
#include "dialogs/messageicons.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface *dialogFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<Form3DMsgBox *>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    if (auto *picture = qobject_cast<PictureBox *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

void InstallDialogAccessibility()
{
    // A static initialiser runs once, so later boxes add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(dialogFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

#pragma once

#include <QDialog>

class QEventLoop;

// A dialog shown with exec() that cannot be left waiting. The dialogs' loads no
// longer let pending events run, but a load or show may still run a loop of its
// own (a message box it shows, a window manager's answer), in which a linked
// program's Close or the program's end can end the dialog before exec's loop
// starts; QDialog::exec would then wait for ever. An ending is remembered and
// exec returns its result at once; deleted while it runs, exec returns too.
class ModalDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    ~ModalDialog() override;

    // A dialog that cannot be cancelled offers no Close command, so no close button.
    [[nodiscard]] static Qt::WindowFlags flagsFor(bool cancelCapable);

    int exec() override;
    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

private:
    bool m_ended = false;
    QEventLoop *m_loop = nullptr;
};

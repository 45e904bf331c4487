#pragma once

#include <QDialog>

class QEventLoop;

// A dialog shown with exec() that cannot be left waiting: its load lets
// pending events run, and anything that ends it there, or while it is being
// shown, would otherwise end it before exec's loop starts, which then waits
// for ever. An ending is remembered and exec returns its result at once.
class ModalDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    ~ModalDialog() override;

    int exec() override;
    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

private:
    bool m_ended = false;
    QEventLoop *m_loop = nullptr;
};

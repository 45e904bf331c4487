#include "dialogs/modaldialog.h"

#include <QEventLoop>
#include <QPointer>

Qt::WindowFlags ModalDialog::flagsFor(bool cancelCapable)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (cancelCapable)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

ModalDialog::~ModalDialog()
{
    // Deleted while it runs (the program ending under it): exec returns.
    if (m_loop)
        m_loop->quit();
}

int ModalDialog::exec()
{
    if (m_ended) {
        m_ended = false;
        return result();
    }
    const bool wasModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    setResult(0);
    QPointer<ModalDialog> guard(this);
    QEventLoop loop;
    m_loop = &loop;
    show();
    if (guard && !m_ended)
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return QDialog::Rejected;
    m_loop = nullptr;
    m_ended = false;
    setAttribute(Qt::WA_ShowModal, wasModal);
    return result();
}

void ModalDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Hidden by any means, as Qt's own exec ends then.
    if (!visible && m_loop)
        m_loop->quit();
}

void ModalDialog::done(int result)
{
    m_ended = true;
    QDialog::done(result);
}

#include "messageask.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace MessageAsk {

namespace {

// A plain box with the captions and result codes of the 3-D one.
int StandardBox(const QString &text, int style, const QString &title)
{
    struct Button
    {
        const char *caption;
        int result;
        QMessageBox::ButtonRole role;
    };
    static const Button ok{"&OK", IdOk, QMessageBox::AcceptRole};
    static const Button cancel{"&Cancel", 2, QMessageBox::RejectRole};
    static const Button abort{"&Abort", IdAbort, QMessageBox::RejectRole};
    static const Button retry{"&Retry", IdRetry, QMessageBox::AcceptRole};
    static const Button ignore{"&Ignore", IdIgnore, QMessageBox::AcceptRole};
    static const Button yes{"&Yes", 6, QMessageBox::YesRole};
    static const Button no{"&No", 7, QMessageBox::NoRole};
    static const std::vector<Button> sets[] = {
        {ok}, {ok, cancel}, {abort, retry, ignore}, {yes, no, cancel}, {yes, no}, {retry, cancel},
    };
    const int set = style & 0xF;
    const std::vector<Button> &buttons = sets[set < 6 ? set : 0];

    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (style & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QPushButton *, int>> results;
    for (const Button &b : buttons)
        results.emplace_back(box.addButton(QString::fromLatin1(b.caption), b.role), b.result);
    const size_t defaultIndex = size_t((style >> 8) & 3);
    if (defaultIndex < results.size())
        box.setDefaultButton(results[defaultIndex].first);
    box.exec();
    for (const auto &[button, result] : results) {
        if (button == box.clickedButton())
            return result;
    }
    return 2;
}

Function &current()
{
    static Function box = StandardBox;
    return box;
}

} // namespace

int Ask(const QString &text, int style, const QString &title)
{
    return current()(text, style, title);
}

void Tell(const QString &text, int style, const QString &title)
{
    current()(text, style, title);
}

void SetFunction(Function box)
{
    current() = box ? std::move(box) : Function(StandardBox);
}

} // namespace MessageAsk

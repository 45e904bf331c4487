// One Alt+letter press does its one thing in every window and language: no two
// controls of a window, and no two items of one menu, answer to the same key,
// for a shared letter only moves the focus between them.
#include "everywindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

void addKey(QMap<QString, QStringList> &keys, const QString &text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty())
        keys[key.toString()] << text;
}

QStringList sharedIn(const QString &scope, const QMap<QString, QStringList> &keys)
{
    QStringList shared;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it.value().size() > 1)
            shared << QStringLiteral("%1: %2 for %3").arg(scope, it.key(), it.value().join(QStringLiteral(", ")));
    }
    return shared;
}

// Every key that more than one control of `window`, or more than one item of one
// of its menus, answers to.
QStringList sharedMnemonics(QWidget *window)
{
    QMap<QString, QStringList> keys;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            addKey(keys, button->text());
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            addKey(keys, label->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            addKey(keys, group->title());
        else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *item : bar->actions())
                addKey(keys, item->text());
        }
    }
    QStringList shared = sharedIn(window->objectName(), keys);
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        QMap<QString, QStringList> items;
        for (QAction *item : menu->actions()) {
            if (item->isVisible() && !item->isSeparator())
                addKey(items, item->text().section(QLatin1Char('\t'), 0, 0));
        }
        shared << sharedIn(menu->objectName(), items);
    }
    return shared;
}

class Mnemonics : public EveryWindowTest, public testing::WithParamInterface<WindowLanguage>
{};

TEST_P(Mnemonics, NoTwoControlsOfAWindowOrItemsOfAMenuShareAKey)
{
    useLanguage(GetParam().locale);
    ASSERT_FALSE(HasFatalFailure());
    int windows = 0;
    visitEveryWindow([&](const QString &name, QWidget *window) {
        ++windows;
        EXPECT_EQ(sharedMnemonics(window), QStringList()) << name.toStdString();
    });
    EXPECT_EQ(windows, 10);
}

INSTANTIATE_TEST_SUITE_P(Languages, Mnemonics, testing::ValuesIn(WindowLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

#pragma once

#include "help/helpbook.h"

#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The text area of the help window: pages come from the help book, so that
// its own history gives back and forward.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    void setBook(const HelpBook &book) { m_book = book; }
    [[nodiscard]] const HelpBook &book() const { return m_book; }

    [[nodiscard]] static QUrl topicUrl(const QString &topicId, const QString &anchor = QString());
    [[nodiscard]] QString currentTopic() const;

    QVariant loadResource(int type, const QUrl &name) override;

private:
    [[nodiscard]] QString page(const QString &topicId) const;

    HelpBook m_book;
};

// The help window: one page of the help file at a time, with back and forward,
// the contents page and find-in-page. One window serves every request.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Reads the help file afresh and shows the page of the context id.
    void showContext(const QString &helpFile, int contextId);

    [[nodiscard]] HelpBrowser *browser() const { return m_browser; }
    [[nodiscard]] QLineEdit *findField() const { return m_findField; }
    [[nodiscard]] QString currentTopic() const { return m_browser->currentTopic(); }

    // Finds the next (or previous) place of the find field's text, from the
    // cursor, wrapping around the page once. False when the page lacks it.
    bool findNext(bool backward = false);
    void showContents();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addShortcuts();
    void followLink(const QUrl &link);
    void updateTitle();

    HelpBrowser *m_browser = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_contents = nullptr;
    QLineEdit *m_findField = nullptr;
    QLabel *m_findResult = nullptr;
    QByteArray m_loadedFrom;
};

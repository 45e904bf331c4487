/*
 * Shows one page of the help book at a time and moves between pages by URL. showContext reads the
 * file, hands the parsed book to the browser and sets a source URL whose path is a topic id; the
 * browser then asks loadResource for that URL, and page() builds the HTML from the book. So the
 * book must be in place before the source is set. A clicked link comes back to followLink, which
 * turns it into another topic URL. Each move is a setSource call, which is what fills the
 * browser's own history for Back and Forward.
 */
#include "help/helpviewer.h"

#include "platform/screen/beep.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

namespace {

// loadResource and currentTopic answer only to this scheme. followLink spells it out as a literal,
// so the two must change together.
const QString Scheme = QStringLiteral("orvhelp");
// A function, not a constant like Scheme: the translation is looked up at each call, so it follows
// the translator installed by then.
QString WindowTitle()
{
    return QCoreApplication::translate("HelpViewer", "Orvan Calendar Help");
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed by the viewer, which knows which page holds an anchor.
    setOpenLinks(false);
}

// Topic "1001" with anchor "times" gives orvhelp:1001#times. Without an anchor no fragment is set,
// which is the form showContext compares the current source with.
QUrl HelpBrowser::topicUrl(const QString &topicId, const QString &anchor)
{
    QUrl url;
    url.setScheme(Scheme);
    url.setPath(topicId);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

// Empty until a help page has been shown. The anchor is in the fragment, not the path, so a jump
// into the middle of a page still reports that page's topic.
QString HelpBrowser::currentTopic() const
{
    return source().scheme() == Scheme ? source().path() : QString();
}

// QTextBrowser calls this for the page and also for what the page refers to, such as images. The
// base class, which would look for files, is not asked: anything but a help page gives a null
// value.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() != Scheme)
        return QVariant();
    if (type == QTextDocument::HtmlResource || type == QTextDocument::UnknownResource)
        return page(name.path());
    return QVariant();
}

// Builds a whole document for each of three cases: no usable book, a known topic, an unknown id.
// It does not fail, so the window has something to show whatever the id. The title set here is the
// one updateTitle reads back.
QString HelpBrowser::page(const QString &topicId) const
{
    QString body;
    QString title = WindowTitle();
    if (!m_book.isValid()) {
        body = tr("<h1>Help is not available</h1><p>%1</p>"
                  "<p>The help file is called OrvClndr.Hlp and belongs beside the programs "
                  "(in share/orvan of an installed copy). "
                  "Reinstalling Orvan Calendar puts it back.</p>")
                   .arg(escaped(m_book.error()));
    } else if (const HelpTopic *topic = m_book.topic(topicId)) {
        // The body goes in as it is because it is HTML already; the title is plain text and is
        // escaped below.
        body = topic->html;
        title = topic->title;
    } else {
        // The link is only a fragment, so the browser resolves it against the current URL and
        // followLink receives it with the help scheme and "contents" as its target.
        body = tr("<h1>No help for this window</h1><p>The help file has no page for context %1. "
                  "The <a href=\"#%2\">contents</a> list every page there is.</p>")
                   .arg(escaped(topicId), HelpBook::ContentsId);
    }
    // One arg() call with three values fills the places in a single pass. With chained calls, a
    // "%2" or "%3" that happens to stand in the title or style sheet would be replaced too.
    return QStringLiteral("<html><head><title>%1</title><style>%2</style></head><body>%3</body></html>")
        .arg(escaped(title), m_book.styleSheet(), body);
}

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(WindowTitle());
    // An open help window must not keep the program running once its last other window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto makeButton = [this](const QString &name, const QString &text, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    m_back = makeButton(QStringLiteral("HelpBack"), tr("< &Back"), tr("Back (Alt+Left)"));
    m_forward = makeButton(QStringLiteral("HelpForward"), tr("&Forward >"), tr("Forward (Alt+Right)"));
    m_contents = makeButton(QStringLiteral("HelpContents"), tr("&Contents"), tr("Contents (Alt+Home)"));
    m_findField = new QLineEdit(this);
    m_findField->setObjectName(QStringLiteral("HelpFind"));
    m_findField->setPlaceholderText(tr("Find in page (Ctrl+F)"));
    m_findField->setClearButtonEnabled(true);
    m_findResult = new QLabel(this);
    m_findResult->setObjectName(QStringLiteral("HelpFindResult"));
    auto *findPrevious = makeButton(QStringLiteral("HelpFindPrevious"), tr("Previous"),
                                    tr("Previous match (Shift+F3)"));
    auto *findNextButton = makeButton(QStringLiteral("HelpFindNext"), tr("Next"), tr("Next match (F3)"));

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // A screen reader names the page and its scroll bars, not only their roles.
    m_browser->setAccessibleName(tr("Help text"));
    m_browser->verticalScrollBar()->setAccessibleName(tr("Up and down in the help text"));
    m_browser->horizontalScrollBar()->setAccessibleName(tr("Across the help text"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_contents);
    bar->addStretch(1);
    bar->addWidget(m_findField, 2);
    bar->addWidget(findPrevious);
    bar->addWidget(findNextButton);
    bar->addWidget(m_findResult);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);

    // There is no history yet. From here on the browser's two signals below switch the buttons.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, &HelpViewer::showContents);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // With openLinks off the browser only reports a click, so without this connection links would
    // do nothing.
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    // The signal comes after the new document is loaded, so updateTitle reads the title of the new
    // page, also after Back, Forward and reload.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::updateTitle);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    connect(m_findField, &QLineEdit::textEdited, this, [this] {
        // Typing searches from the top of the page, as a browser's find bar does.
        m_browser->moveCursor(QTextCursor::Start);
        findNext(false);
    });
    connect(findNextButton, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(findPrevious, &QToolButton::clicked, this, [this] { findNext(true); });

    addShortcuts();
    resize(640, 560);
}

// The window context lets the keys work whichever child has the focus, the find field included. A
// standard key turned into a QKeySequence stands for the first of the platform's bindings only.
void HelpViewer::addShortcuts()
{
    auto addShortcut = [this](const QKeySequence &keys, auto slot) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    addShortcut(QKeySequence::Back, [this] { m_browser->backward(); });
    addShortcut(QKeySequence::Forward, [this] { m_browser->forward(); });
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Home), [this] { showContents(); });
    addShortcut(QKeySequence::Find, [this] {
        m_findField->setFocus(Qt::ShortcutFocusReason);
        m_findField->selectAll();
    });
    addShortcut(QKeySequence::FindNext, [this] { findNext(false); });
    addShortcut(QKeySequence::FindPrevious, [this] { findNext(true); });
}

void HelpViewer::showContext(const QString &helpFile, int contextId)
{
    QFile file(helpFile);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The path, a zero byte and then the content's hash, or the error text when the file does not
    // open. A path cannot hold a zero byte, so the parts cannot run together. A file that becomes
    // readable, or stops being so, counts as changed.
    const QByteArray fingerprint = helpFile.toUtf8() + '\0'
        + (file.isOpen() ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) : file.errorString().toUtf8());
    const bool changed = fingerprint != m_loadedFrom;
    if (changed) {
        // Another file, or the same one changed: the pages seen so far are gone.
        m_loadedFrom = fingerprint;
        // The bytes already read are parsed, so that book and fingerprint describe the same
        // content even if the file is replaced meanwhile. When it did not open, load() is asked
        // for a book that carries the reason.
        m_browser->setBook(file.isOpen() ? HelpBook::parse(bytes, helpFile) : HelpBook::load(helpFile));
    }
    const QUrl page = HelpBrowser::topicUrl(QString::number(contextId));
    // Must be taken before setSource, after which the source would equal the page in any case. The
    // fragment is dropped so that a reader who followed a link within the page still counts as
    // being on it.
    const bool samePage = m_browser->source().adjusted(QUrl::RemoveFragment) == page;
    m_browser->setSource(page, QTextDocument::HtmlResource);
    // The browser keeps a page it already shows; a changed book must show afresh.
    if (changed && samePage)
        m_browser->reload();
    // Done last, so that the step setSource has just added goes too and Back cannot lead to a page
    // of the former book.
    if (changed)
        m_browser->clearHistory();
    m_findResult->clear();
}

void HelpViewer::showContents()
{
    m_browser->setSource(HelpBrowser::topicUrl(HelpBook::ContentsId), QTextDocument::HtmlResource);
}

// A link "#1015" clicked on page 1001 arrives as orvhelp:1001#1015 and opens orvhelp:1015. If the
// target is no topic but an element inside one, the holder's page opens with the anchor as
// fragment and the browser scrolls to it. Topics are tried first, so an id that is both opens at
// the top of its page. Other schemes and unknown targets only beep.
void HelpViewer::followLink(const QUrl &link)
{
    const QString target = link.fragment();
    const HelpBook &book = m_browser->book();
    if (link.scheme() != QStringLiteral("orvhelp") || target.isEmpty()) {
        Beep();
        return;
    }
    if (book.topic(target)) {
        m_browser->setSource(HelpBrowser::topicUrl(target), QTextDocument::HtmlResource);
    } else if (const HelpTopic *holder = book.topicWithAnchor(target)) {
        m_browser->setSource(HelpBrowser::topicUrl(holder->id, target), QTextDocument::HtmlResource);
    } else {
        Beep();
    }
}

// A match is left selected, so the next call goes on from there. No case flag is set, so upper and
// lower case match alike.
bool HelpViewer::findNext(bool backward)
{
    const QString text = m_findField->text();
    if (text.isEmpty()) {
        m_findResult->clear();
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = m_browser->find(text, flags);
    // One more try from the opposite end covers the part of the page behind the cursor; a second
    // failure means the text is not on the page.
    if (!found) {
        m_browser->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        found = m_browser->find(text, flags);
    }
    m_findResult->setText(found ? QString() : tr("Not found"));
    return found;
}

// A topic titled "New Holiday" gives "New Holiday - Orvan Calendar Help". The pages that page()
// makes without a topic carry the window's own title, which is then shown once, not twice.
void HelpViewer::updateTitle()
{
    const QString title = m_browser->documentTitle();
    const QString own = WindowTitle();
    setWindowTitle(title.isEmpty() || title == own ? own : title + QStringLiteral(" - ") + own);
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the find field for the page; on the page it closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_findField->hasFocus())
            m_browser->setFocus();
        else
            close();
        // The base class is not called, so the event stays accepted and Esc goes no further.
        return;
    }
    QWidget::keyPressEvent(event);
}

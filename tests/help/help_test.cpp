/*
 * Drives the help window through ShowHelp, CloseHelp and ActiveHelpViewer as the program's windows
 * would, and checks the installed help file on its own. Globals.HelpFile names the file to show,
 * so it has to be set before ShowHelp is called. Calls share one viewer, which keeps its page
 * history until CloseHelp destroys it; the fixture therefore closes it after each test. Pages are
 * recognised by topic id and by their first line, and navigation goes through simulated clicks and
 * keys. The last test parses the file directly and needs no viewer.
 */
#include "help/helpbook.h"
#include "help/helpcalls.h"
#include "help/helpviewer.h"

#include "platform/screen/pointer.h"
#include "state/programstate.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QXmlStreamReader>

#include <ostream>

// Lets gtest print a QString as quoted text in a failure message. It stands outside the unnamed
// namespace because gtest finds it by argument-dependent lookup, which searches the global
// namespace where QString is declared.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The help file as the build puts it beside the programs.
QString installedHelpFile()
{
    // Without ORV_BIN_DIR in the environment the name is looked up relative to the working
    // directory.
    return QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("OrvClndr.Hlp"));
}

// The heading is the first text block of a page. The viewer's own error pages follow the same
// form, so this tells them apart from real pages too.
QString firstLine(const HelpViewer *viewer)
{
    return viewer->browser()->document()->firstBlock().text();
}

// Clicks the link with this target on the page, as a user would.
bool clickLink(HelpViewer *viewer, const QString &href)
{
    // Walks the laid-out document rather than its source: a link is a text fragment whose
    // character format carries the href. The first match is clicked. True means that a click was
    // sent, not that a page opened, so callers check the topic afterwards.
    QTextBrowser *browser = viewer->browser();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            // One character into the link, so that the point clicked is inside its text and not on
            // its left edge.
            cursor.setPosition(fragment.position() + 1);
            browser->setTextCursor(cursor);
            // Scroll before taking the rectangle: cursorRect is in viewport coordinates, and a
            // point outside the visible part could not be clicked.
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram();
        // Set after the reset, so that nothing the reset does to Globals can replace the path.
        Globals.HelpFile = installedHelpFile();
    }
    // Destroys the shared viewer, so the next test starts with no history, search text or error
    // page. It also runs where the test has already closed the help.
    void TearDown() override { CloseHelp(); }
};

struct ContextCase
{
    const char *name;
    // Doubles as the page's id in the file once written in decimal: 1021 is the page with id
    // "1021".
    int context;
    const char *heading;
};

// clang-format off
const ContextCase ContextCases[] = {
    {"calendar",          1001, "The calendar window"},
    {"select_date",       1005, "The Select a Date dialog"},
    {"test_client",       1015, "The test client"},
    {"holiday_schedule",  1021, "The holiday schedule"},
    {"new_holiday",       1029, "The New Holiday dialog"},
};
// clang-format on

class HelpContexts : public HelpTest, public ::testing::WithParamInterface<ContextCase>
{};

} // namespace

TEST_P(HelpContexts, EachContextOpensItsOwnPage)
{
    const ContextCase &c = GetParam();
    // Opens the window on a known page first, so that the second call has to reuse it. In the
    // calendar case the same page is asked for twice.
    ShowHelp(1001);
    HelpViewer *viewer = ActiveHelpViewer();
    ShowHelp(c.context);
    // One window serves every call.
    ASSERT_EQ(ActiveHelpViewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentTopic(), QString::number(c.context));
    EXPECT_EQ(firstLine(viewer), QString::fromUtf8(c.heading));
    EXPECT_TRUE(viewer->windowTitle().startsWith(QString::fromUtf8(c.heading)));
}

INSTANTIATE_TEST_SUITE_P(Help, HelpContexts, ::testing::ValuesIn(ContextCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpTest, ShowHelpLeavesTheDefaultPointer)
{
    // Starts from a busy pointer, as a caller may have left it. Both the program's own record and
    // Qt's override cursor must be back to normal afterwards.
    MousePointer::set(MousePointer::Hourglass);
    ShowHelp(1001);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(HelpTest, LinksBackForwardAndContents)
{
    ShowHelp(1001);
    HelpViewer *viewer = ActiveHelpViewer();
    // The clicks below need a window that is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // Found by object name; if the viewer renames a button, findChild returns null here.
    auto *back = viewer->findChild<QToolButton *>(QStringLiteral("HelpBack"));
    auto *forward = viewer->findChild<QToolButton *>(QStringLiteral("HelpForward"));
    EXPECT_FALSE(back->isEnabled());

    ASSERT_TRUE(clickLink(viewer, QStringLiteral("#1021")));
    EXPECT_EQ(viewer->currentTopic(), QStringLiteral("1021"));
    EXPECT_TRUE(back->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(viewer->currentTopic(), QStringLiteral("1001"));
    EXPECT_TRUE(forward->isEnabled());
    // The keyboard way forward, sent to the page and not to the button, must use the same history.
    QTest::keyClick(viewer->browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(viewer->currentTopic(), QStringLiteral("1021"));

    QTest::mouseClick(viewer->findChild<QToolButton *>(QStringLiteral("HelpContents")), Qt::LeftButton);
    EXPECT_EQ(viewer->currentTopic(), HelpBook::ContentsId);
    // A link into the middle of another page opens that page there.
    ASSERT_TRUE(clickLink(viewer, QStringLiteral("#calendar-keys")));
    // The topic is the page that holds the anchor, while the source's fragment keeps the anchor
    // itself.
    EXPECT_EQ(viewer->currentTopic(), QStringLiteral("1001"));
    EXPECT_EQ(viewer->browser()->source().fragment(), QStringLiteral("calendar-keys"));
}

TEST_F(HelpTest, FindInPage)
{
    ShowHelp(1001);
    HelpViewer *viewer = ActiveHelpViewer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    QTest::keyClick(viewer->browser(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(viewer->findField()->hasFocus());
    // No Return is sent here: the match must be selected while the text is being typed.
    QTest::keyClicks(viewer->findField(), QStringLiteral("page up"));
    EXPECT_EQ(viewer->browser()->textCursor().selectedText().toLower(), QStringLiteral("page up"));
    // Return must move on to another match, so page 1001 has to contain "page up" more than once.
    const int first = viewer->browser()->textCursor().position();
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_NE(viewer->browser()->textCursor().position(), first);

    // Whether these letters extend the earlier text or replace it, the page holds no match.
    QTest::keyClicks(viewer->findField(), QStringLiteral("zzqq"));
    EXPECT_EQ(viewer->findChild<QLabel *>(QStringLiteral("HelpFindResult"))->text(), QStringLiteral("Not found"));
}

// Help asked for from a modal dialog (a Help button, F1) takes keys and clicks.
TEST_F(HelpTest, UsableWhileAModalDialogIsOpen)
{
    QDialog dialog;
    bool findFieldTookTheKey = false;
    // exec() below blocks until the dialog closes, so the work is queued first and runs inside the
    // dialog's event loop.
    QTimer::singleShot(0, &dialog, [&] {
        ShowHelp(1029);
        HelpViewer *viewer = ActiveHelpViewer();
        // EXPECT and not ASSERT: an ASSERT would leave the lambda before reject(), and exec()
        // would never return.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        TestSupport::waitFor([viewer] { return viewer->isActiveWindow(); }, 2000);
        // Through the window system, where a blocked window loses its input.
        QTest::keyClick(viewer->windowHandle(), Qt::Key_F, Qt::ControlModifier);
        // Recorded here and checked after exec(), when the dialog is gone.
        findFieldTookTheKey = viewer->findField()->hasFocus();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(findFieldTookTheKey);
    ASSERT_NE(ActiveHelpViewer(), nullptr);
    // The help outlives the dialog it was opened from and is not tied to it as a transient window.
    EXPECT_EQ(ActiveHelpViewer()->windowHandle()->transientParent(), nullptr);
}

namespace {

struct BrokenCase
{
    const char *name;
    const char *content; // null: no such file; "<dir>": a directory
    // Part of the explanation expected on the page. It separates a file that cannot be opened, one
    // that is not well-formed XML, and one that is well-formed but has no pages.
    const char *says;
};

// clang-format off
const BrokenCase BrokenCases[] = {
    {"missing",      nullptr,                                   "could not be opened"},
    {"a_directory",  "<dir>",                                   "could not be opened"},
    {"empty",        "",                                        "is damaged"},
    {"not_xhtml",    "<html><body><p>unclosed</body></html>",   "is damaged"},
    {"no_pages",     "<html><body><p>nothing</p></body></html>", "holds no help pages"},
};
// clang-format on

class BrokenHelpFile : public HelpTest, public ::testing::WithParamInterface<BrokenCase>
{};

} // namespace

TEST_P(BrokenHelpFile, ExplainedInTheHelpWindow)
{
    const BrokenCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OrvClndr.Hlp"));
    // With null content neither branch runs, and the path names nothing.
    if (c.content && QByteArray(c.content) == "<dir>")
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("OrvClndr.Hlp")));
    else if (c.content)
        TestSupport::store(path, c.content);
    Globals.HelpFile = path;

    ShowHelp(1001);
    HelpViewer *viewer = ActiveHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    const QString page = viewer->browser()->toPlainText();
    EXPECT_EQ(firstLine(viewer), QStringLiteral("Help is not available"));
    EXPECT_TRUE(page.contains(QString::fromLatin1(c.says))) << page.toStdString();
    EXPECT_TRUE(page.contains(path)) << page.toStdString();

    // Once the file is back, the next call shows the page, and Back does not lead
    // to the pages of the broken file.
    QDir(dir.path()).rmdir(QStringLiteral("OrvClndr.Hlp"));
    // Depending on the case, the rmdir above, this call or neither has something to delete. The
    // path must be free either way, because QFile::copy does not overwrite.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(installedHelpFile(), path));
    ShowHelp(1021);
    EXPECT_EQ(firstLine(viewer), QStringLiteral("The holiday schedule"));
    EXPECT_FALSE(viewer->findChild<QToolButton *>(QStringLiteral("HelpBack"))->isEnabled());
    // The context that failed at first now opens its page, so the failure has not been remembered
    // for it.
    ShowHelp(1001);
    EXPECT_EQ(firstLine(viewer), QStringLiteral("The calendar window"));
}

INSTANTIATE_TEST_SUITE_P(Help, BrokenHelpFile, ::testing::ValuesIn(BrokenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpTest, UnknownContextSaysSoAndLinksTheContents)
{
    // The file is in order but has no page 4711. The reader gets a different heading from that of
    // a broken file, and a way on to the contents.
    ShowHelp(4711);
    HelpViewer *viewer = ActiveHelpViewer();
    EXPECT_EQ(firstLine(viewer), QStringLiteral("No help for this window"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    ASSERT_TRUE(clickLink(viewer, QStringLiteral("#contents")));
    EXPECT_EQ(viewer->currentTopic(), HelpBook::ContentsId);
}

TEST_F(HelpTest, EscClosesAndTheNextCallShowsTheSameWindowAgain)
{
    ShowHelp(1001);
    HelpViewer *viewer = ActiveHelpViewer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // Puts the focus in the find field, so that the first Esc is handled there and only the
    // second, sent to the page, closes the window.
    QTest::keyClick(viewer->findField(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(viewer->findField(), Qt::Key_Escape);
    EXPECT_TRUE(viewer->isVisible()) << "Esc in the find field only leaves the field";
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
    ShowHelp(1021);
    EXPECT_EQ(ActiveHelpViewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(HelpTest, CloseHelpClosesTheWindow)
{
    ShowHelp(1001);
    // A QPointer turns null when its object is deleted, so the check below shows that CloseHelp
    // destroys the viewer at once, whereas Esc only hides it.
    QPointer<HelpViewer> viewer = ActiveHelpViewer();
    CloseHelp();
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(ActiveHelpViewer(), nullptr);
    // Closing again with no viewer left must simply return.
    CloseHelp();
}

// The file read with Qt's XML reader, not with the viewer's own code: it is
// well-formed, every link points at a page or an anchor of the file, the
// contents page links every page, and each window's context has its page.
TEST(HelpFile, EveryLinkResolvesAndTheContentsReachEveryPage)
{
    QFile file(installedHelpFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << installedHelpFile().toStdString();
    QXmlStreamReader xml(&file);
    // Ids and links are gathered in one pass and compared after it, because a link may point to a
    // page further down the file.
    QSet<QString> ids;
    QSet<QString> topics;
    QStringList links;
    QSet<QString> fromContents;
    QString topic;
    int topicDepth = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto attributes = xml.attributes();
            const QString id = attributes.value(QLatin1String("id")).toString();
            if (!id.isEmpty()) {
                EXPECT_FALSE(ids.contains(id)) << "id used twice: " << id.toStdString();
                ids.insert(id);
            }
            if (xml.name() == QLatin1String("div")
                && attributes.value(QLatin1String("class")) == QLatin1String("topic")) {
                topics.insert(id);
                topic = id;
                // Remembers how deep the page's div lies, so that its own end tag can be told from
                // those of the elements inside it.
                topicDepth = depth;
            }
            if (xml.name() == QLatin1String("a")) {
                const QString href = attributes.value(QLatin1String("href")).toString();
                links << href;
                if (topic == QLatin1String("contents"))
                    fromContents.insert(href.mid(1));
            }
        } else if (xml.isEndElement()) {
            // Compared before depth is lowered, so depth is still that of the closing element.
            // With html 1, body 2, the page's div 3 and a paragraph 4, the paragraph's end leaves
            // the topic alone and the div's end at 3 clears it.
            if (depth == topicDepth)
                topic.clear();
            --depth;
        }
    }
    // A parse error also ends the loop, and the sets would then cover only part of the file.
    ASSERT_FALSE(xml.hasError()) << "line " << xml.lineNumber() << ": " << xml.errorString().toStdString();

    for (const char *context : {"contents", "1001", "1005", "1015", "1021", "1029", "datelink"})
        EXPECT_TRUE(topics.contains(QString::fromLatin1(context))) << "no page " << context;
    for (const QString &href : links) {
        // The check below drops the first character, which is only right for a link that starts
        // with '#'.
        ASSERT_TRUE(href.startsWith(QLatin1Char('#'))) << "a link out of the file: " << href.toStdString();
        EXPECT_TRUE(ids.contains(href.mid(1))) << "nothing at " << href.toStdString();
    }
    for (const QString &page : topics) {
        if (page != QLatin1String("contents")) {
            EXPECT_TRUE(fromContents.contains(page)) << "contents miss " << page.toStdString();
        }
    }
}

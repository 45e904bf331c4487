/*
 * Checks reading and writing single INI keys, the question asked when a write fails, the lookup of
 * the database path and the test for the developer. Most tests run on a fixture that resets the
 * program state, sets a CRLF line break and puts a recorder in place of the message box; a test
 * then works on a file below Globals.AppPath and looks at what the recorder collected. Tests of
 * the real box first take the recorder out and answer the modal window through a handler set up
 * beforehand. Cases that end the program run in a child process as death tests.
 */
#include "settings/databaselocation.h"
#include "support/inisettings.h"
#include "support/startup.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "common/modalanswer.h"
#include "common/testsupport.h"
#include "common/unwritable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// Every box the routines show, and the answers given in turn.
struct BoxRecorder
{
    struct Shown
    {
        QString text;
        int style;
        QString title;
    };
    // In the order shown. The size after appending is also the number passed to answer, so the
    // first box is call 1.
    QList<Shown> shown;
    // Ignore by default, so a write that fails unexpectedly comes back with a recorded box instead
    // of asking again without end.
    std::function<int(int call)> answer = [](int) { return MessageStyle::IDIGNORE; };

    // The installed function keeps a pointer to this recorder, so it has to be taken out again
    // before the recorder is destroyed; Settings::TearDown does that.
    void install()
    {
        MessageAsk::SetFunction([this](const QString &text, int style, const QString &title) {
            shown.append({text, style, title});
            return answer(int(shown.size()));
        });
    }
};

// Base of the tests that touch files or boxes. An empty function given to SetFunction brings back
// the program's own box.
class Settings : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram();
        // The expected box texts below spell out \r\n and depend on this value.
        Globals.NewLine = QStringLiteral("\r\n");
        boxes.install();
    }
    void TearDown() override { MessageAsk::SetFunction({}); }

    // Joined without a separator, so AppPath has to end with one; the tests that append
    // "missing/orvuser.ini" rely on the same rule.
    QString file() const { return Globals.AppPath + SettingsFileName; }

    BoxRecorder boxes;
};

// ---- ReadIniEntry ------------------------------------------------------------

struct ReadCase
{
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char *name;
    const char *key;
    // The expected return value. It is about text after the equals sign, not about a usable value:
    // three blanks count as found although the trimmed value is empty.
    bool found;
    QString value;
};

class ReadEntry : public Settings, public testing::WithParamInterface<ReadCase>
{};

TEST_P(ReadEntry, TrimsAndTellsWhetherAnythingWasThere)
{
    // More than 63 characters, so a read that cuts there is noticed. The 5000 below must not be
    // shorter than MaxIniValueLength, or the cut at the limit would not show.
    const QByteArray long70(70, 'x');
    const QByteArray long5000(5000, 'y');
    // The lines end in CRLF, so these cases also show that the carriage return does not become
    // part of a value.
    TestSupport::store(file(),
                       "[Calendar]\r\nBlanks=   \r\nEmpty=\r\nMixed=  TrUe \r\nTab=\tTrue\r\nLong70=" + long70
                           + "\r\nLong5000=" + long5000 + "\r\n");
    const ReadCase &c = GetParam();
    // Filled beforehand to show that the value is overwritten even when the function returns
    // false.
    QString value = QStringLiteral("stale");
    EXPECT_EQ(ReadIniEntry(QStringLiteral("Calendar"), QString::fromLatin1(c.key), value, file()), c.found);
    EXPECT_EQ(value, c.value);
}

// BlanksOnly and EmptyValue give the same empty string and differ only in the return value.
// GetDatabasePath treats the two differently: blanks end the program, an empty entry does not.
INSTANTIATE_TEST_SUITE_P(Values, ReadEntry,
                         testing::Values(
                             //       name             key          found  value
                             ReadCase{"BlanksOnly", "Blanks", true, QString()},
                             ReadCase{"EmptyValue", "Empty", false, QString()},
                             ReadCase{"LeadingBlank", "Mixed", true, QStringLiteral("TrUe")},
                             ReadCase{"LeadingTab", "Tab", true, QStringLiteral("True")},
                             ReadCase{"Missing", "Nothing", false, QString()},
                             // Whole values, not the first 63 characters: a cut path is another directory.
                             ReadCase{"SeventyWhole", "Long70", true, QString(70, QLatin1Char('x'))},
                             ReadCase{"CutAtLimit", "Long5000", true, QString(MaxIniValueLength, QLatin1Char('y'))}),
                         [](const auto &info) { return std::string(info.param.name); });

// A file that does not exist behaves like a missing key: the result is false, the old value is
// cleared and no error is raised.
TEST_F(Settings, MissingFileReadsAsNothing)
{
    QString value = QStringLiteral("stale");
    EXPECT_FALSE(ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), value, file()));
    EXPECT_TRUE(value.isEmpty());
}

// ---- converters and path rule ------------------------------------------------

TEST(IsTrueText, OnlyTrueInAnyCase)
{
    // Case does not matter, but blanks do, as the next loop shows: " True" is not true. The text
    // has to be trimmed first, which ReadIniEntry does for values from a file.
    for (const char *text : {"True", "TRUE", "true", "tRuE"})
        EXPECT_TRUE(IsTrueText(QString::fromLatin1(text))) << text;
    for (const char *text : {" True", "True ", "False", "-1", "1", "Yes", ""})
        EXPECT_FALSE(IsTrueText(QString::fromLatin1(text))) << text;
}

// The number 1 gives False while the C++ value true gives True. Both can hold only while the call
// tells bool from int; if true were converted to int it would arrive as 1 and be written as False.
TEST(BoolToText, TrueOnlyForMinusOne)
{
    EXPECT_EQ(BoolToText(-1), QStringLiteral("True"));
    EXPECT_EQ(BoolToText(1), QStringLiteral("False"));
    EXPECT_EQ(BoolToText(0), QStringLiteral("False"));
    EXPECT_EQ(BoolToText(true), QStringLiteral("True"));
    EXPECT_EQ(BoolToText(false), QStringLiteral("False"));
}

TEST(SettingsPath, BesideTheProgramOrInTheDeveloperDirectory)
{
    // The flag alone picks the directory, and the file name is appended as it is, so both
    // directories must be passed with their final slash.
    EXPECT_EQ(SettingsPathFor(QStringLiteral("/opt/orvan/"), false, QStringLiteral("/mnt/r/")),
              QStringLiteral("/opt/orvan/orvuser.ini"));
    EXPECT_EQ(SettingsPathFor(QStringLiteral("/opt/orvan/"), true, QStringLiteral("/mnt/r/")),
              QStringLiteral("/mnt/r/orvuser.ini"));

    TestSupport::resetProgram();
    // SettingsFilePath takes its choice from this global, so it is set after the reset.
    Globals.DeveloperMode = true;
    EXPECT_EQ(SettingsFilePath(), DeveloperDirectory() + QStringLiteral("orvuser.ini"));
    // Without the final slash the file name would run into the directory's name.
    EXPECT_TRUE(DeveloperDirectory().endsWith(QLatin1Char('/')));
}

// ---- WriteIniEntry and its Abort / Retry / Ignore box ------------------------

TEST(WriteFailureBox, SaysWhichKeyUnderACentredTitle)
{
    TestSupport::resetProgram();
    Globals.NewLine = QStringLiteral("\r\n");
    EXPECT_EQ(WriteFailureText(QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1230")),
              QStringLiteral("[Calendar]\r\nLeft=1230."));

    // The path is given in mixed case to show that the title puts it in lower case.
    const QString title = WriteFailureTitle(QStringLiteral("/Opt/Orvan/OrvUser.ini"));
    const QString inner = QStringLiteral("Could not update /opt/orvan/orvuser.ini"); // 39 characters
    // "Could not update " has 17 characters and the path 22, together 39; with 15 blanks on each
    // side the title is 69 characters long.
    EXPECT_EQ(title, QString(15, QLatin1Char(' ')) + inner + QString(15, QLatin1Char(' ')));

    // The path has 1 + 60 + 12 = 73 characters and the title 90, too long to be centred, so it
    // gets no blanks and is not cut.
    const QString longPath = QStringLiteral("/") + QString(60, QLatin1Char('d')) + QStringLiteral("/orvuser.ini");
    EXPECT_EQ(WriteFailureTitle(longPath), QStringLiteral("Could not update ") + longPath);
}

// One way to make a write fail. The path is chosen inside the test through a function, because
// AppPath is known only after SetUp and not yet when the parameters are built.
struct CauseCase
{
    const char *name;
    // Makes writing `file` fail; returns the repair, or nothing when impossible here.
    std::function<std::function<void()>(const QString &dir, QString &file)> breakIt;
};

class WriteCause : public Settings, public testing::WithParamInterface<CauseCase>
{};

// The first attempt fails and opens the box; the answer removes the cause and returns Retry, and
// the second attempt has to succeed without another box.
TEST_P(WriteCause, AsksAndRetrySucceedsOnceFixed)
{
    QString target;
    // absolutePath() drops the final slash, which is why the cases below begin their names with
    // one.
    const auto repair = GetParam().breakIt(QDir(Globals.AppPath).absolutePath(), target);
    // An empty function means the permissions could not be taken away; the write would then
    // succeed and there would be no box to check.
    if (!repair)
        GTEST_SKIP() << "this machine cannot make a path unwritable for this user";
    boxes.answer = [&](int) {
        repair();
        return MessageStyle::IDRETRY;
    };

    WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1230"), target);

    // Has to stop the test on failure, since the lines below index the first box.
    ASSERT_EQ(boxes.shown.size(), 1);
    // The key, then why the write failed.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("[Calendar]\r\nLeft=1230.\r\n\r\n")))
        << boxes.shown[0].text.toStdString();
    // Only asks that some reason follows the key, because its wording depends on the cause and the
    // system.
    EXPECT_GT(boxes.shown[0].text.size(), QStringLiteral("[Calendar]\r\nLeft=1230.\r\n\r\n").size());
    EXPECT_EQ(boxes.shown[0].style, 306);
    EXPECT_EQ(boxes.shown[0].title, WriteFailureTitle(target));
    QString value;
    // Reads the file back, which proves that Retry really wrote the value and did not just end the
    // questions.
    EXPECT_TRUE(ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), value, target));
    EXPECT_EQ(value, QStringLiteral("1230"));
}

INSTANTIATE_TEST_SUITE_P(Causes, WriteCause,
                         testing::Values(CauseCase{"ReadOnlyFile",
                                                   [](const QString &dir, QString &file) -> std::function<void()> {
                                                       // The file exists with another value, 1, so reading
                                                       // 1230 afterwards cannot come from the old content.
                                                       file = dir + QStringLiteral("/orvuser.ini");
                                                       TestSupport::store(file, "[Calendar]\r\nLeft=1\r\n");
                                                       if (!TestSupport::setUnwritable(file, true))
                                                           return {};
                                                       // Captures a copy of the path, as the repair runs
                                                       // long after this function has returned.
                                                       return [file] { TestSupport::setUnwritable(file, false); };
                                                   }},
                                         CauseCase{"ReadOnlyDirectory",
                                                   [](const QString &dir, QString &file) -> std::function<void()> {
                                                       // Here the file does not exist yet, and the
                                                       // directory refuses to have it created.
                                                       const QString sub = dir + QStringLiteral("/ro");
                                                       QDir().mkdir(sub);
                                                       file = sub + QStringLiteral("/orvuser.ini");
                                                       if (!TestSupport::setUnwritable(sub, true))
                                                           return {};
                                                       return [sub] { TestSupport::setUnwritable(sub, false); };
                                                   }},
                                         CauseCase{"DirectoryIsAFile",
                                                   [](const QString &dir, QString &file) -> std::function<void()> {
                                                       // A plain file stands where the path needs a
                                                       // directory. This fails whatever the user's rights
                                                       // are, so the case has no way to be skipped.
                                                       const QString sub = dir + QStringLiteral("/settings");
                                                       TestSupport::store(sub, "not a directory");
                                                       file = sub + QStringLiteral("/orvuser.ini");
                                                       return [sub] {
                                                           // The file has to go first, because mkdir cannot
                                                           // create a directory under a name that is taken.
                                                           QFile::remove(sub);
                                                           QDir().mkdir(sub);
                                                       };
                                                   }}),
                         [](const auto &info) { return std::string(info.param.name); });

// Calls 1 and 2 answer Retry and call 3 answers Ignore, which makes three attempts and three
// boxes.
TEST_F(Settings, RetryRepeatsUntilIgnore)
{
    // The directory "missing" does not exist and WriteIniEntry does not create it, so every
    // attempt fails.
    const QString target = Globals.AppPath + QStringLiteral("missing/orvuser.ini");
    boxes.answer = [](int call) { return call < 3 ? MessageStyle::IDRETRY : MessageStyle::IDIGNORE; };
    WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Top"), QStringLiteral("945"), target);
    EXPECT_EQ(boxes.shown.size(), 3);
    EXPECT_FALSE(QFile::exists(target));
}

// The real box cannot be shown while another one is open; the answer left
// from an earlier box (here Retry) must not count, or the write asks for ever.
TEST_F(Settings, AQuestionThatCannotBeShownCountsAsIgnore)
{
    MessageAsk::SetFunction({});
    // Plants the old answer that must not be picked up by the inner write.
    Message3DState.Result = MessageStyle::IDRETRY;
    const QString target = Globals.AppPath + QStringLiteral("missing/orvuser.ini");
    bool innerReturned = false;
    // Set up before the outer write, because that call does not return until its box has been
    // answered. The handler runs while the outer box is open and starts a second failing write
    // from there.
    TestSupport::ModalAnswer answer({[&](QWidget *box) {
        ASSERT_EQ(box->objectName(), QStringLiteral("Form3DMsgBox"));
        WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Top"), QStringLiteral("945"), target);
        // Reached only if the inner write gave up by itself; were the planted Retry used, it would
        // still be looping.
        innerReturned = true;
        // Closes the outer box with Ignore, so that the outer write returns too.
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text() == QStringLiteral("&Ignore"))
                button->click();
        }
    }});
    WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1230"), target);
    EXPECT_TRUE(innerReturned);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Settings, ASuccessfulWriteAsksNothing)
{
    WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Top"), QStringLiteral("945"), file());
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The file gets plain line feeds although Globals.NewLine is CRLF: that setting shapes message
    // texts, not the settings file.
    EXPECT_EQ(TestSupport::contentOf(file()), QByteArray("[Calendar]\nTop=945\n"));
}

// The 3-D box the program shows by itself: three buttons with their captions.
TEST_F(Settings, TheBoxOffersAbortRetryIgnore)
{
    MessageAsk::SetFunction({});
    QStringList captions;
    QString text;
    QString title;
    // Texts are copied out while the box is open, and checked after the write has returned.
    TestSupport::ModalAnswer answer({[&](QWidget *box) {
        ASSERT_EQ(box->objectName(), QStringLiteral("Form3DMsgBox"));
        text = box->findChild<QLabel *>(QStringLiteral("LabelBox"))->text();
        title = box->windowTitle();
        const auto buttons = box->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            // Hidden buttons of the form do not count as offered.
            if (button->isVisible())
                captions << button->text();
        }
        // A second loop, so that all captions are collected before the click closes the box.
        for (QAbstractButton *button : buttons) {
            if (button->text() == QStringLiteral("&Ignore"))
                button->click();
        }
    }});
    const QString target = Globals.AppPath + QStringLiteral("missing/orvuser.ini");
    WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1230"), target);

    // The order in which child widgets are found is not what is tested, so the captions are
    // compared sorted.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Abort"), QStringLiteral("&Ignore"), QStringLiteral("&Retry")}));
    // The recorder sees \r\n in this message, while the label of the real box holds plain \n.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Calendar]\nLeft=1230.\n\nNo such file or directory")))
        << text.toStdString();
    EXPECT_EQ(title, WriteFailureTitle(target));
}

TEST_F(Settings, AbortEndsTheProgramAtOnce)
{
    // This style starts the test program anew for the child instead of only forking, which matters
    // in a process that may have threads. SetUp therefore runs in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString target = Globals.AppPath + QStringLiteral("missing/orvuser.ini");
    // If the write came back after Abort, the child would print the text and end with 0, and both
    // the exit code and the output check would fail.
    EXPECT_EXIT(
        {
            boxes.answer = [](int) { return MessageStyle::IDABORT; };
            WriteIniEntry(QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1"), target);
            std::fputs("went on after Abort", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), testing::Not(testing::HasSubstr("went on after Abort")));
}

// ---- GetDatabasePath ---------------------------------------------------------

struct PathCase
{
    const char *name;
    std::optional<QByteArray> settings; // nothing: no settings file
    const char *expected; // "@" stands for AppPath
};

class DatabasePath : public Settings, public testing::WithParamInterface<PathCase>
{};

TEST_P(DatabasePath, FromSectionFiles)
{
    const PathCase &c = GetParam();
    if (c.settings)
        TestSupport::store(file(), *c.settings);
    // As at program start: no database directory yet.
    Globals.DatabasePath.clear();
    GetDatabasePath();
    // Filled in here because AppPath is not known when the table is built.
    const QString expected = QString::fromLatin1(c.expected).replace(QLatin1Char('@'), Globals.AppPath);
    EXPECT_EQ(Globals.DatabasePath, expected);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A leading "&application", in any case, stands for AppPath, and whatever follows it is dropped:
// "&application\data" gives AppPath, not a directory below it. Elsewhere in the path the marker is
// ordinary text. Other paths get a final slash unless they have one, and without an entry the
// result stays empty.
INSTANTIATE_TEST_SUITE_P(
    Values, DatabasePath,
    testing::Values(
        PathCase{"ApplicationWithTail", "[Files]\r\nDatabase Path=&application\\data\r\n", "@"},
        PathCase{"ApplicationAlone", "[Files]\r\nDatabase Path=&application\r\n", "@"},
        PathCase{"ApplicationOtherCase", "[files]\r\ndatabase path=&Application\r\n", "@"},
        PathCase{"WithoutSeparator", "[Files]\nDatabase Path=/srv/holidays\n", "/srv/holidays/"},
        PathCase{"WithSeparator", "[Files]\nDatabase Path=/srv/holidays/\n", "/srv/holidays/"},
        PathCase{"MarkerNotAtStart", "[Files]\nDatabase Path=/x/&application\n", "/x/&application/"},
        PathCase{
            "LongerThanSixtyThree",
            "[Files]\nDatabase Path=/srv/orvan/a-directory-name-much-longer-than-sixty-three-characters/holidays\n",
            "/srv/orvan/a-directory-name-much-longer-than-sixty-three-characters/holidays/"},
        PathCase{"NoFilesSection", "[Calendar]\nLeft=1\n", ""}, PathCase{"EmptyValue", "[Files]\nDatabase Path=\n", ""},
        PathCase{"NoSettingsFile", std::nullopt, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Settings, BlankDatabasePathSaysSoAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Blanks count as an entry that is there, so this takes the route to the message, unlike
    // "Database Path=" with nothing behind it.
    TestSupport::store(file(), "[Files]\r\nDatabase Path=   \r\n");
    EXPECT_EXIT(
        {
            MessageAsk::SetFunction([](const QString &text, int style, const QString &title) {
                // A recorder filled in the child cannot be read by the parent, so text, style and
                // title go to stderr in one line, where a single pattern checks all three.
                std::fprintf(stderr, "%s|%d|%s", qPrintable(text), style, qPrintable(title));
                return MessageStyle::IDOK;
            });
            GetDatabasePath();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "No Path for Database, will end\\.\\|16\\|Fix: /.*/orvuser\\.ini");
}

// ---- IsDeveloper -------------------------------------------------------------

class Developer : public testing::Test
{
protected:
    // The variable belongs to the whole process and would otherwise reach later tests.
    void TearDown() override { qunsetenv("AUTHOR"); }
};

TEST_F(Developer, AuthorMatchesTheDeveloperNameInAnyCase)
{
    const QString name = DeveloperName();
    // An empty name matches nobody, so the positive cases below would mean nothing.
    ASSERT_FALSE(name.isEmpty());
    const struct
    {
        // No value means the variable is unset, which is a different case from one set to an empty
        // string.
        std::optional<QString> author;
        bool developer;
    } cases[] = {
        {name, true},
        {name.toUpper(), true},
        {QStringLiteral("  ") + name.toLower() + QStringLiteral("  "), true},
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral("someone else"), false},
        {name + QStringLiteral("x"), false},
    };
    for (const auto &c : cases) {
        if (c.author)
            qputenv("AUTHOR", c.author->toUtf8());
        else
            qunsetenv("AUTHOR");
        // The variable changes from case to case within one process, so IsDeveloper has to read it
        // on each call.
        EXPECT_EQ(IsDeveloper(), c.developer) << (c.author ? c.author->toStdString() : "(unset)");
    }
}

TEST(DeveloperName, AnEmptyNameMatchesNobody)
{
    // Blanks trimmed from the first argument leave an empty string, which would equal an empty
    // name if that were not ruled out.
    EXPECT_FALSE(IsDeveloperName(QString(), QString()));
    EXPECT_FALSE(IsDeveloperName(QStringLiteral("  "), QString()));
    EXPECT_TRUE(IsDeveloperName(QStringLiteral(" Ann "), QStringLiteral("ANN")));
    EXPECT_FALSE(IsDeveloperName(QStringLiteral("Ann"), QStringLiteral(" Ann "))); // the name is not trimmed
}

} // namespace

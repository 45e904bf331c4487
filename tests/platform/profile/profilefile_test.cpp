/*
 * Checks the reading, editing and writing of single keys in INI-style settings files, with the
 * rule that a write changes the one entry it was asked for or nothing at all. The first tables
 * need no set-up of their own: they read a fixed sample file and compare the bytes that withEntry
 * returns for given text. The later tests write real files, each test in a temporary directory of
 * its own. Those that expect a failure prepare the directory, record its content and listing, call
 * ProfileFile::write, and compare again. Conditions set outside the directory, such as a size
 * limit or a mount, are undone by the test itself.
 */
#include "platform/profile/profilefile.h"
#include "common/unwritable.h"

#include "common/testsupport.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sample is only read here. Tests that need its text in a file they can write copy it through
// bigSettings().
const QString WindowsFile = QStringLiteral(ORV_TEST_DATA "/windows-orvuser.ini");

// ---- reading a hand-written Windows file -------------------------------------

struct ReadCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char *name;
    const char *section;
    const char *key;
    // Empty means the key must not be found, which differs from a key found with an empty value:
    // "Holidays Left" expects "", "Show Holidays" expects nullopt.
    std::optional<const char *> stored;
};

class ReadWindowsFile : public testing::TestWithParam<ReadCase>
{};

TEST_P(ReadWindowsFile, FindsWhatWindowsWould)
{
    const ReadCase &c = GetParam();
    const auto value = ProfileFile::read(WindowsFile, QString::fromLatin1(c.section), QString::fromLatin1(c.key));
    if (c.stored) {
        // Fatal on purpose, because the next step dereferences the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, QString::fromLatin1(*c.stored));
    } else {
        // GoogleTest evaluates the streamed part only when the expectation fails, that is when
        // there is a value, so an empty optional is not dereferenced here.
        EXPECT_FALSE(value.has_value()) << value->toStdString();
    }
}

// Sections and keys are asked for in varying case ("Calendar", "CALENDAR", "calendar") and must
// still match. Values must come back untrimmed: Top is expected as " 945" and a value of three
// blanks as three blanks. A semicolon starts a comment only at the front of a line, so inside a
// value it stays part of the text.
INSTANTIATE_TEST_SUITE_P(Keys, ReadWindowsFile,
                         testing::Values(
                             //       name                    section           key                 stored as written
                             ReadCase{"SectionInOtherCase", "Files", "Database Path", " &Application\\data"},
                             ReadCase{"KeyInOtherCase", "Calendar", "left", "1230"},
                             ReadCase{"BlanksAroundEquals", "CALENDAR", "Top", " 945"},
                             ReadCase{"BlanksOnly", "Calendar", "holidays height", "   "},
                             ReadCase{"EmptyValue", "Calendar", "Holidays Left", ""},
                             ReadCase{"SemicolonInValue", "other program", "NOTE", "keep me ; not a comment"},
                             ReadCase{"SameKeyOtherSection", "Other Program", "Left", "77"},
                             ReadCase{"MissingKey", "Calendar", "Show Holidays", std::nullopt},
                             ReadCase{"MissingSection", "Nowhere", "Left", std::nullopt},
                             ReadCase{"CommentIsNoKey", "calendar", "; the holiday screen", std::nullopt},
                             ReadCase{"LineWithoutEquals", "Other Program", "junk line without equals", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// The second path lacks the directory as well as the file; both must give an empty optional and
// not an error of another kind.
TEST(ProfileRead, MissingFileOrDirectoryReadsAsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ProfileFile::read(dir.filePath(QStringLiteral("orvuser.ini")), QStringLiteral("Calendar"),
                                   QStringLiteral("Left")));
    EXPECT_FALSE(ProfileFile::read(dir.filePath(QStringLiteral("no/such/orvuser.ini")), QStringLiteral("Calendar"),
                                   QStringLiteral("Left")));
}

TEST(ProfileRead, AFileWithZeroBytesReadsAsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvuser.ini"));
    // The size is given because QByteArray would otherwise stop at the first zero byte. Of the 20
    // bytes, 18 are the readable text and two are zeros, so Left=1 stands in the file and must
    // still not be returned.
    TestSupport::store(path, QByteArray("[Calendar]\nLeft=1\n\0\0\0", 20));
    EXPECT_FALSE(ProfileFile::read(path, QStringLiteral("Calendar"), QStringLiteral("Left")));
}

// ---- the one-line edit -------------------------------------------------------

struct EditCase
{
    const char *name;
    // Both texts are compared as raw bytes, so line breaks, blanks and the UTF-8 signature count.
    QByteArray before;
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

class EditLine : public testing::TestWithParam<EditCase>
{};

// Works on text in memory only; ProfileWrite and the tests after it cover the way through a file.
TEST_P(EditLine, ChangesOnlyTheKey)
{
    const EditCase &c = GetParam();
    const auto out = ProfileFile::withEntry(c.before, c.section, c.key, c.value);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.after);
}

// An existing entry keeps all but its value: "top = 945" set to 10 becomes "top = 10", although
// the caller spelled it "Top". A new key takes the caller's spelling and goes right after the
// section's last key, so the blank line and comment before [Fonts] stay with [Fonts]. New lines
// end as the file's own lines do, with "\n" for an empty file, and a last line without a break
// gets one first. Of duplicate keys the first is changed.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditLine,
    testing::Values(
        EditCase{"ReplaceKeepsSpellingSpacingAndCrLf", "[calendar]\r\ntop = 945\r\n", "Calendar", "Top", "10",
                 "[calendar]\r\ntop = 10\r\n"},
        EditCase{"BlanksOnlyValueReplaced", "[Calendar]\nLeft=   \n", "Calendar", "Left", "5", "[Calendar]\nLeft=5\n"},
        EditCase{"NewKeyAfterLastKeyOfSection", "[Calendar]\r\nLeft=1\r\n\r\n; about fonts\r\n[Fonts]\r\n", "Calendar",
                 "Top", "2", "[Calendar]\r\nLeft=1\r\nTop=2\r\n\r\n; about fonts\r\n[Fonts]\r\n"},
        EditCase{"NewKeyInSectionWithoutKeys", "[Calendar]\n[Fonts]\nX=1\n", "Calendar", "Left", "5",
                 "[Calendar]\nLeft=5\n[Fonts]\nX=1\n"},
        EditCase{"NewSectionAtEndAfterBlankLine", "[Files]\nA=1\n", "Calendar", "Left", "5",
                 "[Files]\nA=1\n\n[Calendar]\nLeft=5\n"},
        EditCase{"NewSectionKeepsCrLf", "; only a comment\r\n", "Calendar", "Left", "5",
                 "; only a comment\r\n\r\n[Calendar]\r\nLeft=5\r\n"},
        EditCase{"EmptyFile", "", "Calendar", "Left", "5", "[Calendar]\nLeft=5\n"},
        EditCase{"LastLineWithoutBreak", "[Calendar]\r\nLeft=1", "Calendar", "Top", "2",
                 "[Calendar]\r\nLeft=1\r\nTop=2\r\n"},
        EditCase{"FirstOfDuplicateKeys", "[Calendar]\nLeft=1\nLeft=2\n", "Calendar", "Left", "5",
                 "[Calendar]\nLeft=5\nLeft=2\n"},
        EditCase{"SameKeyInOtherSectionUntouched", "[Other]\nLeft=1\n", "Calendar", "Left", "5",
                 "[Other]\nLeft=1\n\n[Calendar]\nLeft=5\n"},
        EditCase{"Utf8SignatureKept", "\xEF\xBB\xBF[Calendar]\r\nLeft=1\r\n", "Calendar", "Left", "5",
                 "\xEF\xBB\xBF[Calendar]\r\nLeft=5\r\n"},
        EditCase{"LongValueWhole", "[Files]\n", "Files", "Database Path",
                 "/srv/a-directory-name-well-beyond-sixty-three-characters/of-holidays",
                 "[Files]\nDatabase Path=/srv/a-directory-name-well-beyond-sixty-three-characters/of-holidays\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase
{
    // Each row spoils one argument and leaves the other two valid, so a refusal can be put down to
    // that argument.
    const char *name;
    const char *section;
    const char *key;
    const char *value;
};

class RefuseUnsafe : public testing::TestWithParam<RefusedCase>
{};

// A line break in a value would add keys of its own; such writes fail instead.
TEST_P(RefuseUnsafe, LeavesTextAlone)
{
    const RefusedCase &c = GetParam();
    // The text itself is well formed and has the section and key, so an empty result can come only
    // from the arguments.
    EXPECT_FALSE(ProfileFile::withEntry("[Calendar]\nLeft=1\n", c.section, c.key, c.value).has_value());
}

// These names could not be told apart again once written: "Le=ft=1" does not show where the key
// ends, ";Left=1" is a comment, and "[Cal]endar]" has a bracket inside its name.
INSTANTIATE_TEST_SUITE_P(Refused, RefuseUnsafe,
                         testing::Values(RefusedCase{"LineBreakInValue", "Calendar", "Left", "1\r\nAlways On Top=True"},
                                         RefusedCase{"BracketInSection", "Cal]endar", "Left", "1"},
                                         RefusedCase{"EqualsInKey", "Calendar", "Le=ft", "1"},
                                         RefusedCase{"CommentKey", "Calendar", ";Left", "1"},
                                         RefusedCase{"EmptyKey", "Calendar", "", "1"},
                                         RefusedCase{"EmptySection", "", "Left", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- writing files -----------------------------------------------------------

class ProfileWrite : public testing::Test
{
protected:
    // Only builds the name; the file exists once a test stores or writes it.
    QString path() const { return dir.filePath(QStringLiteral("orvuser.ini")); }
    // Writes to the Calendar section; an empty `file` stands for path().
    bool write(const char *key, const char *value, const QString &file = QString())
    {
        return ProfileFile::write(file.isEmpty() ? path() : file, QStringLiteral("Calendar"), QString::fromLatin1(key),
                                  QString::fromLatin1(value));
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    // GoogleTest builds a new fixture for each test, so no test sees the files of another, and the
    // directory goes with the fixture.
    QTemporaryDir dir;
};

// The first write has to create the section along with the file, the second adds to it. The
// listing at the end shows that no helper file stays behind after a successful write.
TEST_F(ProfileWrite, CreatesTheFileAndReadsBack)
{
    ASSERT_TRUE(write("Left", "1230"));
    ASSERT_TRUE(write("Top", "-45"));
    EXPECT_EQ(TestSupport::contentOf(path()), QByteArray("[Calendar]\nLeft=1230\nTop=-45\n"));
    EXPECT_EQ(ProfileFile::read(path(), QStringLiteral("CALENDAR"), QStringLiteral("top")), QStringLiteral("-45"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("orvuser.ini")});
}

// Only the file's own signature is skipped; a value may begin with U+FEFF (found by the fuzz target).
TEST_F(ProfileWrite, AValueBeginningWithAByteOrderMarkReadsBackWhole)
{
    // fromUtf16 takes a leading U+FEFF as the byte order mark of its input and drops it. The
    // second one is therefore the character the value begins with.
    const QString value = QString::fromUtf16(u"\uFEFF\uFEFF;x");
    ASSERT_TRUE(ProfileFile::write(path(), QStringLiteral("Calendar"), QStringLiteral("Left"), value));
    EXPECT_EQ(ProfileFile::read(path(), QStringLiteral("Calendar"), QStringLiteral("Left")), value);
}

TEST_F(ProfileWrite, KeepsThePermissionsOfTheFile)
{
    TestSupport::store(path(), "[Calendar]\nLeft=1\n");
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    const auto before = QFile::permissions(path());
    ASSERT_TRUE(write("Left", "2"));
    EXPECT_EQ(QFile::permissions(path()), before);
    // Compares with fixed bits too, so the test does not rest only on two equal readings of the
    // permissions.
    EXPECT_FALSE(QFile::permissions(path()) & (QFile::ReadOther | QFile::ReadGroup));
}

// A file that cannot be parsed does not block saving: it moves to a side name and a new file with
// just the written key takes its place. The side names must not overwrite each other, so the
// second such file gets ".unreadable.1" and the first stays as it was.
TEST_F(ProfileWrite, AnUnparsableFileIsKeptAsideNotOverwritten)
{
    const QByteArray zeroed(64, '\0');
    TestSupport::store(path(), zeroed);
    ASSERT_TRUE(write("Left", "5"));
    EXPECT_EQ(TestSupport::contentOf(path()), QByteArray("[Calendar]\nLeft=5\n"));
    EXPECT_EQ(TestSupport::contentOf(path() + QStringLiteral(".unreadable")), zeroed);

    // UTF-16 text "[C]" behind its two-byte signature. The explicit size of 8 is needed because
    // every second byte of the text is zero.
    const QByteArray utf16("\xFF\xFE[\0C\0]\0", 8);
    // The write before left a good file under this name, so it is spoiled again to force a second
    // move.
    TestSupport::store(path(), utf16);
    ASSERT_TRUE(write("Left", "6"));
    EXPECT_EQ(TestSupport::contentOf(path() + QStringLiteral(".unreadable")), zeroed);
    EXPECT_EQ(TestSupport::contentOf(path() + QStringLiteral(".unreadable.1")), utf16);
}

struct FailureCase
{
    const char *name;
    // Prepares the directory; returns the file to write, or empty to skip.
    std::function<QString(const QString &dir)> prepare;
};

// Each case builds its obstacle through `prepare`; the test body is the same for all of them.
class WriteFailure : public testing::TestWithParam<FailureCase>
{
public:
    // Static because the `prepare` functions have no fixture object at hand. They add what they
    // made unwritable, and TearDown reads the list.
    static inline QStringList marked;

protected:
    // Runs before `dir` is destroyed, also after a skipped or failed test. Without it the
    // temporary directory could not delete entries inside a directory that is still unwritable.
    void TearDown() override
    {
        for (const QString &p : marked)
            TestSupport::setUnwritable(p, false);
    }
    QTemporaryDir dir;
};

// An empty result tells the test to skip. The path is not added to `marked` here; the caller must
// do that.
QString markUnwritable(const QString &path)
{
    if (!TestSupport::setUnwritable(path, true))
        return QString();
    return path;
}

TEST_P(WriteFailure, FailsAndLeavesEverythingAsItWas)
{
    // The list outlives a single case, so paths from an earlier one, whose directory is gone, have
    // to be dropped before `prepare` adds new ones.
    marked.clear();
    const QString file = GetParam().prepare(dir.path());
    if (file.isEmpty())
        GTEST_SKIP() << "this machine cannot make a path unwritable for this user";
    // Taken after `prepare`, so that what the case itself created counts as the state to keep.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray content = TestSupport::contentOf(file);

    EXPECT_FALSE(ProfileFile::write(file, QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("1")));
    EXPECT_EQ(TestSupport::contentOf(file), content);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// The first three causes come from the shape of the path and run everywhere. The last three need a
// path that this user cannot write and are skipped where that cannot be arranged.
INSTANTIATE_TEST_SUITE_P(
    Causes, WriteFailure,
    testing::Values(FailureCase{"DirectoryMissing",
                                [](const QString &d) { return d + QStringLiteral("/gone/orvuser.ini"); }},
                    FailureCase{"DirectoryIsAFile",
                                [](const QString &d) {
                                    // A plain file stands where the path needs a directory.
                                    TestSupport::store(d + QStringLiteral("/blocker"), "x");
                                    return d + QStringLiteral("/blocker/orvuser.ini");
                                }},
                    FailureCase{"FileIsADirectory",
                                [](const QString &d) {
                                    QDir(d).mkdir(QStringLiteral("orvuser.ini"));
                                    return d + QStringLiteral("/orvuser.ini");
                                }},
                    FailureCase{"ReadOnlyFile",
                                [](const QString &d) {
                                    const QString f = d + QStringLiteral("/orvuser.ini");
                                    TestSupport::store(f, "[Calendar]\r\nLeft=9\r\n");
                                    const QString m = markUnwritable(f);
                                    if (!m.isEmpty())
                                        WriteFailure::marked << m;
                                    return m;
                                }},
                    FailureCase{"ReadOnlyDirectoryNewFile",
                                [](const QString &d) {
                                    QDir(d).mkdir(QStringLiteral("ro"));
                                    // Here the directory is marked, not the file, so the settings
                                    // file cannot be created in it.
                                    const QString m = markUnwritable(d + QStringLiteral("/ro"));
                                    if (m.isEmpty())
                                        return QString();
                                    WriteFailure::marked << m;
                                    return m + QStringLiteral("/orvuser.ini");
                                }},
                    FailureCase{"ReadOnlyDirectoryExistingFile",
                                [](const QString &d) {
                                    QDir(d).mkdir(QStringLiteral("ro"));
                                    // Must come before the marking, since afterwards nothing can
                                    // be put into the directory.
                                    TestSupport::store(d + QStringLiteral("/ro/orvuser.ini"), "[Calendar]\nLeft=9\n");
                                    const QString m = markUnwritable(d + QStringLiteral("/ro"));
                                    if (m.isEmpty())
                                        return QString();
                                    WriteFailure::marked << m;
                                    return m + QStringLiteral("/orvuser.ini");
                                }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- full disks, links and the file's own marks -----------------------------

QByteArray bigSettings()
{
    // The 400 notes add 21,090 bytes to the sample, more than five blocks of 4096. That is enough
    // for a write to run into a limit part way, yet well below the 256k of the small file system.
    QByteArray text = TestSupport::contentOf(WindowsFile);
    for (int i = 0; i < 400; ++i)
        text += "; hand-written note " + QByteArray::number(i) + " that the user wants to keep\r\n";
    return text;
}

// What the user must find after a failed write: the old file, byte for byte, and nothing beside it.
void expectUntouched(const QString &dir, const QString &file, const QByteArray &content)
{
    EXPECT_EQ(TestSupport::contentOf(file), content);
    // Expects the file to be the sole entry, so it does not suit a test that keeps other files in
    // the directory.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(file).fileName()});
}

// A file-size limit makes the kernel refuse the bytes past it, as a full disk
// does: the write must fail and the old file stay whole.
TEST(ProfileDiskFull, AWriteTheSystemRefusesLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("orvuser.ini"));
    const QByteArray content = bigSettings();
    TestSupport::store(file, content);

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that ProfileFile can report.
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, because without it an ordinary user
    // could not raise the limit again. The edited text is about as long as the old one, so half
    // its size is sure to be passed.
    small.rlim_cur = rlim_t(content.size() / 2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    // The limit holds for the whole process, including any file the test runner writes. The result
    // is therefore only stored here, and the checks wait until the limit and the signal handler
    // are back.
    const bool written = ProfileFile::write(file, QStringLiteral("Calendar"), QStringLiteral("Left"),
                                            QStringLiteral("4321"), &reason);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(reason.isEmpty());
    expectUntouched(dir.path(), file, content);
}

// A real full file system: a small tmpfs, filled up. Mounting needs root.
TEST(ProfileDiskFull, AFullFileSystemLeavesTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // Has to come before any file is stored, as the mount hides what the directory held. A failure
    // leaves the test before the guard below exists, so nothing is unmounted that was not mounted.
    ASSERT_EQ(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k"), 0)
        << std::strerror(errno);
    // Declared after `dir` and so destroyed before it, also when an assertion leaves the test
    // early. A directory cannot be removed while something is mounted on it; MNT_DETACH takes the
    // mount away even if it is still in use.
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString file = dir.filePath(QStringLiteral("orvuser.ini"));
    const QByteArray content = bigSettings();
    // The settings go in first, while there is room for them.
    TestSupport::store(file, content);
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        // Unbuffered, so that each write() reports what the kernel took; with a buffer the error
        // would show up only at a later flush.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Ends at the first short or failed write, after at most 64 blocks of 4096 bytes in 256k.
        while (filler.write(block) == block.size()) {
        }
    }
    QString reason;
    EXPECT_FALSE(
        ProfileFile::write(file, QStringLiteral("Calendar"), QStringLiteral("Left"), QStringLiteral("4321"), &reason));
    // Looks for the system's own text for a full disk, "No space left on device", so a refusal for
    // another reason does not pass.
    EXPECT_TRUE(reason.contains(QStringLiteral("space"))) << reason.toStdString();
    EXPECT_EQ(TestSupport::contentOf(file), content);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // the settings and the filler, no temporary
}

struct LinkCase
{
    const char *name;
    // Makes dir/orvuser.ini a link; returns the file it names, or empty for none.
    std::function<QString(const QString &dir)> link;
    // True if the write must reach the file behind the link, false if it must be refused with a
    // reason.
    bool followed;
};

class ProfileLink : public testing::TestWithParam<LinkCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(ProfileLink, WritesThroughOnlyToAFileOfThisUser)
{
    const QString file = dir.filePath(QStringLiteral("orvuser.ini"));
    const QString target = GetParam().link(dir.path());
    // The placeholder is not compared with anything: the checks on the content run only for a case
    // that names a target.
    const QByteArray before = target.isEmpty() ? QByteArray("<missing>") : TestSupport::contentOf(target);
    // QDir::System is needed to have Qt list a link whose target does not exist. A file created
    // through such a link would show up as an extra entry in the second listing.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    QString reason;
    const bool written = ProfileFile::write(file, QStringLiteral("Calendar"), QStringLiteral("Left"),
                                            QStringLiteral("1230"), &reason);

    EXPECT_EQ(written, GetParam().followed) << reason.toStdString();
    EXPECT_TRUE(QFileInfo(file).isSymLink()); // the link itself stays
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);
    if (GetParam().followed) {
        // The target has no Calendar section and ends in a line break, so a blank line and the new
        // section follow: "; mine\n" becomes "; mine\n\n[Calendar]\nLeft=1230\n".
        EXPECT_EQ(TestSupport::contentOf(target), before + "\n[Calendar]\nLeft=1230\n");
    } else {
        EXPECT_FALSE(reason.isEmpty());
        if (!target.isEmpty()) {
            EXPECT_EQ(TestSupport::contentOf(target), before);
        }
    }
}

// Hands back `target` so that a case can link and name the file to check in one step.
QString linkTo(const QString &dir, const QString &target)
{
    QFile::link(target, dir + QStringLiteral("/orvuser.ini"));
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    Links, ProfileLink,
    testing::Values(LinkCase{"ToOwnFile",
                             [](const QString &d) {
                                 QDir(d).mkdir(QStringLiteral("real"));
                                 TestSupport::store(d + QStringLiteral("/real/settings.ini"), "; mine\n");
                                 return linkTo(d, d + QStringLiteral("/real/settings.ini"));
                             },
                             true},
                    LinkCase{"Dangling",
                             [](const QString &d) {
                                 // The target is never created, so the case returns no file to
                                 // compare; the listing shows whether the write made one.
                                 linkTo(d, d + QStringLiteral("/created-by-the-link"));
                                 return QString();
                             },
                             false},
                    LinkCase{"ToADirectory",
                             [](const QString &d) {
                                 QDir(d).mkdir(QStringLiteral("sub"));
                                 linkTo(d, d + QStringLiteral("/sub"));
                                 return QString();
                             },
                             false},
                    LinkCase{"ToADevice",
                             [](const QString &d) {
                                 // A device accepts the bytes and keeps nothing, so a write
                                 // through this link could look like a success.
                                 linkTo(d, QStringLiteral("/dev/null"));
                                 return QString();
                             },
                             false},
                    // A copy of a system file, owned by somebody else: what an attacker would point the link at.
                    LinkCase{"ToAFileOfAnotherUser",
                             [](const QString &d) {
                                 const QString other = d + QStringLiteral("/passwd");
                                 // Root owns /etc/passwd, so for root that link would lead to a
                                 // file of its own. A copy given to user 65534 stands in for it;
                                 // other users can link to the real file.
                                 if (::geteuid() == 0) {
                                     TestSupport::store(other, TestSupport::contentOf(QStringLiteral("/etc/passwd")));
                                     if (::chown(QFile::encodeName(other).constData(), 65534, 65534) != 0)
                                         return QString();
                                     return linkTo(d, other);
                                 }
                                 return linkTo(d, QStringLiteral("/etc/passwd"));
                             },
                             false},
                    // Another user could have laid the link, or swap it for one to any file of ours.
                    LinkCase{"InAFolderOthersCanWrite",
                             [](const QString &d) {
                                 QDir(d).mkdir(QStringLiteral("real"));
                                 TestSupport::store(d + QStringLiteral("/real/settings.ini"), "; mine\n");
                                 ::chmod(QFile::encodeName(d).constData(), 0733);
                                 // The target is the same kind of file as in ToOwnFile. What
                                 // differs is the folder's mode 0733, whose last two digits let
                                 // the group and others add and remove names there.
                                 return linkTo(d, d + QStringLiteral("/real/settings.ini"));
                             },
                             false},
                    LinkCase{"ThroughALinkInAFolderOthersCanWrite",
                             [](const QString &d) {
                                 QDir(d).mkdir(QStringLiteral("real"));
                                 QDir(d).mkdir(QStringLiteral("open"));
                                 TestSupport::store(d + QStringLiteral("/real/settings.ini"), "; mine\n");
                                 ::chmod(QFile::encodeName(d + QStringLiteral("/open")).constData(), 0777);
                                 // A chain: orvuser.ini names open/next, which names the real file
                                 // relative to the folder "open". The first link lies in a private
                                 // folder and only the second in one open to all, so looking at
                                 // the first step alone would miss it.
                                 QFile::link(QStringLiteral("../real/settings.ini"), d + QStringLiteral("/open/next"));
                                 linkTo(d, d + QStringLiteral("/open/next"));
                                 // Names the end of the chain, not the link in the middle that
                                 // linkTo returns.
                                 return d + QStringLiteral("/real/settings.ini");
                             },
                             false}),
    [](const auto &info) { return std::string(info.param.name); });

// Root passes every access() check; the file's own bits still say read-only.
TEST_F(ProfileWrite, TheReadOnlyBitsAreHonouredEvenForRoot)
{
    // The directory stays writable, and replacing a file by renaming needs only the directory's
    // permission. The refusal must therefore come from looking at the mode of the file itself.
    for (const auto mode : {0444, 0400, 0555}) {
        // The reset to 0600 at the end of each round is what lets an ordinary user store the file
        // again here.
        TestSupport::store(path(), "[Calendar]\nLeft=1\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), mode_t(mode)), 0);
        QString reason;
        EXPECT_FALSE(write("Left", "2")) << std::oct << mode;
        EXPECT_EQ(TestSupport::contentOf(path()), QByteArray("[Calendar]\nLeft=1\n")) << std::oct << mode;
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
        // The mask cuts off the bits for the file type, which st_mode also holds.
        EXPECT_EQ(st.st_mode & 07777, mode_t(mode));
        ::chmod(QFile::encodeName(path()).constData(), 0600);
    }
}

TEST_F(ProfileWrite, AReplacementKeepsModeOwnerAndGroup)
{
    TestSupport::store(path(), "[Calendar]\nLeft=1\n");
    const QByteArray name = QFile::encodeName(path());
    const bool root = ::geteuid() == 0;
    // As root, a file of another user stays that user's.
    const uid_t owner = root ? 65534 : ::geteuid();
    // An ordinary user can give a file only to itself, so there the chown changes nothing and the
    // test mainly checks the mode. As root it shows that a replacement does not end up belonging
    // to the writer.
    const gid_t group = root ? 65534 : ::getegid();
    ASSERT_EQ(::chown(name.constData(), owner, group), 0);
    // 0640 is neither the usual 0644 of a new file nor the 0600 of a private temporary one, so a
    // mode that was not carried over is noticed.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    ASSERT_TRUE(write("Left", "2"));

    struct stat st;
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(TestSupport::contentOf(path()), QByteArray("[Calendar]\nLeft=2\n"));
}

} // namespace

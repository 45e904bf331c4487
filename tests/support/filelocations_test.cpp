/*
 * Checks the choice of folders for settings, help and database in two halves: the decision from
 * three flags, and the reading of those flags from real folders. The table-driven test hands flags
 * straight to LocationsFor and compares the result with patterns that expand() turns into full
 * paths. The ProgramFolder tests build scratch trees for InspectProgramFolder and let
 * CreateUserDirectories make the user's folders. The XDG variables must point into a scratch
 * folder before locations are asked for.
 */
#include "settings/filelocations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// Where files live, for each kind of program folder. "@" stands for the
// program folder, "~" for the user's folders below the scratch HOME.
struct PlacementCase
{
    const char *name;
    // Same order as the braced flags given to LocationsFor; swapping two would still compile.
    bool settingsBeside, writable, installedTree;
    const char *settings, *help, *database;
};

// clang-format off
const PlacementCase PlacementCases[] = {
    //  name                   beside writable tree   settings          help                          database
    {"BuildTree",              false, true,  false, "@",              "@OrvClndr.Hlp",              ""},
    {"PortableWithSettings",   true,  true,  false, "@",              "@OrvClndr.Hlp",              ""},
    {"InstalledRunByRoot",     false, true,  true,  "~config/orvan/", "@../share/orvan/OrvClndr.Hlp", "~data/orvan/"},
    {"InstalledRunByUser",     false, false, true,  "~config/orvan/", "@../share/orvan/OrvClndr.Hlp", "~data/orvan/"},
    {"InstalledWithSettings",  true,  false, true,  "@",              "@OrvClndr.Hlp",              ""},
    {"ReadOnlyCopy",           false, false, false, "~config/orvan/", "@OrvClndr.Hlp",              "~data/orvan/"},
};
// clang-format on

class FilePlacement_ : public testing::TestWithParam<PlacementCase>
{
protected:
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the scratch paths must not outlast the
        // test.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    QString expand(const char *pattern, const QString &appPath) const
    {
        QString text = QString::fromLatin1(pattern);
        // "~config/orvan/" becomes the scratch path plus "/config/orvan/", which matches the
        // XDG_CONFIG_HOME set in SetUp.
        if (text.startsWith(QLatin1Char('~')))
            return home.path() + QLatin1Char('/') + text.mid(1);
        if (text.startsWith(QLatin1Char('@')))
            text = appPath + text.mid(1);
        // "@../share/orvan/OrvClndr.Hlp" becomes "/opt/orvan/share/orvan/OrvClndr.Hlp". Other
        // paths stay as they are, because cleanPath would strip the closing slash that the
        // expected directories carry.
        return text.contains(QLatin1String("..")) ? QDir::cleanPath(text) : text;
    }

    QTemporaryDir home;
};

TEST_P(FilePlacement_, DecidesWhereEachFileLives)
{
    const PlacementCase &c = GetParam();
    const QString app = QStringLiteral("/opt/orvan/bin/");
    const FileLocations where = LocationsFor(app, {c.settingsBeside, c.writable, c.installedTree});
    EXPECT_EQ(where.settingsDirectory, expand(c.settings, app));
    EXPECT_EQ(where.helpFile, expand(c.help, app));
    EXPECT_EQ(where.databaseDirectory, expand(c.database, app));
    EXPECT_EQ(where.calendarProgram, app + QStringLiteral("OrvClndr"));
}

INSTANTIATE_TEST_SUITE_P(Folders, FilePlacement_, testing::ValuesIn(PlacementCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramFolder, TellsAnInstalledTreeFromAFolderOfItsOwn)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("portable")));
    // The closing slash matters: the settings file's name is appended directly below.
    const QString bin = root.filePath(QStringLiteral("prefix/bin/"));
    const QString portable = root.filePath(QStringLiteral("portable/"));

    // The same bin folder is inspected before and after share/orvan appears beside it, so only
    // that folder can change the answer.
    EXPECT_FALSE(InspectProgramFolder(bin).installedTree);
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("prefix/share/orvan")));
    EXPECT_TRUE(InspectProgramFolder(bin).installedTree);
    EXPECT_FALSE(InspectProgramFolder(portable).installedTree);
    EXPECT_TRUE(InspectProgramFolder(portable).writable);

    EXPECT_FALSE(InspectProgramFolder(portable).settingsBeside);
    QFile ini(portable + QStringLiteral("orvuser.ini"));
    // Opening for writing creates the file; empty is enough to count as settings beside the
    // program.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    EXPECT_TRUE(InspectProgramFolder(portable).settingsBeside);
}

TEST(ProgramFolder, InstalledCopyGetsItsUserFoldersCreated)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("c"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("d"))));
    // Not beside, not writable, installed: the flags that send settings and database to the user's
    // folders.
    CreateUserDirectories(LocationsFor(QStringLiteral("/usr/bin/"), {false, false, true}));
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("c/orvan"))).isDir());
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("d/orvan"))).isDir());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

#include "common/desktopsession.h"
#include "dialogs/message3dstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// The main of the tests that run on a real desktop: as the offscreen main, but
// the X server and the window manager come up before the application connects
// to them and go down after it has left.
int main(int argc, char **argv)
{
    // Every temporary file of the run, the window manager's and the started
    // programs' included, lands in one directory removed at the end.
    std::unique_ptr<QTemporaryDir> runDir;
    if (qEnvironmentVariableIsEmpty("ORV_TEST_RUN_DIR")) {
        runDir = std::make_unique<QTemporaryDir>();
        qputenv("ORV_TEST_RUN_DIR", QFile::encodeName(runDir->path()));
        qputenv("TMPDIR", QFile::encodeName(runDir->path()));
    }
    int result = 1;
    {
        DesktopSession desktop;
        QString error;
        if (!desktop.start(&error)) {
            std::fprintf(stderr, "no desktop for the tests: %s\n", qPrintable(error));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("OrvClndr"));
        SetApplicationTitle(QStringLiteral("Orvan Calendar"));
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}

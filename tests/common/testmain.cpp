#include "dialogs/message3dstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

// Every test program gets one application object and a fixed locale, so that
// date texts in the expectations do not depend on the machine.
int main(int argc, char **argv)
{
    // Every temporary file of the run, also those of death-test children (which
    // end without cleaning up) and of the programs a test starts, lands in one
    // directory that the parent removes at the end.
    std::unique_ptr<QTemporaryDir> runDir;
    if (qEnvironmentVariableIsEmpty("ORV_TEST_RUN_DIR")) {
        runDir = std::make_unique<QTemporaryDir>();
        qputenv("ORV_TEST_RUN_DIR", QFile::encodeName(runDir->path()));
        qputenv("TMPDIR", QFile::encodeName(runDir->path()));
    }
    testing::InitGoogleTest(&argc, argv);
    // The build lists the cases (one ctest test each) without a display or a bus.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Offscreen unless the test runs on a desktop (tests/common/withdesktop.sh, xcb).
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvClndr"));
    SetApplicationTitle(QStringLiteral("Orvan Calendar"));
    return RUN_ALL_TESTS();
}

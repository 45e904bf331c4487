#include "common/desktopsession.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstdio>

// The main of the tests that run on a real desktop: the X server and the
// window manager come up before the application connects to them and go
// down after it has left.
int main(int argc, char **argv)
{
    DesktopSession desktop;
    QString error;
    if (!desktop.start(&error)) {
        std::fprintf(stderr, "no desktop for the tests: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Orvan Calendar"));
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    desktop.stop();
    return result;
}

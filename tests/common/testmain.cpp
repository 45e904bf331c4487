#include "dialogs/message3dstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Every test program gets one application object and a fixed locale, so that
// date texts in the expectations do not depend on the machine.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvClndr"));
    SetApplicationTitle(QStringLiteral("Orvan Calendar"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Hands the standard start-up a callback that shows the window and then runs Qt's event loop until
 * the application quits.
 */
#include "support/commandline.h"
#include "support/programentry.h"
#include "testclient/formtestcalendar.h"
#include "testclient/testclientmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, TestClientIdentity(),
                      {AddStandardOptions, nullptr, [](const QCommandLineParser &, const QStringList &) {
                           // This local owner keeps the window alive until exec() returns.
                           const auto form = TestClientMain();
                           return QApplication::exec();
                       }});
}

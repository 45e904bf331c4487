/*
 * Starts the test client: the lambda given to RunProgram builds the window, ties it to the loss of
 * the bus and then stays in the event loop.
 */
#include "platform/link/buslosswatch.h"
#include "support/commandline.h"
#include "support/programentry.h"
#include "testclient/formtestcalendar.h"
#include "testclient/testclientmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, TestClientIdentity(),
                      {AddStandardOptions, nullptr, [](const QCommandLineParser &, const QStringList &) {
                           // The form lives in this scope, so it is destroyed only after exec
                           // returns.
                           const auto form = TestClientMain();
                           // A client of the link whose bus is gone has nothing left to follow.
                           BusLossWatch busLoss;
                           QObject::connect(&busLoss, &BusLossWatch::lost, form.get(), &QWidget::close);
                           return QApplication::exec();
                       }});
}

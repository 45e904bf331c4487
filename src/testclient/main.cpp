#include "testclient/formtestcalendar.h"
#include "testclient/testclientmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvClTst"));
    const auto form = TestClientMain();
    return QApplication::exec();
}

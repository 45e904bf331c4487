#include "orvholidays/orvholidays.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int main(int argc, char *argv[])
{
    // A descriptor of 0, 1 or 2 that the caller closed is taken up, so that no file
    // the program opens gets its number; read-only, so that output there still fails.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened != fd && opened >= 0)
            ::close(opened);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvholidays"));
    return RunOrvHolidays(QCoreApplication::arguments());
}

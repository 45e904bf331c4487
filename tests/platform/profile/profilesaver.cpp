// Saves the calendar's keys into a settings file over and over, as fast as it
// can, until it is killed. Prints "saving" once the first round is written.
#include "platform/profile/profilefile.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const char *keys[] = {"Left",           "Top",           "Always On Top", "Holidays Screen Maximized",
                          "Show Holidays",  "Holidays Left", "Holidays Top",  "Holidays Width",
                          "Holidays Height"};
    for (long round = 1;; ++round) {
        for (const char *key : keys) {
            if (!ProfileFile::write(path, QStringLiteral("calendar"), QString::fromLatin1(key), QString::number(round)))
                return 1;
        }
        if (round == 1) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}

/*
 * Raises a process-wide count, then sounds the beep through Qt.
 */
#include "platform/screen/beep.h"

#include <QApplication>

namespace {
int beeps = 0;
}

void Beep()
{
    ++beeps;
    QApplication::beep();
}

int BeepCount()
{
    return beeps;
}

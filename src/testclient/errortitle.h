#pragma once

#include "platform/link/linkclient.h"

#include <QString>

// The title of a link error's message: the number as the run time writes it
// (a blank where a plus sign would be), " - ", and the error's text.
[[nodiscard]] inline QString ErrorTitle(const LinkError &error)
{
    const QString number = error.number < 0 ? QString::number(error.number)
                                            : QLatin1Char(' ') + QString::number(error.number);
    return number + QStringLiteral(" - ") + error.text;
}

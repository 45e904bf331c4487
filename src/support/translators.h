#pragma once

#include <QLocale>
#include <QString>

// Both programs speak the user's language where a catalogue exists: ours from
// `directory` (orvan_<language>.qm, beside the help file), and Qt's own texts
// (standard buttons, input fields' context menus) from Qt's translations.
// Without a catalogue the design's English texts stay. Returns true when our
// catalogue was found for the locale.
bool InstallTranslators(const QString &directory, const QLocale &locale = QLocale());

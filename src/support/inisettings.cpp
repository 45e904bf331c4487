/*
 * Locates the settings file from the program-wide paths and writes single keys to it, asking the
 * user what to do when a write fails. A failed write is logged first; then the program either
 * ends, because an end was already requested, or puts the Abort, Retry, Ignore question. The paths
 * in Globals must be filled before the first call, since an empty one is not noticed here.
 */
#include "support/inisettings.h"

#include <QCoreApplication>

#include "dialogs/message3dstate.h"
#include "platform/logging/logcategories.h"
#include "platform/profile/profilefile.h"
#include "settings/databaselocation.h"
#include "state/programstate.h"
#include "support/messageask.h"
#include "support/programend.h"

namespace {

// Retry, the second button, is the default.
constexpr int WriteFailureStyle = MessageStyle::MB_ICONEXCLAMATION | MessageStyle::MB_ABORTRETRYIGNORE
    | MessageStyle::MB_DEFBUTTON2;
constexpr int TitleWidth = 70;

QString UnsavedLine(const QString &section, const QString &key, const QString &value, const QString &file,
                    const QString &reason)
{
    QString line = QLatin1Char('[') + section + QStringLiteral("] ") + key + QLatin1Char('=') + value
        + QStringLiteral(" and the settings after it to ") + file + QStringLiteral(" (") + reason + QLatin1Char(')');
    // A value or reason may hold line feeds; turned into blanks, they leave the report on one line
    // of standard error.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

QString SettingsFilePath()
{
    const QString &directory = Globals.SettingsDirectory.isEmpty() ? Globals.AppPath : Globals.SettingsDirectory;
    return SettingsPathFor(directory, Globals.DeveloperMode, DeveloperDirectory());
}

QString WriteFailureText(const QString &section, const QString &key, const QString &value)
{
    return QLatin1Char('[') + section + QLatin1Char(']') + Globals.NewLine + key + QLatin1Char('=') + value
        + QLatin1Char('.');
}

QString WriteFailureTitle(const QString &file)
{
    const QString title = QCoreApplication::translate("Settings", "Could not update %1").arg(file.toLower());
    // Centres the title with blanks: 40 characters get (70 - 40) / 2 = 15 on each side, and 70 or
    // more get none, so the count is never negative.
    const int pad = title.size() < TitleWidth ? int(TitleWidth - title.size()) / 2 : 0;
    const QString blanks(pad, QLatin1Char(' '));
    return blanks + title + blanks;
}

void WriteIniEntry(const QString &section, const QString &key, const QString &value, const QString &file)
{
    QString reason;
    while (!ProfileFile::write(file, section, key, value, &reason)) {
        qCWarning(lcSettings).noquote() << "could not write" << key << "of section" << section << "to" << file << "-"
                                        << reason;
        // Under an end request (a logout, the bus gone) nobody is left to answer.
        const QString unsaved = UnsavedLine(section, key, value, file, reason);
        if (ProgramEndRequested())
            EndProgramUnsaved(unsaved);
        // Lives to the end of this pass, so an end request that arrives while the box is open
        // finds this text and ends the program with it. Retry drops it before the next write.
        const UnsavedQuestion asking(unsaved);
        const int answer = MessageAsk::Ask(WriteFailureText(section, key, value) + Globals.NewLine + Globals.NewLine
                                               + reason,
                                           WriteFailureStyle, WriteFailureTitle(file));
        if (answer == MessageStyle::IDABORT)
            EndProgram();
        if (answer == MessageStyle::IDRETRY)
            continue;
        // A question that could not be shown has no answer; asking again would never end.
        if (answer != MessageStyle::IDIGNORE)
            qCWarning(lcSettings).noquote() << "the question about" << key << "could not be shown; ignored";
        return;
    }
}

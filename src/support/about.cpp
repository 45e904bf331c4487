#include "support/about.h"

#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "platform/datetime/clock.h"

#include <QCoreApplication>
#include <QString>

namespace {

const QString ProgramName = QStringLiteral("OrvClndr");
const QString Version = QStringLiteral("1.02");

// The maker's address, then its numbers and online id, each after a word in the user's language.
const char *const Address[] = {"Orvan Facilities Software", "14 Harbour Row", "Orvan Bay, OB 40217"};
struct ContactLine
{
    const char *label;
    const char *value;
};
const ContactLine Contacts[] = {
    {QT_TRANSLATE_NOOP("About", "Telephone %1"), "(555) 014-2200"},
    {QT_TRANSLATE_NOOP("About", "Fax %1"), "(555) 014-2299"},
    {QT_TRANSLATE_NOOP("About", "Online: %1"), "support@orvan.example"},
};

} // namespace

QString AboutTitle()
{
    //: The About box's title: the program, its version and its release month.
    return QCoreApplication::translate("About", "%1, Version %2, %3")
        .arg(ProgramName, Version, QCoreApplication::translate("About", "June 1994"));
}

QString AboutProgramText(int year)
{
    const QChar cr(13);
    QString text = cr;
    for (const char *line : Address)
        text += QString::fromLatin1(line) + cr;
    for (const ContactLine &line : Contacts)
        text += QCoreApplication::translate("About", line.label).arg(QString::fromLatin1(line.value)) + cr;
    //: The notice line of the About box, with the year.
    text += QCoreApplication::translate("About", "Copyright %1")
                .arg(QString::number(year).rightJustified(4, QLatin1Char('0')))
        + cr;
    return text;
}

void ShowAbout()
{
    // These fields outlive the call, so the caller's values must be read before they are
    // overwritten below.
    const int savedAlignment = Message3DState.MessageAlignment;
    const int saved3DStyle = Message3DState.Message3DStyle;
    Message3DState.MessageAlignment = 2;
    Message3DState.Message3DStyle = 3;
    ShowMessage3D(AboutProgramText(Clock::today().year()), MessageStyle::MB_ICONINFORMATION, AboutTitle());
    Message3DState.MessageAlignment = savedAlignment;
    Message3DState.Message3DStyle = saved3DStyle;
}

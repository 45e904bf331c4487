/*
 * Puts together the About box's title and text and shows them through ShowMessage3D. That box
 * takes its alignment and 3-D style from the shared Message3DState, so ShowAbout sets both fields
 * before the call and restores them afterwards.
 */
#include "support/about.h"

#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "platform/datetime/clock.h"

#include <QCoreApplication>
#include <QString>

namespace {

const QString ProgramName = QStringLiteral("OrvClndr");
const QString Version = QStringLiteral("1.02");

// The maker's contact block: company, street, city, telephone, fax, online id.
const char *const ContactBlock[] = {
    "Orvan Facilities Software", "14 Harbour Row",     "Orvan Bay, OB 40217",
    "Telephone (555) 014-2200",  "Fax (555) 014-2299", "Online: support@orvan.example",
};

const QString NoticeWord = QStringLiteral("Copyright");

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
    for (const char *line : ContactBlock)
        text += QString::fromLatin1(line) + cr;
    // The year is padded with zeros to four digits, so 994 would read 0994.
    text += NoticeWord + QLatin1Char(' ') + QString::number(year).rightJustified(4, QLatin1Char('0')) + cr;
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

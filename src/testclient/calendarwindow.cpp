#include "testclient/calendarwindow.h"

#include "platform/datetime/datetext.h"
#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"

#include <QString>

namespace {

// The caption and the client's date field may write one date in two forms (an
// ISO poke leaves the item in ISO while the caption keeps the short date): the
// dates they mean are compared, and texts only where one holds no date.
bool sameDate(const QString &caption, const QString &title)
{
    const auto shown = DateText::parse(caption);
    const auto wanted = DateText::parse(title);
    if (shown && wanted)
        return *shown == *wanted;
    return caption == title;
}

} // namespace

void CloseCalendarWindow(const QString &title)
{
    // A link of its own: the window is found by its caption, whatever links
    // the caller holds or has lost.
    LinkClient link;
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(LinkNames::DateItem);
    if (!link.setMode(LinkClient::Mode::Manual))
        return;
    const auto caption = link.caption();
    if (caption && sameDate(*caption, title))
        link.closeSource();
}

#include "testclient/calendarwindow.h"

#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"

#include <QString>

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
    if (caption && *caption == title)
        link.closeSource();
}

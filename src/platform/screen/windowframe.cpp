#include "platform/screen/windowframe.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <xcb/xcb.h>

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace WindowFrame {
namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Property values of 32-bit items; empty when missing or of another format.
QList<quint32> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr));
    QList<quint32> values;
    if (!reply || reply->format != 32 || reply->type != type)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        values << data[i];
    return values;
}

// To work out the frame, a window manager may manage the window for a moment
// and send it the geometry it had then (openbox does). Qt would apply that
// late and undo the place and size the window was given since, so the
// notices that come before the answer are dropped.
class StaleConfigureFilter : public QAbstractNativeEventFilter
{
public:
    static StaleConfigureFilter &instance()
    {
        static StaleConfigureFilter *filter = [] {
            auto *f = new StaleConfigureFilter;
            qGuiApp->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }

    void expect(xcb_window_t window, xcb_atom_t answer)
    {
        m_asked.insert(window);
        m_answer = answer;
    }
    void forget(xcb_window_t window) { m_asked.remove(window); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (m_asked.isEmpty() || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const bool sent = event->response_type & 0x80;
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            return sent && m_asked.contains(reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window);
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (change->atom == m_answer)
                forget(change->window);
            return false;
        }
        case XCB_MAP_NOTIFY:
            forget(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
            return false;
        default:
            return false;
        }
    }

private:
    QSet<xcb_window_t> m_asked;
    xcb_atom_t m_answer = XCB_ATOM_NONE;
};

// Waits for the next event on the connection; false when the time is up first.
bool waitForEvent(xcb_connection_t *c, const QDeadlineTimer &deadline)
{
    for (;;) {
        // Events read along with a reply wait in xcb's queue, not on the socket.
        if (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            std::free(event);
            return true;
        }
        if (xcb_connection_has_error(c) || deadline.hasExpired())
            return false;
        pollfd socket = {xcb_get_file_descriptor(c), POLLIN, 0};
        const int ready = ::poll(&socket, 1, int(deadline.remainingTime()));
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return false;
    }
}

} // namespace

std::optional<QMargins> requestExtents(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!property(c, root, supported, XCB_ATOM_ATOM).contains(request))
        return std::nullopt;

    // The answer comes as a change of a property of the window. It is awaited on
    // a connection of this function's own, which sees only that change, so that
    // Qt's events stay where they are until its event loop runs. The round trips
    // above on Qt's connection have made the window known to the server.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> own(xcb_connect(nullptr, nullptr),
                                                                              xcb_disconnect);
    if (xcb_connection_has_error(own.get()))
        return std::nullopt;
    const uint32_t changes = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(own.get(), id, XCB_CW_EVENT_MASK, &changes);

    StaleConfigureFilter::instance().expect(id, extents);
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(own.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(own.get());
    // A window manager answers at once.
    const QDeadlineTimer deadline(1000);
    do {
        const QList<quint32> frame = property(own.get(), id, extents, XCB_ATOM_CARDINAL);
        // left, right, top, bottom, in the screen's pixels; a scaled window
        // is placed and sized in pixels of its own, as Qt rounds them.
        if (frame.size() == 4) {
            const qreal scale = window->devicePixelRatioF();
            auto logical = [scale](quint32 native) { return qRound(qreal(native) / scale); };
            return QMargins(logical(frame[0]), logical(frame[2]), logical(frame[1]), logical(frame[3]));
        }
    } while (waitForEvent(own.get(), deadline));
    StaleConfigureFilter::instance().forget(id);
    return std::nullopt;
}

} // namespace WindowFrame

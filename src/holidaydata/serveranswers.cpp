/*
 * Keeps the answers that jobs on the server thread bring back. A question with no kept answer is
 * posted as a job; its result returns by a call on this object's own thread, which stores it and
 * emits answered, so that the caller asks again and finds it. The maps need no lock because the
 * jobs touch only the shared atomics.
 */
#include "holidaydata/serveranswers.h"

#include "holidaydata/serverthread.h"

#include <tuple>

bool ServerAnswers::Key::operator<(const Key &other) const
{
    return std::make_tuple(kind, first.toJulianDay(), last.toJulianDay())
        < std::make_tuple(other.kind, other.first.toJulianDay(), other.last.toJulianDay());
}

ServerAnswers::ServerAnswers(const QString &databaseName, const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_thread(std::make_unique<ServerThread>(databaseName, engine))
{
    HolidayService &service = m_thread->service();
    // Told on the thread as it happens, for follows().
    auto following = [follows = m_follows, &service] { follows->store(service.followsChanges()); };
    connect(&service, &HolidayService::holidaysChanged, &service, following, Qt::DirectConnection);
    connect(&service, &HolidayService::connectionLost, &service, following, Qt::DirectConnection);
    // The old answers go before the signal is passed on, so a slot that asks again at once cannot
    // be given one of them.
    connect(&service, &HolidayService::holidaysChanged, this, [this] {
        forgetAll();
        emit holidaysChanged();
    });
    connect(&service, &HolidayService::connectionLost, this, [this](const DatabaseStatus &status) {
        forgetAll();
        emit connectionLost(status);
    });
}

ServerAnswers::~ServerAnswers()
{
    // Before anything here goes: no job hands an answer back after this.
    m_thread.reset();
}

void ServerAnswers::forgetAll()
{
    // Jobs already posted still carry the old epoch, so their results are dropped on arrival. With
    // m_asked emptied, the same question can be posted again meanwhile.
    ++m_epoch;
    m_kept.clear();
    m_asked.clear();
}

std::optional<ServerAnswers::Kept> ServerAnswers::answer(const Key &key, bool latestOnly, const Ask &ask)
{
    const auto kept = m_kept.find(key);
    if (kept != m_kept.end()) {
        Kept found = kept->second;
        const bool failed = std::visit([](const auto &a) { return !a.status.ok(); }, found);
        if (failed)
            m_kept.erase(kept);
        return found;
    }
    // Asked already, and not passed over by a later question of its kind since.
    const auto asked = m_asked.find(key);
    // Say May is asked with turn 1, then June with turn 2: May's job finds 2 and skips its read,
    // and May asked again is posted anew with turn 3.
    if (asked != m_asked.end() && (!latestOnly || asked->second == (*m_latest)[size_t(key.kind)].load()))
        return std::nullopt;
    const unsigned turn = latestOnly ? ++(*m_latest)[size_t(key.kind)] : 0;
    m_asked[key] = turn;
    m_thread->post([this, key, ask, turn, latestOnly, epoch = m_epoch, latest = m_latest,
                    follows = m_follows](HolidayService &service) {
        std::optional<Kept> found;
        if (!latestOnly || (*latest)[size_t(key.kind)].load() == turn)
            found = ask(service);
        follows->store(service.followsChanges());
        // Back on the window's thread, while this is there.
        QMetaObject::invokeMethod(this, [this, key, turn, epoch, found = std::move(found)] {
            if (epoch != m_epoch)
                return;
            const auto asked = m_asked.find(key);
            // A later question with the same key may have replaced the entry; its turn differs,
            // and it stays.
            if (asked != m_asked.end() && asked->second == turn)
                m_asked.erase(asked);
            if (!found)
                return;
            if (m_kept.size() >= MostKept)
                m_kept.clear();
            m_kept.insert_or_assign(key, *found);
            emit answered();
        });
    });
    return std::nullopt;
}

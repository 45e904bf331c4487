/*
 * Answers a record set's change notices with a requery, and while the busy callback returns true
 * tries again every 250 ms.
 */
#include "schedule/otherschanges.h"

#include "holidaydata/recordset/recordset.h"

#include <QTimer>

#include <utility>

OthersChanges::OthersChanges(RecordSet *records, std::function<bool()> busy, std::function<void()> requery,
                             QObject *parent)
    : QObject(parent)
    , m_busy(std::move(busy))
    , m_requery(std::move(requery))
{
    records->followChangesByOthers();
    connect(records, &RecordSet::changedByOthers, this, &OthersChanges::changed);
}

void OthersChanges::changed()
{
    if (!m_busy()) {
        m_requery();
        return;
    }
    // Notices that arrive while busy share the one waiting timer.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(250, this, [this] {
        // Cleared first, or a still busy changed() would start no further timer.
        m_pending = false;
        changed();
    });
}

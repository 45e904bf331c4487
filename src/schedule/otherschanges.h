#pragma once

#include <QObject>

#include <functional>

class RecordSet;

// Other users' adds, deletes and edits while the schedule is open (a server
// announces them): the schedule reads its rows again, though not under a row
// being edited or a step of its own, but a moment after it.
class OthersChanges : public QObject
{
public:
    // `busy`: a row is being edited or the schedule moves itself; `requery`
    // reads the rows again, keeping the current one.
    OthersChanges(RecordSet *records, std::function<bool()> busy, std::function<void()> requery, QObject *parent);

private:
    void changed();

    std::function<bool()> m_busy;
    std::function<void()> m_requery;
    bool m_pending = false;
};

#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/recurringlist.h"

#include <QDate>
#include <QObject>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ServerThread;

// The answers of a service that asks a server from a thread of its own: a
// question whose answer is not in yet goes to the thread and is answered
// later; the answer is kept until the table changes, and answered says that
// the question may be asked again now.
class ServerAnswers : public QObject
{
    Q_OBJECT

public:
    using Kept =
        std::variant<HolidayAnswer<std::vector<QDate>>, HolidayAnswer<QVector<Holiday>>, HolidayAnswer<RecurringList>>;
    using Ask = std::function<Kept(HolidayService &)>;
    static constexpr int KindCount = 8;
    struct Key
    {
        int kind = 0;
        QDate first;
        QDate last;
        bool operator<(const Key &other) const;
    };
    // Answers kept at most: a calendar stepped through years holds no more, and
    // every cell's texts and the month's marks fit well within it.
    static constexpr size_t MostKept = 256;

    ServerAnswers(const QString &databaseName, const DatabaseEngine &engine, QObject *parent);
    ~ServerAnswers() override;

    // The answer kept for the question (a failure is given once, so that the
    // next question tries again); else nothing, and the question is sent to the
    // thread unless it is there already. `latestOnly`: a question of the kind
    // asked after it and before it began takes its place (a month stepped past).
    std::optional<Kept> answer(const Key &key, bool latestOnly, const Ask &ask);
    // Whether the thread's service follows changes now.
    [[nodiscard]] bool follows() const { return m_follows->load(); }
    // The thread, for other questions on the same connection.
    [[nodiscard]] ServerThread &thread() const { return *m_thread; }

signals:
    void answered();
    void holidaysChanged();
    void connectionLost(const DatabaseStatus &status);

private:
    void forgetAll();

    std::unique_ptr<ServerThread> m_thread;
    std::map<Key, Kept> m_kept;
    // The questions on their way, each with its turn among those of its kind.
    std::map<Key, unsigned> m_asked;
    // Moves with every change: answers read before it are not kept.
    unsigned m_epoch = 0;
    std::shared_ptr<std::array<std::atomic<unsigned>, KindCount>> m_latest =
        std::make_shared<std::array<std::atomic<unsigned>, KindCount>>();
    std::shared_ptr<std::atomic<bool>> m_follows = std::make_shared<std::atomic<bool>>(false);
};

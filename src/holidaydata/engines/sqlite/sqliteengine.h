#pragma once

#include "holidaydata/engines/databaseengine.h"

// The holiday database as an SQLite file: WAL journal so that other programs
// may read and write it at the same time, a busy timeout, write transactions
// that take the write lock at once, dates as ISO text, yes/no as -1 / 0, and a
// collation "LocaleNoCase" that orders text as the user's language does.
class SqliteEngine : public DatabaseEngine
{
public:
    static constexpr int BusyTimeoutMs = 5000;
    static inline const QString TextCollation = QStringLiteral("LocaleNoCase");
    // A description sort that finds more rows without a key makes them on a
    // thread of its own and reads LocaleKey per row meanwhile (tests lower it).
    static int InlineKeyLimit;
    // Until the keys being made off the screen are stored (or have failed).
    static void waitForSortKeys();

    [[nodiscard]] QString driverName() const override;
    [[nodiscard]] DatabaseStatus open(QSqlDatabase &db, const QString &name) const override;
    [[nodiscard]] DatabaseStatus statusOf(const QSqlError &error) const override;

    [[nodiscard]] QString dateLiteral(const QDate &date) const override;
    [[nodiscard]] QString isYes(const QString &field) const override;
    [[nodiscard]] QString orderKey(const QString &field) const override;
    [[nodiscard]] QString beginWrite() const override;
    void settle(QSqlDatabase &db) const override;
    void abandon(QSqlDatabase &db) const override;
    [[nodiscard]] QString dataVersionSql() const override { return QStringLiteral("PRAGMA data_version"); }
    [[nodiscard]] QString monthAndDay(const QString &field) const override;
    void prepareKeyReads(QSqlDatabase &db) const override;
    [[nodiscard]] std::optional<KeyedSelection> keyedSelection(QSqlDatabase &db,
                                                               const QString &selection) const override;
    [[nodiscard]] std::optional<std::vector<qint64>> sortedCounters(QSqlDatabase &db,
                                                                    const KeyedSelection &selection) const override;
    [[nodiscard]] std::optional<KeyedSpan> rankedSpan(QSqlDatabase &db, const KeyedSelection &selection,
                                                      std::optional<qint64> pivot, int before, int after,
                                                      bool startsRead) const override;
    [[nodiscard]] QString criterionCondition(const Criterion &criterion, QVariantList &binds) const override;
    [[nodiscard]] QString columnsOf(const QString &selection) const override;

    [[nodiscard]] QVariant storedDate(const QDate &date) const override;
    [[nodiscard]] QVariant fromStored(HolidayFields::Kind kind, const QVariant &stored) const override;

    // "yyyy-MM-dd" and back; other texts are no date.
    [[nodiscard]] static QString isoText(const QDate &date);
    [[nodiscard]] static std::optional<QDate> fromIsoText(QStringView text);
};

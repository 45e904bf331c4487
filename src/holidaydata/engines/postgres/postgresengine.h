#pragma once

#include "holidaydata/engines/postgres/connectionstring.h"
#include "holidaydata/engines/databaseengine.h"

#include <QMutex>

#include <optional>

// The holiday table on a PostgreSQL server, for an office that shares one: the
// connection string of the settings (passwords refused: they belong in
// ~/.pgpass or pg_service.conf), the table made when the database has none
// (Counter from a sequence, dates as DATE, yes/no as -1 / 0, the same indexes,
// a trigger that announces every change), and queries that give the rows in
// the order SQLite gives them: empty values first, descriptions by the
// server's ICU collation for the user's language, ignoring case.
class PostgresEngine : public DatabaseEngine
{
public:
    static constexpr int ConnectTimeoutSeconds = 5;
    // What the trigger announces; lower case, as LISTEN takes it quoted.
    static inline const QString Channel = QStringLiteral("orvan_holidays");

    explicit PostgresEngine(QString connection);

    // The setting as written, and what is wrong with it (empty when it can be used).
    [[nodiscard]] const QString &connection() const { return m_connection; }
    [[nodiscard]] const QString &settingProblem() const { return m_problem; }

    [[nodiscard]] QString driverName() const override;
    [[nodiscard]] QString databaseName(const QString &file) const override;
    [[nodiscard]] bool isFile() const override { return false; }
    // The date index answers a month's days at once.
    [[nodiscard]] bool keepsDaysTable() const override { return false; }
    [[nodiscard]] DatabaseStatus open(QSqlDatabase &db, const QString &name) const override;
    // Only the connection, without looking at the table (for server-setup).
    [[nodiscard]] DatabaseStatus connect(QSqlDatabase &db) const;
    [[nodiscard]] DatabaseStatus statusOf(const QSqlError &error) const override;

    [[nodiscard]] QString dateLiteral(const QDate &date) const override;
    [[nodiscard]] QString isYes(const QString &field) const override;
    [[nodiscard]] QString orderKey(const QString &field) const override;
    [[nodiscard]] QString orderTerm(const QString &field, bool descending) const override;
    [[nodiscard]] QString orderTail() const override { return QStringLiteral(", Counter"); }
    [[nodiscard]] QString beginWrite() const override;
    // A server stores each commit itself; there is no file to settle or abandon.
    void settle(QSqlDatabase &) const override {}
    void abandon(QSqlDatabase &) const override {}
    // Changes by others are announced (notificationChannel), not counted.
    [[nodiscard]] QString dataVersionSql() const override { return {}; }
    [[nodiscard]] QString monthAndDay(const QString &field) const override;
    void prepareKeyReads(QSqlDatabase &db) const override;
    [[nodiscard]] std::optional<KeyedSelection> keyedSelection(QSqlDatabase &db,
                                                               const QString &selection) const override;
    [[nodiscard]] QString criterionCondition(const Criterion &criterion, QVariantList &binds) const override;
    [[nodiscard]] QString columnsOf(const QString &selection) const override;

    [[nodiscard]] QVariant storedDate(const QDate &date) const override;
    [[nodiscard]] QVariant fromStored(HolidayFields::Kind kind, const QVariant &stored) const override;
    [[nodiscard]] QString notificationChannel() const override { return Channel; }
    [[nodiscard]] DatabaseStatus probe() const override;
    // Whether a probe's connect is still under way on some thread: a program
    // that ends meanwhile ends at once rather than wait for it to give up.
    [[nodiscard]] static bool probesUnderWay();

    // The ICU locale of the description order for the user's language.
    [[nodiscard]] static QString collationLocale();
    [[nodiscard]] static QString builtInCollation(const QString &locale);

    // Picks the server's built-in ICU collation for the user's language, which
    // every user may use: nothing is made on the server for it.
    void resolveCollation(QSqlDatabase &db) const;

private:
    QString m_connection;
    mutable QMutex m_collationLock;
    mutable QString m_collation = builtInCollation(collationLocale());
    std::optional<ConnectionString> m_parsed;
    QString m_problem;
};

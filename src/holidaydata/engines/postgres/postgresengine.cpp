/*
 * Connects the holiday data to a PostgreSQL server and words dates, yes/no values and ordering for
 * it, keeping to the order SQLite gives. The constructor parses the connection string once and
 * stores any problem, which connect() reports before it tries the network. open() connects, picks
 * the collation and then prepares the schema; probe() only connects and closes again. One engine
 * serves connections on several threads, so the collation, its changing state, is read and written
 * under a lock.
 */
#include "holidaydata/engines/postgres/postgresengine.h"

#include "holidaydata/recordset/criterion.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "holidaydata/engines/postgres/postgresschema.h"
#include "platform/logging/logcategories.h"

#include <QAtomicInt>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>

namespace {

using Code = DatabaseStatus::Code;

const QString Driver = QStringLiteral("QPSQL");

// Only marked for translation here; the constructor looks the translation up when it needs it.
const char *const PasswordRefused =
    QT_TRANSLATE_NOOP("DatabaseStatus",
                      "its connection string (Database Server in section Files of orvuser.ini) holds a password; "
                      "passwords are not kept in the settings file: put it in ~/.pgpass, or name a service of "
                      "pg_service.conf with service=NAME and keep the password in ~/.pgpass");

// Server messages can run over several lines, and a status has room for the first. The text is
// trimmed beforehand, or a leading line break would give an empty result.
QString firstLine(const QString &text)
{
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

// A constructor has no status to return, so the problem is kept and each connect() fails with it.
// The test is for the keyword, not its value: password='' is refused as well.
PostgresEngine::PostgresEngine(QString connection)
    : m_connection(std::move(connection))
{
    QString error;
    m_parsed = ConnectionString::parse(m_connection, &error);
    if (!m_parsed)
        m_problem = QCoreApplication::translate("DatabaseStatus",
                                                "its connection string (Database Server in section Files of "
                                                "orvuser.ini) cannot be read: %1")
                        .arg(error);
    else if (m_parsed->has(QStringLiteral("password")) || m_parsed->has(QStringLiteral("sslpassword")))
        m_problem = QCoreApplication::translate("DatabaseStatus", PasswordRefused);
}

QString PostgresEngine::driverName() const
{
    return Driver;
}

// Uses label(), not text(), so that no password shows: host=db user=ann password=x is named as
// host=db user=ann.
QString PostgresEngine::databaseName(const QString &) const
{
    const QString server = m_parsed ? m_parsed->label()
                                    : QCoreApplication::translate("DatabaseStatus", "(unreadable connection string)");
    return QCoreApplication::translate("DatabaseStatus", "on the PostgreSQL server ") + server;
}

// The C locale has no language to sort by, so it gets "und", ICU's name for its root order.
QString PostgresEngine::collationLocale()
{
    return QLocale().language() == QLocale::C ? QStringLiteral("und") : QLocale().bcp47Name();
}

// The locale de gives "de-x-icu" with the double quotes included, which SQL needs because of the
// hyphens in the name.
QString PostgresEngine::builtInCollation(const QString &locale)
{
    return QLatin1Char('"') + locale + QStringLiteral("-x-icu\"");
}

// Leaves the connection open only on success. A stored problem or an absent driver is reported
// without any attempt to reach the server.
DatabaseStatus PostgresEngine::connect(QSqlDatabase &db) const
{
    if (!m_problem.isEmpty())
        return DatabaseStatus::failure(Code::Failed, m_problem);
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return DatabaseStatus::failure(
            Code::Failed,
            QCoreApplication::translate("DatabaseStatus", "Qt SQL has no PostgreSQL driver here (libqt6sql6-psql)"));
    // The user's settings come first, and the checks below matter because libpq lets the last of a
    // repeated keyword count: a default appended without its check would override the user's
    // value. With the default keepalives a silent peer is given up after about 30 + 3 * 10 = 60
    // seconds.
    QString options = m_parsed->text();
    // An unreachable host must not hold the calendar for long.
    if (!m_parsed->has(QStringLiteral("connect_timeout")))
        options += QStringLiteral(" connect_timeout=%1").arg(ConnectTimeoutSeconds);
    // A listening connection that a firewall or a dead host drops silently is noticed.
    if (!m_parsed->has(QStringLiteral("keepalives_idle")))
        options += QStringLiteral(" keepalives_idle=30 keepalives_interval=10 keepalives_count=3");
    // So that an administrator sees in pg_stat_activity which program holds a connection.
    if (!m_parsed->has(QStringLiteral("application_name")) && !QCoreApplication::applicationName().isEmpty())
        options += QStringLiteral(" application_name='%1'")
                       .arg(QCoreApplication::applicationName().remove(QLatin1Char('\'')).remove(QLatin1Char('\\')));
    db.setConnectOptions(options);
    if (!db.open())
        return statusOf(db.lastError());
    // The server's notices (an IF NOT EXISTS that found the object) are not the user's concern.
    (void)PostgresSchema::run(*this, db, QStringLiteral("SET client_min_messages = warning"));
    return DatabaseStatus::success();
}

namespace {

// Shared by the engines of all servers, and atomic because probes run on their callers' threads.
std::atomic<int> probesRunning{0};

} // namespace

bool PostgresEngine::probesUnderWay()
{
    return probesRunning.load() > 0;
}

DatabaseStatus PostgresEngine::probe() const
{
    ++probesRunning;
    // Counts down on leaving the function, which is after the connection has been removed; until
    // then probesUnderWay() stays true.
    const auto ended = qScopeGuard([] { --probesRunning; });
    // Each probe needs a connection name of its own, since addDatabase replaces an existing
    // connection of the same name, here that of a probe still running.
    static QAtomicInt serial;
    const QString name = QStringLiteral("orvan-probe-%1").arg(serial.fetchAndAddRelaxed(1));
    DatabaseStatus status;
    {
        // The handle lives in an inner block because it must be gone before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
        status = connect(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

void PostgresEngine::resolveCollation(QSqlDatabase &db) const
{
    // The language's own order, else its base language's, else ICU's root order;
    // the code order only on a server built without ICU.
    const QString locale = collationLocale();
    QStringList wanted{locale, locale.section(QLatin1Char('-'), 0, 0), QStringLiteral("und")};
    // For de-AT the list becomes 'de-AT-x-icu', 'de-x-icu', 'und-x-icu'. Quotes inside a name are
    // removed so that it cannot end its literal early. A locale without a region appears twice,
    // which does no harm in an IN list.
    for (QString &name : wanted)
        name = QLatin1Char('\'') + name.replace(QLatin1Char('\''), QString()) + QStringLiteral("-x-icu'");
    QStringList found;
    (void)PostgresSchema::run(*this, db,
                              QStringLiteral("SELECT collname FROM pg_collation WHERE collprovider = 'i' AND "
                                             "collname IN (%1) AND collencoding IN (-1, "
                                             "pg_char_to_encoding(getdatabaseencoding()))")
                                  .arg(wanted.join(QLatin1Char(','))),
                              &found);
    // The query returns names in no set order, so the choice follows the order of the wanted list.
    // Its entries still wear their SQL quotes, which are cut off for the comparison.
    for (const QString &name : wanted) {
        const QString bare = name.mid(1, name.size() - 2);
        if (found.contains(bare)) {
            const QMutexLocker locked(&m_collationLock);
            m_collation = QLatin1Char('"') + bare + QLatin1Char('"');
            return;
        }
    }
    // A query that yields no names for whatever reason ends here too; "C" exists on every server.
    qCWarning(lcDatabase) << "the server has no ICU collation; descriptions order by code";
    const QMutexLocker locked(&m_collationLock);
    m_collation = QStringLiteral("\"C\"");
}

DatabaseStatus PostgresEngine::open(QSqlDatabase &db, const QString &) const
{
    DatabaseStatus status = connect(db);
    if (!status)
        return status;
    // Settled before prepare(), which is handed this engine and so can ask it for order keys.
    resolveCollation(db);
    // The assignment goes to the outer status, which is returned below. On failure the connection
    // is closed, so the caller holds an open one only together with success.
    if (status = PostgresSchema::prepare(*this, db); !status)
        db.close();
    return status;
}

// Sorts an error in two rounds: failures of the connection by their wording, then errors of the
// server by their SQLSTATE. The order matters, because the general connection case further down
// takes whatever the wording tests before it have not claimed.
DatabaseStatus PostgresEngine::statusOf(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    const QString detail = firstLine(error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
    // Errors of the server carry a state; those of the connection itself (lost,
    // refused, never made) none, and are told apart by libpq's words.
    const bool connecting = error.type() == QSqlError::ConnectionError || code.isEmpty();
    // The words are those of English messages. Connection errors worded otherwise match none of
    // the tests and are reported as Unreachable.
    const auto says = [&detail](const char *words) { return detail.contains(QLatin1String(words)); };
    if (connecting
        && (says("password authentication failed") || says("no pg_hba.conf entry") || says("no password supplied")
            || says("authentication failed") || (says("role \"") && says("does not exist"))))
        return DatabaseStatus::failure(
            Code::Unreadable,
            QCoreApplication::translate("DatabaseStatus", "the server refused the login (%1)").arg(detail));
    if (connecting && says("database \"") && says("does not exist"))
        return DatabaseStatus::failure(
            Code::Unreadable,
            QCoreApplication::translate("DatabaseStatus", "the server has no such database (%1)").arg(detail));
    if (connecting && says("certificate"))
        return DatabaseStatus::failure(Code::Unreadable,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "the server's certificate cannot be checked (%1)")
                                           .arg(detail));
    // Class 08 is a connection exception, and 57P covers a server shutting down or still starting,
    // such as 57P01. A cancelled query is 57014, does not match and ends as Failed.
    if (connecting || code.startsWith(QStringLiteral("08")) || code.startsWith(QStringLiteral("57P"))) {
        return DatabaseStatus::failure(
            Code::Unreachable,
            detail.isEmpty()
                ? QCoreApplication::translate("DatabaseStatus", "the connection to the server was lost")
                : QCoreApplication::translate("DatabaseStatus", "the server cannot be reached (%1)").arg(detail));
    }
    // The same refusals as above, for errors that carry a state: class 28 is a failed
    // authorization, 3D000 an unknown database.
    if (code.startsWith(QStringLiteral("28")))
        return DatabaseStatus::failure(
            Code::Unreadable,
            QCoreApplication::translate("DatabaseStatus", "the server refused the login (%1)").arg(detail));
    if (code == QStringLiteral("3D000"))
        return DatabaseStatus::failure(
            Code::Unreadable,
            QCoreApplication::translate("DatabaseStatus", "the server has no such database (%1)").arg(detail));
    // Missing privilege. The login worked and reading may too, hence ReadOnly and not Unreadable.
    if (code == QStringLiteral("42501"))
        return DatabaseStatus::failure(
            Code::ReadOnly,
            QCoreApplication::translate("DatabaseStatus", "the server does not allow it (%1)").arg(detail));
    // Serialization failure, deadlock and lock not available: all three pass, so the same
    // operation may succeed when repeated.
    if (code == QStringLiteral("40001") || code == QStringLiteral("40P01") || code == QStringLiteral("55P03"))
        return DatabaseStatus::failure(
            Code::Locked,
            QCoreApplication::translate("DatabaseStatus", "another user holds it locked (%1)").arg(detail));
    if (code == QStringLiteral("53100"))
        return DatabaseStatus::failure(Code::Failed,
                                       QCoreApplication::translate("DatabaseStatus", "the server's disk is full"));
    return DatabaseStatus::failure(Code::Failed, detail);
}

QString PostgresEngine::dateLiteral(const QDate &date) const
{
    return QStringLiteral("'") + SqliteEngine::isoText(date) + QLatin1Char('\'');
}

// toStored writes yes as -1, and other programs may store another number, so the test is for
// non-zero.
QString PostgresEngine::isYes(const QString &field) const
{
    return field + QStringLiteral("<>0");
}

QString PostgresEngine::orderKey(const QString &field) const
{
    switch (HolidayFields::kindOf(field)) {
    case HolidayFields::Kind::Text:
        // Case ignored, as the SQLite collation does: the built-in collations tell
        // case apart only among texts that are otherwise equal.
        {
            // Connections open on other threads too (an import's).
            const QMutexLocker locked(&m_collationLock);
            // Gives lower(field COLLATE "de-x-icu"). The result of lower() keeps the collation, so
            // the sort uses it too. An index serves this order only if it is built on the same
            // expression.
            return QStringLiteral("lower(") + field + QStringLiteral(" COLLATE ") + m_collation + QLatin1Char(')');
        }
    // The key is false for yes and true for no, and false sorts before true; -1 and 1 rank as the
    // same yes.
    case HolidayFields::Kind::Flag:
        // Yes first, whatever non-zero another program stored.
        return QLatin1Char('(') + field + QStringLiteral("=0)");
    default:
        return field;
    }
}

// The two directions are exact mirrors, nulls included, so an index made for the one can be read
// backwards for the other.
QString PostgresEngine::orderTerm(const QString &field, bool descending) const
{
    // The server puts NULL last; SQLite, whose order the schedule keeps, first.
    return orderKey(field) + (descending ? QStringLiteral(" Desc NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

// Takes no lock by itself. A clash with another writer shows up at a later statement, with a state
// that statusOf reports as Locked.
QString PostgresEngine::beginWrite() const
{
    return QStringLiteral("BEGIN");
}

// Both numbers are padded to two digits, so the fourth of July gives 07-04, the same text as
// monthAndDayValue(7, 4).
QString PostgresEngine::monthAndDay(const QString &field) const
{
    return QStringLiteral("to_char(") + field + QStringLiteral(", 'MM-DD')");
}

void PostgresEngine::prepareKeyReads(QSqlDatabase &) const {}

// A text that KeyedSelection cannot take apart stays without a result, and the flags are set only
// on one it could.
std::optional<KeyedSelection> PostgresEngine::keyedSelection(QSqlDatabase &, const QString &selection) const
{
    std::optional<KeyedSelection> keyed = KeyedSelection::parse(selection);
    // Windows read by the sort key from the rows around them, on the set's own
    // connection: the indexes answer each with a seek.
    if (keyed) {
        keyed->windowed = true;
        keyed->keyset = true;
    }
    return keyed;
}

QString PostgresEngine::criterionCondition(const Criterion &criterion, QVariantList &binds) const
{
    // Indexed by the number of the comparison, so the order must match that of its enumerators,
    // and a new one needs its entry here.
    static const char *const Operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString op = QString::fromLatin1(Operators[int(criterion.comparison)]);
    switch (HolidayFields::kindOf(criterion.field)) {
    case HolidayFields::Kind::Key:
        binds << criterion.value.toLongLong();
        return HolidayFields::Counter + op + QLatin1Char('?');
    // Compares truth values, not the stored numbers: a row holding 1 and one holding -1 both match
    // a criterion for yes.
    case HolidayFields::Kind::Flag:
        binds << criterion.value.toBool();
        return QLatin1Char('(') + criterion.field + QStringLiteral("<>0)") + op + QLatin1Char('?');
    case HolidayFields::Kind::Date: {
        const QDate day = criterion.value.toDate();
        // Returns before anything is bound. Each path adds one value for one question mark or
        // neither, which keeps the caller's list in step with its placeholders.
        if (!day.isValid())
            return QString();
        binds << day;
        return criterion.field + op + QLatin1Char('?');
    }
    // Text criteria get no condition here, so the empty string below tells the caller to match
    // them by other means.
    case HolidayFields::Kind::Text:
        break;
    }
    return QString();
}

// The server still works out the column names and types for LIMIT 0, but returns no row. The alias
// is there because PostgreSQL may refuse a subquery in FROM without a name.
QString PostgresEngine::columnsOf(const QString &selection) const
{
    return QStringLiteral("SELECT * FROM (") + selection + QStringLiteral(") AS Selection LIMIT 0");
}

// Passed on as a date, not as text, so the driver does the formatting.
QVariant PostgresEngine::storedDate(const QDate &date) const
{
    return QVariant(date);
}

QVariant PostgresEngine::fromStored(HolidayFields::Kind kind, const QVariant &stored) const
{
    using HolidayFields::Kind;
    // Mirrors toStored: a flag without a value reads as no, the other kinds as no value.
    if (stored.isNull())
        return kind == Kind::Flag ? QVariant(false) : QVariant();
    switch (kind) {
    case Kind::Key:
        return stored.toLongLong();
    case Kind::Date: {
        // A date column arrives as a QDate; anything else is read as text, and text that is no
        // date gives a null value, not an invalid date.
        if (stored.typeId() == QMetaType::QDate)
            return stored.toDate().isValid() ? stored : QVariant();
        const auto date = SqliteEngine::fromIsoText(stored.toString());
        return date ? QVariant(*date) : QVariant();
    }
    case Kind::Flag:
        return stored.toLongLong() != 0;
    case Kind::Text:
        return stored;
    }
    return stored;
}

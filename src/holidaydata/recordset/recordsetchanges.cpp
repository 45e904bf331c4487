/*
 * Tells whether a database may hold something its reader has not seen, by two marks: the identity
 * of the file under the name and the number that the engine's data version query gives. Opening
 * takes both, settling renews the identity alone, and closing drops both along with the kept
 * query. A check compares the identity first, then the version, which becomes the new mark; a new
 * version is thus reported once, a replaced file until the next open or settling.
 */
#include "holidaydata/recordset/recordsetchanges.h"

#include "holidaydata/engines/databaseengine.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

RecordSetChanges::RecordSetChanges(const DatabaseEngine &engine, const QString &connectionName)
    : m_engine(engine)
    , m_connectionName(connectionName)
{}

RecordSetChanges::~RecordSetChanges() = default;

void RecordSetChanges::opened(const QString &databaseName)
{
    m_identity = FileSafety::identityOf(databaseName);
    m_dataVersion = readDataVersion();
}

void RecordSetChanges::settled(const QString &databaseName)
{
    m_identity = FileSafety::identityOf(databaseName);
}

void RecordSetChanges::closed()
{
    m_identity.reset();
    m_dataVersion.reset();
    m_versionQuery.reset();
}

bool RecordSetChanges::fileIsTheOneOpened(const QString &databaseName) const
{
    if (!m_engine.isFile())
        return true;
    // With no identity taken the answer is false, even when the file is missing now: two empty
    // identities would otherwise count as equal.
    return m_identity && FileSafety::identityOf(databaseName) == m_identity;
}

bool RecordSetChanges::changedSinceLastCall(const QString &databaseName)
{
    if (!fileIsTheOneOpened(databaseName))
        return true;
    const std::optional<qint64> version = readDataVersion();
    // A version that can no longer be read differs from a known one and counts as a change.
    const bool changed = version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

std::optional<qint64> RecordSetChanges::readDataVersion()
{
    // Kept prepared: each step to another month asks, and a fresh statement
    // costs more than the read itself.
    if (!m_versionQuery) {
        const QString sql = m_engine.dataVersionSql();
        if (sql.isEmpty())
            return std::nullopt;
        m_versionQuery = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        m_versionQuery->setForwardOnly(true);
        if (!m_versionQuery->prepare(sql)) {
            m_versionQuery.reset();
            return std::nullopt;
        }
    }
    std::optional<qint64> version;
    if (m_versionQuery->exec() && m_versionQuery->next() && !m_versionQuery->value(0).isNull())
        version = m_versionQuery->value(0).toLongLong();
    // Its read ends here, so that it holds no snapshot until the next call.
    m_versionQuery->finish();
    return version;
}

#pragma once

#include "platform/files/filesafety.h"

#include <QString>

#include <memory>
#include <optional>

class DatabaseEngine;
class QSqlQuery;

// What a record set knows of changes made elsewhere to what it opened: the
// file's identity (another file put under the name, or the file removed) and
// its data version (another connection's commits), read on the set's own
// connection through a statement kept prepared.
class RecordSetChanges
{
public:
    RecordSetChanges(const DatabaseEngine &engine, const QString &connectionName);
    ~RecordSetChanges();
    RecordSetChanges(const RecordSetChanges &) = delete;
    RecordSetChanges &operator=(const RecordSetChanges &) = delete;

    // The connection has opened the file under `databaseName`: its identity and version now.
    void opened(const QString &databaseName);
    // The set's own write has settled the file, which may have renewed its identity.
    void settled(const QString &databaseName);
    // Before the connection closes.
    void closed();

    // The file under the name is still the one opened; always so on a server.
    [[nodiscard]] bool fileIsTheOneOpened(const QString &databaseName) const;
    // Whether another connection has changed the file, or another file is under
    // the name, since the last call (or the open).
    [[nodiscard]] bool changedSinceLastCall(const QString &databaseName);
    // Whether changedSinceLastCall can tell: the identity and the version are known.
    [[nodiscard]] bool known() const { return m_identity && m_dataVersion; }

private:
    std::optional<qint64> readDataVersion();

    const DatabaseEngine &m_engine;
    // The set's own, which it renames when it takes over a kept server connection.
    const QString &m_connectionName;
    std::optional<FileSafety::Identity> m_identity;
    std::optional<qint64> m_dataVersion;
    std::unique_ptr<QSqlQuery> m_versionQuery;
};

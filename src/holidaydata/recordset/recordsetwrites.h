#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DatabaseEngine;

// The record set's writes to the table: a new row, an edit, a deletion, each in
// a write transaction of its own on the set's connection; a row written is
// read back as the table now holds it.
class RecordSetWrites
{
public:
    // The columns a row is read back in; none: the table's six fields, which
    // the call then names here.
    struct Columns
    {
        QStringList names;
        QVector<HolidayFields::Kind> kinds;
    };

    RecordSetWrites(const DatabaseEngine &engine, const QString &connectionName);

    // `values`: the fields written, by the table's name, in the caller's form.
    DatabaseStatus insert(const QHash<QString, QVariant> &values, Columns &columns, QVector<QVariant> &row);
    // `read`: the fields as they were read; on a server an edit writes only while
    // the table still holds them (ChangedSinceRead), unless `writeOver`.
    DatabaseStatus update(qint64 counter, const QHash<QString, QVariant> &values, const QHash<QString, QVariant> &read,
                          bool writeOver, Columns &columns, QVector<QVariant> &row);
    DatabaseStatus remove(qint64 counter);

private:
    DatabaseStatus readRow(qint64 counter, Columns &columns, QVector<QVariant> &row);
    [[nodiscard]] QVariant storedValue(const QString &name, const QVariant &value) const;

    const DatabaseEngine &m_engine;
    // The set's own, which it renames when it takes over a kept server connection.
    const QString &m_connectionName;
};

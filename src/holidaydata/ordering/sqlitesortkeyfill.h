#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// Making the description keys of the rows that lack one: one write
// transaction, one statement reading the rows in Counter order (so the keys'
// table grows at its end) and one inserting, the keys made by ICU in between.
// Many keys at once go in without their index, which is then built by one
// sort: a B-tree filled in key order by random inserts would rewrite its
// pages again and again.
namespace SortKeyFill {

// The keys of the rows marked (all of them under another collator) on this
// connection, in a transaction of its own; the failure's text, or nothing.
QByteArray fill(sqlite3 *handle);
// Makes them on a thread and a connection of its own, unless a fill runs already.
void start(const QString &file);
// Until the fill that runs (if any) has stored its keys or failed.
void wait();

} // namespace SortKeyFill

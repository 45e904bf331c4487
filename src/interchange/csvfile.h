#pragma once

#include "interchange/holidayfile.h"

// CSV (RFC 4180) through libcsv: a header line naming the columns
// (Description,Date,Day Off,Recurring; read in any order, letter case
// ignored), dates as ISO 8601, Yes/No. Written with CR LF line ends, fields
// quoted where they hold a comma, a quote, a line break or outer blanks.

[[nodiscard]] ReadResult ReadCsv(const QByteArray &bytes, const ImportOptions &options);

inline const QString CsvHeader = QStringLiteral("Description,Date,Day Off,Recurring");

// One record with its CR LF; the file starts with CsvHeader and CR LF.
void AppendCsvRow(const Holiday &holiday, QByteArray &out);

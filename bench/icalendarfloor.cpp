// The floor of an .ics import: libical parses the file whole and every
// VEVENT's SUMMARY and start date goes into SQLite in one transaction, with
// nothing checked. bench/run-interchange-floors times our import against it.
//   bench_icalendar_floor FILE.ics DATABASE

#include <libical/ical.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

// Returns the whole file as a zero-terminated string that the caller must free, or null when it
// cannot be opened, memory is short or fewer bytes arrive than expected.
static char *readAll(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return nullptr;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    // The extra byte holds the terminator that the parser needs to find the end of the text.
    char *text = static_cast<char *>(malloc(size_t(size) + 1));
    if (text && fread(text, 1, size_t(size), file) != size_t(size)) {
        free(text);
        text = nullptr;
    }
    if (text)
        text[size] = '\0';
    fclose(file);
    return text;
}

// Prints the number of rows stored and returns 0; a wrong number of arguments gives 2, any failed
// step 1. A return before the COMMIT leaves the transaction open, so none of its rows are kept.
int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    char *text = readAll(argv[1]);
    icalcomponent *root = text ? icalparser_parse_string(text) : nullptr;
    // The parsed tree does not point into the text, so the buffer can go at once; free accepts
    // null too.
    free(text);
    sqlite3 *db = nullptr;
    if (!root || sqlite3_open(argv[2], &db) != SQLITE_OK)
        return 1;
    // A floor that stored nothing would be no floor: every step is checked.
    if (sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS Holidays (Counter INTEGER PRIMARY KEY "
                     "AUTOINCREMENT, Description TEXT, Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT);"
                     "BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return 1;
    sqlite3_stmt *insert = nullptr;
    // MonthDay is left out and stays NULL, and DayOff is -1 in every row.
    if (sqlite3_prepare_v2(db, "INSERT INTO Holidays (Description, Date, DayOff, Recurring) VALUES (?, ?, -1, ?)", -1,
                           &insert, nullptr)
        != SQLITE_OK)
        return 1;
    int rows = 0;
    // First and next share a position kept inside root, so the body must not walk root's
    // components itself.
    for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        // Ten characters such as 1994-12-25 and the terminator.
        char date[11];
        snprintf(date, sizeof date, "%04d-%02d-%02d", start.year, start.month, start.day);
        const char *summary = icalcomponent_get_summary(event);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
        // loop's local buffer.
        sqlite3_bind_text(insert, 1, summary ? summary : "", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
        // A rule of any kind marks the row as recurring with -1; the rule itself is not read.
        sqlite3_bind_int(insert, 3, icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ? -1 : 0);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return 1;
        // A statement must be reset before it can be bound and run again. Old bindings survive the
        // reset, but all three are set anew each time.
        sqlite3_reset(insert);
        ++rows;
    }
    // sqlite3_close refuses to close a connection that still has an open statement, so this comes
    // first.
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_close(db);
    icalcomponent_free(root);
    printf("%d\n", rows);
    return 0;
}

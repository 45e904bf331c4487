/*
 * Each command is a chain of steps on the window's thread, and a step that fails or is cancelled
 * ends it. Import goes from the file and its options to reading, counting, a question and the
 * write; reading, counting and writing run through ImportProgress::Run, whose lambdas fill locals
 * that are looked at only after Run has returned. addHolidays is called only after the user
 * answered Yes to the counts. Export works without a second thread, handing the service's output
 * to FileSafety::writeOutputFile. `changed` runs only when at least one holiday was stored.
 */
#include "schedule/exchange/interchangemenu.h"

#include "dialogs/message3dstate.h"
#include "interchange/holidayexport.h"
#include "interchange/holidayfile.h"
#include "holidaydata/bulkprogress.h"
#include "holidaydata/holidayservice.h"
#include "platform/datetime/clock.h"
#include "platform/files/safeoutput.h"
#include "schedule/exchange/formimportoptions.h"
#include "schedule/exchange/formpublicholidays.h"
#include "schedule/exchange/importprogress.h"
#include "state/programstate.h"
#include "support/messageask.h"

#include <QCoreApplication>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace InterchangeMenu {

namespace {

// Qt splits the entries at ";;" and starts with the first, which shows both kinds. The entry
// picked is not passed back: the format comes from the file name alone, through FormatOfFileName.
QString Filters()
{
    return QCoreApplication::translate("InterchangeMenu",
                                       "Holiday files (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)");
}
// An icon flag joined with a button set. Only AskStyle has Yes and No, so only its answers are
// compared with IDYES.
constexpr int TellStyle = MessageStyle::MB_ICONINFORMATION | MessageStyle::MB_OK;
constexpr int StopStyle = MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK;
constexpr int AskStyle = MessageStyle::MB_ICONQUESTION | MessageStyle::MB_YESNO;

// The one place that holds the replacement: returning a reference lets SetFileChooser swap the
// same object that chooseFile calls. It starts empty, which means the real file dialog.
FileChooser &chooser()
{
    static FileChooser function;
    return function;
}

// Qt's dialogs give a null string on Cancel, so one isEmpty test in the callers covers both them
// and a replacement's empty text.
QString chooseFile(QWidget *parent, bool save)
{
    if (chooser())
        return chooser()(parent, save);
    if (save)
        return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("InterchangeMenu", "Export Holidays"),
                                            QStringLiteral("holidays.ics"), Filters());
    return QFileDialog::getOpenFileName(parent, QCoreApplication::translate("InterchangeMenu", "Import Holidays"),
                                        QString(), Filters());
}

OptionsChooser &optionsChooser()
{
    static OptionsChooser function;
    return function;
}

// `options` goes in as the dialog's starting values and is overwritten only when the dialog is
// accepted; after Cancel it is as it was.
bool chooseOptions(QWidget *parent, const QString &fileName, ImportOptions &options)
{
    if (optionsChooser())
        return optionsChooser()(parent, fileName, options);
    FormImportOptions dialog(parent, fileName, options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

// The file whole, or why it cannot be read (too large, not text, a device error).
ReadResult readFile(QFile &file, FileFormat format, const ImportOptions &options)
{
    // The device's own error is looked at even when ReadImportInput refused nothing: otherwise
    // bytes that stopped short at a failed read would be parsed as if they were the whole file.
    QByteArray bytes;
    std::optional<ReadError> refused = ReadImportInput(file, bytes);
    if (!refused && file.error() != QFileDevice::NoError)
        refused = ReadError{0, file.errorString()};
    // Only the error is filled in here, so callers must test `error` before they use the holidays
    // or the summary.
    if (refused)
        return ReadResult{{}, {}, {}, refused};
    return ReadHolidayFile(bytes, format, options);
}

// What the file held and what the import leaves out, before the question.
QString foundText(const ReadResult &read, FileFormat format, const ImportOptions &options)
{
    // With 12 holidays, 14 events and 2 dates outside 2025 to 2030, an untranslated CSV text reads
    // "Found 12 holiday(s) in 14 record(s). Left out: 2 date(s) outside 2025 to 2030." translate
    // fills %n and picks the plural; %1 waits for the arg call after it.
    const ReadSummary &found = read.summary;
    const int days = int(read.holidays.size());
    QString text = format == FileFormat::Csv
        ? QCoreApplication::translate("InterchangeMenu", "Found %n holiday(s) in %1.", nullptr, days)
              .arg(QCoreApplication::translate("InterchangeMenu", "%n record(s)", nullptr, found.events))
        : QCoreApplication::translate("InterchangeMenu", "Found %n day(s) in %1.", nullptr, days)
              .arg(QCoreApplication::translate("InterchangeMenu", "%n event(s)", nullptr, found.events));
    // Each reason joins the list only when its count is above zero, and the whole sentence is
    // dropped when the list stays empty.
    QStringList left;
    if (found.cancelled > 0)
        left << QCoreApplication::translate("InterchangeMenu", "%n cancelled event(s)", nullptr, found.cancelled);
    if (found.otherItems > 0)
        left << QCoreApplication::translate("InterchangeMenu", "%n to-do(s) or other item(s)", nullptr,
                                            found.otherItems);
    if (found.outsideYears > 0)
        left << QCoreApplication::translate("InterchangeMenu", "%n date(s) outside %1 to %2", nullptr,
                                            found.outsideYears)
                    .arg(options.firstYear)
                    .arg(options.lastYear);
    if (found.moved > 0)
        left << QCoreApplication::translate("InterchangeMenu", "%n instance(s) moved by another event", nullptr,
                                            found.moved);
    if (!left.isEmpty())
        //: %1 a list of what was left out.
        text += QLatin1Char(' ')
            + QCoreApplication::translate("InterchangeMenu", "Left out: %1.").arg(left.join(QStringLiteral(", ")));
    return text;
}

// Rules that repeat more often than every year give many days off: asked on their own.
bool addFrequentToo(const ReadResult &read, const QString &fileName, const QString &title)
{
    // Without such days there is no question. A No leaves just these days out; the import itself
    // goes on.
    if (read.frequent.empty())
        return false;
    const QString question = QCoreApplication::translate("InterchangeMenu",
                                                         "%1 has rules that repeat more often than every year, "
                                                         "such as a weekly meeting: %n day(s) in these years. Add "
                                                         "them too?",
                                                         nullptr, int(read.frequent.size()))
                                 .arg(fileName);
    return MessageAsk::Ask(question, AskStyle, title) == MessageStyle::IDYES;
}

// Nothing is put between the two parts, so DatabasePath has to end with its separator. The
// import's lambdas call this on the worker thread too.
QString databaseFile()
{
    return Globals.DatabasePath + QStringLiteral("holidays.mdb");
}

void tellDatabaseProblem(const DatabaseStatus &status)
{
    MessageAsk::Tell(HolidayDatabaseMessage(databaseFile(), status), StopStyle, HolidayDatabaseTitle());
}

// Both texts go in through one arg call, which replaces the markers in a single pass: a "%2"
// inside the path is not taken for the place of `why`.
void tellWriteFailure(const QString &path, const QString &why, const QString &title)
{
    MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "%1 cannot be written: %2.").arg(path, why),
                     StopStyle, title);
}

// The import's write, beside the window: cancelled or ended, the transaction
// was rolled back, unless it had just been committed.
void addImported(QWidget *window, const QString &title, const std::vector<Holiday> &holidays, int count,
                 const std::function<void()> &changed)
{
    // Written on the worker thread and read here after Run has joined it, so no lock is needed. It
    // must be declared outside the lambda to outlive the worker.
    HolidayAnswer<HolidayService::AddCounts> added;
    const auto adding = ImportProgress::Run(
        window, title, QCoreApplication::translate("InterchangeMenu", "Adding %1 holidays...").arg(count),
        [&](BulkProgress &progress) {
            // Built and destroyed on the worker thread, so that no other thread touches this
            // service.
            HolidayService service(databaseFile());
            added = service.addHolidays(holidays, &progress);
        });
    // The program's end returns in silence, whatever was stored. After Cancel it depends on the
    // answer: a failed one is the expected result of stopping and needs no message, while a good
    // one means Cancel came too late, and the code goes on so that the schedule shows the new
    // holidays.
    if (adding == ImportProgress::Outcome::Ending || (!added && adding == ImportProgress::Outcome::Stopped))
        return;
    // Only work that ran to its end without Cancel can get here with a failure, so this is a real
    // database problem to tell.
    if (!added) {
        tellDatabaseProblem(added.status);
        return;
    }
    // The number stored can differ from the one in the question, as another program may have
    // written to the database in between. The refresh goes by what was stored.
    if (added.value.added > 0)
        changed();
}

// Opens the file the user chose, or says why not.
bool openToImport(QFile &file, const QString &title)
{
    // A pipe would hold the window at its opening, a device the reading for ever.
    const bool regular = QFileInfo(file.fileName()).isFile();
    // The test for a regular file comes first, and && keeps open from being tried on anything
    // else. On success the file stays open for the caller, whose QFile closes it when it goes out
    // of scope.
    if (regular && file.open(QIODevice::ReadOnly))
        return true;
    // errorString has a meaning only after a failed open. A path that does not exist is no regular
    // file either and gets the second text.
    const QString why = regular ? file.errorString() : QCoreApplication::translate("InterchangeMenu", "it is no file");
    MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "%1 cannot be read: %2.").arg(file.fileName(), why),
                     StopStyle, title);
    return false;
}

} // namespace

// Returns the chooser that was set before, so that a caller can put it back afterwards.
FileChooser SetFileChooser(FileChooser function)
{
    return std::exchange(chooser(), std::move(function));
}

OptionsChooser SetOptionsChooser(OptionsChooser function)
{
    return std::exchange(optionsChooser(), std::move(function));
}

// The menu is the parent of the actions and deletes them. `window` is the context of each
// connection, so none of the commands runs once it is gone, and `changed` is copied into the
// lambdas because the reference may not outlive this call.
void AddItems(QMenu *file, QAction *close, QWidget *window, const std::function<void()> &changed)
{
    auto *publicHolidays = new QAction(QCoreApplication::translate("InterchangeMenu", "Add &Public Holidays..."), file);
    publicHolidays->setObjectName(QStringLiteral("MenuPublicHolidays"));
    QObject::connect(publicHolidays, &QAction::triggered, window,
                     [window, changed] { AddPublicHolidays(window, changed); });
    auto *import = new QAction(QCoreApplication::translate("InterchangeMenu", "&Import..."), file);
    import->setObjectName(QStringLiteral("MenuImport"));
    QObject::connect(import, &QAction::triggered, window, [window, changed] { ImportHolidays(window, changed); });
    auto *exportItem = new QAction(QCoreApplication::translate("InterchangeMenu", "&Export..."), file);
    exportItem->setObjectName(QStringLiteral("MenuExport"));
    QObject::connect(exportItem, &QAction::triggered, window, [window] { ExportHolidays(window); });
    // Both calls insert before `close`. The separator has to come second: it then lands between
    // Export and Close instead of above the new items.
    file->insertActions(close, {publicHolidays, import, exportItem});
    file->insertSeparator(close);
}

void AddPublicHolidays(QWidget *window, const std::function<void()> &changed)
{
    QString why;
    // `why` is used only when no data came back; it becomes the end of the message.
    auto data = PublicHolidayData::Load(PublicHolidayData::FileBesideHelp(Globals.HelpFile), &why);
    if (!data) {
        MessageAsk::Tell(
            QCoreApplication::translate("InterchangeMenu", "The public holidays are not available: %1.").arg(why),
            StopStyle, QCoreApplication::translate("InterchangeMenu", "Add Public Holidays"));
        return;
    }
    // The data is moved into the dialog, so `data` must not be used after this line.
    FormPublicHolidays dialog(window, std::move(*data), databaseFile());
    if (dialog.exec() == QDialog::Accepted && dialog.added() > 0)
        changed();
}

void ImportHolidays(QWidget *window, const std::function<void()> &changed)
{
    const QString path = chooseFile(window, false);
    if (path.isEmpty())
        return;
    const QString title = QCoreApplication::translate("InterchangeMenu", "Import Holidays");
    // The name is checked before the file is opened or the options are asked for, so a wrong
    // ending costs the user no further step.
    const auto format = FormatOfFileName(path);
    if (!format) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu",
                                                     "%1 is neither an iCalendar (.ics) nor a CSV (.csv) file.")
                             .arg(path),
                         StopStyle, title);
        return;
    }
    // Lives in this function because the worker reads from it by reference; Run returns only after
    // the worker has ended.
    QFile file(path);
    if (!openToImport(file, title))
        return;
    const QString name = QFileInfo(path).fileName();
    ImportOptions options = DefaultImportOptions(Clock::today());
    if (!chooseOptions(window, name, options))
        return;
    // Read and counted beside the window, which stays painted and answers.
    ReadResult read;
    const auto reading = ImportProgress::Run(window, title,
                                             QCoreApplication::translate("InterchangeMenu", "Reading %1...").arg(name),
                                             [&](BulkProgress &progress) {
                                                 // Cancel and the program's end stop the reading too.
                                                 ImportOptions reading = options;
                                                 // The flag belongs to Run's own BulkProgress and is
                                                 // gone when Run returns. The pointer is therefore
                                                 // set in a copy, while `options`, which foundText
                                                 // still needs, never holds it.
                                                 reading.cancelled = &progress.cancelled;
                                                 read = readFile(file, *format, reading);
                                             });
    // After Cancel or at the program's end `read` may be incomplete, so it is dropped without a
    // message.
    if (reading != ImportProgress::Outcome::Finished)
        return;
    if (read.error) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "Nothing was imported:\n%1")
                             .arg(ReadErrorText(path, *read.error)),
                         StopStyle, title);
        return;
    }
    // Taken before the frequent days are joined, so that "Found" counts the reader's ordinary days
    // only. With 10 of those and 52 frequent ones the text says 10, while the count that follows
    // looks at all 62.
    const QString found = foundText(read, *format, options);
    if (addFrequentToo(read, name, title))
        read.holidays.insert(read.holidays.end(), read.frequent.cbegin(), read.frequent.cend());
    HolidayAnswer<HolidayService::AddCounts> planned;
    // This step does not look at its progress: after Cancel the count still runs to its end, and
    // then the outcome Stopped ends the import.
    const auto counting = ImportProgress::Run(window, title,
                                              QCoreApplication::translate("InterchangeMenu", "Reading %1...").arg(name),
                                              [&](BulkProgress &) {
                                                  HolidayService service(databaseFile());
                                                  planned = service.countNewHolidays(read.holidays);
                                              });
    if (counting != ImportProgress::Outcome::Finished)
        return;
    // Holds usable numbers only once the test of `planned` below has passed.
    const HolidayService::AddCounts counts = planned.value;
    if (!planned) {
        tellDatabaseProblem(planned.status);
        return;
    }
    // Nothing new means there is nothing to ask, so the import ends with a plain message.
    if (counts.added == 0) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "All %n holiday(s) of %1 are there already.",
                                                     nullptr, counts.alreadyThere)
                             .arg(name),
                         TellStyle, title);
        return;
    }
    // With 12 days of which 3 are stored already, the line under the found text reads "Add 9
    // holiday(s) from name.ics? (3 are there already.)". The bracket is left out when that count
    // is zero.
    const QString question = found + QLatin1Char('\n')
        + QCoreApplication::translate("InterchangeMenu", "Add %n holiday(s) from %1?", nullptr, counts.added).arg(name)
        + (counts.alreadyThere > 0 ? QCoreApplication::translate("InterchangeMenu", " (%n are there already.)", nullptr,
                                                                 counts.alreadyThere)
                                   : QString());
    if (MessageAsk::Ask(question, AskStyle, title) != MessageStyle::IDYES)
        return;
    // The whole list is passed, with the days counted as already there; counts.added serves only
    // the progress text.
    addImported(window, title, read.holidays, counts.added, changed);
}

void ExportHolidays(QWidget *window)
{
    QString path = chooseFile(window, true);
    if (path.isEmpty())
        return;
    // "holidays" becomes "holidays.ics" and "list.csv" stays. A name such as "my.list" has a
    // suffix, so nothing is added and FormatOfFileName judges it as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ics");
    const QString title = QCoreApplication::translate("InterchangeMenu", "Export Holidays");
    const auto format = FormatOfFileName(path);
    if (!format) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu",
                                                     "Name the file .ics for iCalendar or .csv for CSV."),
                         StopStyle, title);
        return;
    }
    HolidayService service(databaseFile());
    ExportResult exported;
    const FileSafety::OutputResult written =
        FileSafety::writeOutputFile(path, [&](const std::function<bool(const QByteArray &)> &write) {
            // Three arguments select the export function, not this command of the same name. Its
            // result is kept outside the lambda because the true or false returned to
            // writeOutputFile cannot say which side failed.
            exported = ExportHolidays(service, *format, write);
            return exported.status.ok() && !exported.writeFailed;
        });
    // The database is looked at first: its failure also makes the lambda return false, and the
    // user would otherwise be told about the file instead of the cause.
    if (!exported.status) {
        tellDatabaseProblem(exported.status);
        return;
    }
    if (!written.ok()) {
        tellWriteFailure(path, written.why, title);
        return;
    }
    // The file name is filled in before the undated line is appended, so arg works on this
    // sentence alone.
    QString text = QCoreApplication::translate("InterchangeMenu", "Exported %n holiday(s) to %1.", nullptr,
                                               exported.written)
                       .arg(QFileInfo(path).fileName());
    if (exported.undated > 0)
        text += QCoreApplication::translate(
            "InterchangeMenu", "\n%n holiday(s) without a date are not in it: iCalendar has no events without a date.",
            nullptr, exported.undated);
    MessageAsk::Tell(text, TellStyle, title);
}

} // namespace InterchangeMenu

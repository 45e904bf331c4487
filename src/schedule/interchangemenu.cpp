/*
 * Adds the entries for public holidays, import and export to a menu and carries them out against
 * the holiday database. An import runs in two passes: the first reads the file and counts what
 * would be new without writing, then the user is asked, and only a Yes starts the second pass,
 * which adds. An export gathers the holidays and builds the whole output before it touches the
 * file. The caller's changed() runs only when holidays were really added, so that the window can
 * show them.
 */
#include "schedule/interchangemenu.h"

#include "dialogs/message3dstate.h"
#include "interchange/holidayfile.h"
#include "holidaydata/bulkprogress.h"
#include "holidaydata/holidayservice.h"
#include "platform/datetime/clock.h"
#include "platform/files/safeoutput.h"
#include "schedule/formpublicholidays.h"
#include "schedule/importprogress.h"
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

QString Filters()
{
    return QCoreApplication::translate("InterchangeMenu",
                                       "Holiday files (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)");
}
constexpr int TellStyle = MessageStyle::MB_ICONINFORMATION | MessageStyle::MB_OK;
constexpr int StopStyle = MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK;
constexpr int AskStyle = MessageStyle::MB_ICONQUESTION | MessageStyle::MB_YESNO;

// The replaceable file dialog, empty until SetFileChooser() fills it. It is returned by reference
// so that it can be exchanged in place.
FileChooser &chooser()
{
    static FileChooser function;
    return function;
}

// Gives an empty path when the user cancels. A chooser that was set takes the place of both Qt
// dialogs.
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

QString databaseFile()
{
    // Joined without a separator, so DatabasePath has to end in one. It is built at each call and
    // so follows a changed path.
    return Globals.DatabasePath + QStringLiteral("holidays.mdb");
}

void tellDatabaseProblem(const DatabaseStatus &status)
{
    MessageAsk::Tell(HolidayDatabaseMessage(databaseFile(), status), StopStyle, HolidayDatabaseTitle());
}

// The import's write, beside the window: cancelled or ended, the transaction
// was rolled back, unless it had just been committed.
void addImported(QWidget *window, const QString &title, const std::vector<Holiday> &holidays, int count,
                 const std::function<void()> &changed)
{
    // Filled by the work below through its reference capture, and read only once Run() has
    // returned.
    HolidayAnswer<HolidayService::AddCounts> added;
    const auto adding = ImportProgress::Run(
        window, title, QCoreApplication::translate("InterchangeMenu", "Adding %1 holidays...").arg(count),
        [&](BulkProgress &progress) {
            HolidayService service(databaseFile());
            added = service.addHolidays(holidays, &progress);
        });
    // Stopped alone does not settle it: if the commit came just before the cancel, added holds a
    // good result, and the code goes on to refresh the window. When the program is ending, nothing
    // more is shown in either case.
    if (adding == ImportProgress::Outcome::Ending || (!added && adding == ImportProgress::Outcome::Stopped))
        return;
    if (!added) {
        tellDatabaseProblem(added.status);
        return;
    }
    if (added.value.added > 0)
        changed();
}

} // namespace

FileChooser SetFileChooser(FileChooser function)
{
    // Hands back the previous chooser so that the caller can restore it; setting an empty one
    // brings the Qt dialogs back.
    return std::exchange(chooser(), std::move(function));
}

void AddItems(QMenu *file, QAction *close, QWidget *window, const std::function<void()> &changed)
{
    auto *publicHolidays = new QAction(QCoreApplication::translate("InterchangeMenu", "Add &Public Holidays..."), file);
    publicHolidays->setObjectName(QStringLiteral("MenuPublicHolidays"));
    // The window is the connection's context, so the entry does nothing once the window is gone.
    // changed is captured by copy, because the reference passed in need not outlive this call.
    QObject::connect(publicHolidays, &QAction::triggered, window,
                     [window, changed] { AddPublicHolidays(window, changed); });
    auto *import = new QAction(QCoreApplication::translate("InterchangeMenu", "&Import..."), file);
    import->setObjectName(QStringLiteral("MenuImport"));
    QObject::connect(import, &QAction::triggered, window, [window, changed] { ImportHolidays(window, changed); });
    auto *exportItem = new QAction(QCoreApplication::translate("InterchangeMenu", "&Export..."), file);
    exportItem->setObjectName(QStringLiteral("MenuExport"));
    QObject::connect(exportItem, &QAction::triggered, window, [window] { ExportHolidays(window); });
    // Both inserts go before Close, so the order becomes Add Public Holidays, Import, Export,
    // separator, Close.
    file->insertActions(close, {publicHolidays, import, exportItem});
    file->insertSeparator(close);
}

void AddPublicHolidays(QWidget *window, const std::function<void()> &changed)
{
    QString why;
    // The data file is looked for beside the help file; on failure why receives the reason shown
    // to the user.
    auto data = PublicHolidayData::Load(PublicHolidayData::FileBesideHelp(Globals.HelpFile), &why);
    if (!data) {
        MessageAsk::Tell(
            QCoreApplication::translate("InterchangeMenu", "The public holidays are not available: %1.").arg(why),
            StopStyle, QCoreApplication::translate("InterchangeMenu", "Add Public Holidays"));
        return;
    }
    FormPublicHolidays dialog(window, std::move(*data), databaseFile());
    // An accepted dialog may still have added nothing, and then there is nothing to refresh.
    if (dialog.exec() == QDialog::Accepted && dialog.added() > 0)
        changed();
}

void ImportHolidays(QWidget *window, const std::function<void()> &changed)
{
    const QString path = chooseFile(window, false);
    if (path.isEmpty())
        return;
    const QString title = QCoreApplication::translate("InterchangeMenu", "Import Holidays");
    // The name alone decides the format, before the file is opened.
    const auto format = FormatOfFileName(path);
    if (!format) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu",
                                                     "%1 is neither an iCalendar (.ics) nor a CSV (.csv) file.")
                             .arg(path),
                         StopStyle, title);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Both texts go in with one arg() call, so a "%2" within the path is not taken for a
        // placeholder.
        MessageAsk::Tell(
            QCoreApplication::translate("InterchangeMenu", "%1 cannot be read: %2.").arg(path, file.errorString()),
            StopStyle, title);
        return;
    }
    // The file is read whole and closed here; the work below parses the bytes and needs the file
    // no more.
    const QByteArray bytes = file.readAll();
    file.close();
    // Declared outside the work, since both results are needed after it: planned for the question,
    // read.holidays for the adding.
    ReadResult read;
    HolidayAnswer<HolidayService::AddCounts> planned;
    const QString name = QFileInfo(path).fileName();
    const QDate today = Clock::today();
    const auto reading = ImportProgress::Run(window, title,
                                             QCoreApplication::translate("InterchangeMenu", "Reading %1...").arg(name),
                                             [&](BulkProgress &progress) {
                                                 read = ReadHolidayFile(bytes, *format, DefaultImportOptions(today));
                                                 // With a read error or a cancel the database is not
                                                 // asked, and planned stays unfilled. That is why
                                                 // read.error is checked before planned further down.
                                                 if (read.error || progress.cancelled)
                                                     return;
                                                 HolidayService service(databaseFile());
                                                 planned = service.countNewHolidays(read.holidays);
                                             });
    // Nothing has been written yet, so a cancelled reading needs no message and nothing undone.
    if (reading != ImportProgress::Outcome::Finished)
        return;
    const HolidayService::AddCounts counts = planned.value;
    if (read.error) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "Nothing was imported:\n%1")
                             .arg(ReadErrorText(path, *read.error)),
                         StopStyle, title);
        return;
    }
    if (!planned) {
        tellDatabaseProblem(planned.status);
        return;
    }
    // Nothing new means no question and no second pass.
    if (counts.added == 0) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "All %1 holidays of %2 are there already.")
                             .arg(counts.alreadyThere)
                             .arg(name),
                         TellStyle, title);
        return;
    }
    // With 7 new and 3 known holidays in a.ics this reads "Add 7 holidays from a.ics? (3 are there
    // already.)"; without known ones the bracket is dropped. The name is filled in last, so a
    // percent sign in it is left alone.
    const QString question =
        QCoreApplication::translate("InterchangeMenu", "Add %1 holidays from %2?").arg(counts.added).arg(name)
        + (counts.alreadyThere > 0
               ? QCoreApplication::translate("InterchangeMenu", " (%1 are there already.)").arg(counts.alreadyThere)
               : QString());
    if (MessageAsk::Ask(question, AskStyle, title) != MessageStyle::IDYES)
        return;
    // The whole list read is passed on, not just the new holidays; the count serves only the
    // progress text.
    addImported(window, title, read.holidays, counts.added, changed);
}

void ExportHolidays(QWidget *window)
{
    QString path = chooseFile(window, true);
    if (path.isEmpty())
        return;
    // "summer" becomes "summer.ics", while "summer.txt" keeps its ending and is refused below.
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
    // The holidays come from the database, not from the window's rows, so the choice in the Select
    // menu does not limit the export.
    HolidayService service(databaseFile());
    const auto holidays = service.allHolidays();
    if (!holidays) {
        tellDatabaseProblem(holidays.status);
        return;
    }
    // The output is complete in memory before the file is written, so a failed database read above
    // leaves an existing file as it was.
    const WriteResult written = WriteHolidayFile(holidays.value, *format);
    // An empty text means the file was written; otherwise it is the reason shown.
    if (const QString why = FileSafety::writeOutputFile(path, written.bytes); !why.isEmpty()) {
        MessageAsk::Tell(QCoreApplication::translate("InterchangeMenu", "%1 cannot be written: %2.").arg(path, why),
                         StopStyle, title);
        return;
    }
    QString text = QCoreApplication::translate("InterchangeMenu", "Exported %1 holidays to %2.")
                       .arg(written.written)
                       .arg(QFileInfo(path).fileName());
    // The count is filled into this sentence before it is joined on, so the file name already in
    // the text is not searched for placeholders.
    if (written.undated > 0)
        text += QCoreApplication::translate(
                    "InterchangeMenu",
                    "\n%1 holidays without a date are not in it: iCalendar has no events without a date.")
                    .arg(written.undated);
    MessageAsk::Tell(text, TellStyle, title);
}

} // namespace InterchangeMenu

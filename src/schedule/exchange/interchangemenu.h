#pragma once

#include <QString>

#include <functional>

struct ImportOptions;
class QAction;
class QMenu;
class QWidget;

// The schedule's File menu items that bring holidays in and take them out:
// "Add &Public Holidays...", "&Import..." and "&Export...", above "&Close".
// After holidays were added, `changed` runs (the schedule re-queries and sets
// HolidaysChanged, as after an add).
namespace InterchangeMenu {

void AddItems(QMenu *file, QAction *close, QWidget *window, const std::function<void()> &changed);

// The file a user picks for import (save: false) or export (save: true); an
// empty text is Cancel. Replaceable for tests; an empty function restores the
// file dialog.
using FileChooser = std::function<QString(QWidget *parent, bool save)>;
FileChooser SetFileChooser(FileChooser chooser);

// The import's options for a file (its years, Day Off), changed in place;
// false is Cancel. Replaceable for tests; an empty function restores the dialog.
using OptionsChooser = std::function<bool(QWidget *parent, const QString &fileName, ImportOptions &options)>;
OptionsChooser SetOptionsChooser(OptionsChooser chooser);

// The commands, as the items run them.
void AddPublicHolidays(QWidget *window, const std::function<void()> &changed);
void ImportHolidays(QWidget *window, const std::function<void()> &changed);
void ExportHolidays(QWidget *window);

} // namespace InterchangeMenu

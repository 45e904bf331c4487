#pragma once

// The fonts are the largest step before a window with text can be laid out:
// fontconfig reads and parses its files, then Qt lists every font it offers.
// A thread of their own loads them once the command line is read, while the
// toolkit connects to the display and the bus; the first window waits for what is left.
namespace FontWarmUp {

// Starts loading fontconfig; nothing when it is running or done, or when the
// start must wait for the application object (called again then). Sets the
// program's locale from the environment first, as the application object then
// does again. A program that ends while the thread runs (exit() too) waits for it.
void start();
// The application object exists: the thread goes on to Qt's font list.
void listFonts();
// Returns once the thread is done, at once when none runs. Called before the
// first text is measured, so that the toolkit does not load the fonts a second
// time beside the thread, and before the application object goes.
void finish();

// listFonts() at construction, finish() at destruction, within the application object's life.
class Scope
{
public:
    Scope() { listFonts(); }
    ~Scope() { finish(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace FontWarmUp

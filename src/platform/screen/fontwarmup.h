#pragma once

// The font configuration (fontconfig reading and parsing its files and caches)
// is the largest step before a window with text can be laid out. Started on a
// thread of its own as the program begins, it is loaded while the toolkit
// connects to the display and the bus; the first window waits for what is left.
namespace FontWarmUp {

// Starts the load; nothing when it is running or done. Sets the program's
// locale from the environment first, as the application object then does again.
// A program that ends while the thread runs (exit() included) waits for it.
void start();
// Returns once the load is done, at once when it was never started. Called
// before the first text is measured, so that the toolkit finds it loaded
// instead of loading it a second time beside the thread.
void finish();

} // namespace FontWarmUp

#pragma once

#include <QString>

// Ends the program at once: no window events, no saving, no clean-up beyond
// flushing the standard streams. The exit status is 1, a fault in the settings.
[[noreturn]] void EndProgram();

// Ends the program at once with `code` once its work is done, without the
// clean-up of its libraries (a thread still inside one of them).
[[noreturn]] void EndProgramNow(int code);

// The program was asked to end from outside its windows (a signal, the end of
// the session, its bus gone): from now on nothing may wait for the user, and a
// question about unsaved settings that is open ends the program as its Abort does.
void RequestProgramEnd();
[[nodiscard]] bool ProgramEndRequested();

// Ends the program as Abort does, with one line on standard error saying what
// was not saved.
[[noreturn]] void EndProgramUnsaved(const QString &unsaved);

// While one lives, a question about settings that could not be saved is open;
// an end request then ends the program with its line.
class UnsavedQuestion
{
public:
    explicit UnsavedQuestion(const QString &unsaved);
    ~UnsavedQuestion();
    UnsavedQuestion(const UnsavedQuestion &) = delete;
    UnsavedQuestion &operator=(const UnsavedQuestion &) = delete;

private:
    QString m_previous;
};

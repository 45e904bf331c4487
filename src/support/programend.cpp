#include "support/programend.h"

#include "platform/link/linksource.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

bool endRequested = false;
// What the open question is about; empty when none is open.
QString &openQuestion()
{
    static QString unsaved;
    return unsaved;
}

} // namespace

void EndProgram()
{
    // What linked programs were told last must still reach them. No static
    // destructors: windows and the application object are still alive.
    EndProgramNow(1);
}

void EndProgramNow(int code)
{
    FlushSessionBus();
    std::fflush(nullptr);
    std::_Exit(code);
}

void RequestProgramEnd()
{
    endRequested = true;
    if (!openQuestion().isEmpty())
        EndProgramUnsaved(openQuestion());
}

bool ProgramEndRequested()
{
    return endRequested;
}

void EndProgramUnsaved(const QString &unsaved)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::fprintf(stderr, "%s: ended without saving %s\n", qPrintable(program), qPrintable(unsaved));
    EndProgram();
}

UnsavedQuestion::UnsavedQuestion(const QString &unsaved)
    : m_previous(std::exchange(openQuestion(), unsaved))
{}

UnsavedQuestion::~UnsavedQuestion()
{
    openQuestion() = m_previous;
}

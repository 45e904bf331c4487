// What a poke costs inside the calendar, without the bus: the change handling,
// the month redraw and the three item writes.
#include "platform/datetime/clock.h"
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "state/programstate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>

namespace {

void poke(FormCalendar &calendar, const QString &text)
{
    // Sets the property directly on the link object, in the calling thread, so no bus traffic is
    // timed.
    calendar.link()->setProperty("TextLinkCalendar", text);
}

void runPokes(benchmark::State &state, const QString &a, const QString &b)
{
    // State left by the previous benchmark is reset and the day pinned before the calendar is
    // built.
    ResetGlobals();
    Clock::setToday(QDate(1994, 6, 1));
    FormCalendar calendar;
    calendar.show();
    // Start-up finishes here, outside the timed loop.
    while (!Globals.CurrentDate)
        QCoreApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        // Starts with b, as a is the pinned day; alternating then makes each poke differ from the
        // one before.
        poke(calendar, flip ? a : b);
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations());
}

void PokeToAnotherMonth(benchmark::State &state)
{
    runPokes(state, QStringLiteral("6/1/1994"), QStringLiteral("12/25/1994"));
}
BENCHMARK(PokeToAnotherMonth);

void PokeWithinTheMonth(benchmark::State &state)
{
    runPokes(state, QStringLiteral("6/1/1994"), QStringLiteral("6/2/1994"));
}
BENCHMARK(PokeWithinTheMonth);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform when constructed; a platform already
    // chosen is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // Comes after QApplication has taken its own arguments out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

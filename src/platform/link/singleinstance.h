#pragma once

// One calendar per session: the first copy owns the link's bus name.
namespace SingleInstance {

enum class Claim { Claimed, AlreadyRunning, NoBus };

// Asks for the bus name; called before any window exists.
[[nodiscard]] Claim claim();

// Brings the running copy to the front; false when it did not answer in time,
// or refused because it is ending.
bool activateRunningCopy(int timeoutMs = 2000);

// Waits in the bus's queue for the name until it is ours or the time is up: a
// copy that is ending lets go of it once its settings are saved. Runs the event
// loop meanwhile (no user input); called before any window exists.
[[nodiscard]] Claim claimWithin(int timeoutMs);

// Lets go of the bus name, so that a new start need not wait for this copy to exit.
void release();

} // namespace SingleInstance

#pragma once

// One calendar per session: the first copy owns the link's bus name.
namespace SingleInstance {

enum class Claim { Claimed, AlreadyRunning, NoBus };

// Asks for the bus name; called before any window exists.
[[nodiscard]] Claim claim();

// Brings the running copy to the front; false when it did not answer in time.
bool activateRunningCopy(int timeoutMs = 2000);

} // namespace SingleInstance

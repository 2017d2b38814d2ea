#pragma once
// The host's inward calls (app/HostInbound.h) as simulator script lines: `host NAME ARGS`.

namespace host {
// Makes each inward call callable from scripts, with its arguments checked.
void registerWithSimulator();
}  // namespace host

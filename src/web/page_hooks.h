// Read-only views of the running game for the page's tests and for makers at the console:
// where named objects are on screen, saved values, frame counts. Only engine-level facts, so
// the front end still knows no game class.
#pragma once

namespace fw {
class Runtime;
}

namespace fw::web {

// Points the hooks at this runtime (one per page).
void InstallPageHooks(Runtime& runtime);

}  // namespace fw::web

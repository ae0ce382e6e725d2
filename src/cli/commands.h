// Command-line parsing and dispatch of the fillworks program.
#pragma once

namespace fw::cli {

// Returns the process exit code: 0 on success, 2 for bad arguments, 1 for failures.
int Run(int argc, char** argv);

}  // namespace fw::cli

// The game's log: spdlog's default logger writing fillworks.log in the data folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace fw::platform {

// Replaces the default logger; calling it again (another data folder) is safe. When the file
// cannot be opened the log goes to stderr and says why.
void InitLog(const std::filesystem::path& dataDir, bool alsoStderr);

// The log before (or without) a data folder: stderr only, so programs whose standard output
// carries data (benchmark JSON, the simulator's report) never get log lines mixed into it.
void InitStderrLog();

// For problems the player must hear about even without reading the log (a save moved aside):
// logged as an error and written to stderr once.
void ReportProblem(std::string_view message);
// The same route at info level, for the news that such a problem is over.
void ReportNotice(std::string_view message);

}  // namespace fw::platform

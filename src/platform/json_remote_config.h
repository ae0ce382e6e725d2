// Remote tuning values read from a JSON object (assets/config/remote.json or --remote-config):
// a missing or malformed file means every default, never a failed start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/remote_value_table.h"

namespace fw::platform {

class JsonRemoteConfig final : public RemoteValueTable {
public:
    enum class LoadState { Loaded, Missing, Unreadable, Malformed };

    // Missing file: one info line. Unreadable or malformed: one error line naming the file
    // (and for malformed JSON the line and column). Either way every read gets its default.
    static JsonRemoteConfig FromFile(const std::filesystem::path& path);
    static JsonRemoteConfig FromText(std::string_view text, std::string sourceName = "(text)");

    LoadState state() const { return state_; }
    // The line logged when loading did not succeed; empty after a clean load.
    const std::string& loadMessage() const { return loadMessage_; }
    // 1-based line of a JSON error, 0 when there is none.
    int errorLine() const { return errorLine_; }

private:
    explicit JsonRemoteConfig(std::string sourceName) : RemoteValueTable(std::move(sourceName)) {}
    void Parse(std::string_view text);

    LoadState state_ = LoadState::Loaded;
    std::string loadMessage_;
    int errorLine_ = 0;
};

}  // namespace fw::platform

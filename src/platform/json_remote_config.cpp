// Parses the remote-config JSON with a SAX handler straight into the flat value table: no
// document is built, and parse and overflow errors arrive with their byte position.
#include "platform/json_remote_config.h"

#include "platform/small_file.h"

#include <limits>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace fw::platform {
namespace {

using json = nlohmann::json;
using Type = RemoteValue::Type;

// Keeps the top-level members; nested arrays and objects are recorded by type only.
struct TableBuilder {
    // Held in document order, repeated keys included, until Parse knows the whole text is good.
    std::vector<std::pair<std::string, RemoteValue>> entries;
    std::string currentKey;
    // Containers now open: 0 before the top-level value, 1 among its members. In
    // {"a":{"b":1},"c":2}, a is recorded as an object at depth 1, b is skipped at depth 2, and c
    // is recorded once the depth is back to 1.
    int depth = 0;
    bool topIsNotObject = false;
    bool failed = false;
    std::size_t errorByte = 0;
    std::string errorText;

    bool Value(RemoteValue v) {
        if (depth == 0) {
            topIsNotObject = true;
            // Returning false stops the parser. failed stays false, which is how Parse tells a
            // wrong top level from broken JSON.
            return false;
        }
        if (depth == 1) entries.emplace_back(currentKey, v);
        return true;
    }
    bool Open(Type type) {
        // A top-level array goes through Value to be refused there, so depth 1 always means inside
        // the top object.
        if (depth == 0 && type != Type::Object) return Value({type});
        // Recorded before the depth rises, while currentKey is still this container's own key.
        if (depth == 1) entries.emplace_back(currentKey, RemoteValue{type});
        ++depth;
        return true;
    }

    bool null() { return Value({Type::Null}); }
    bool boolean(bool b) { return Value({Type::Bool, b}); }
    bool number_integer(json::number_integer_t i) { return Value({Type::Int, false, i}); }
    bool number_unsigned(json::number_unsigned_t u) {
        // The parser reports non-negative integers as unsigned. Up to 9223372036854775807 they are
        // stored as Int; one more becomes a Float, which may round, rather than wrapping to a
        // negative number.
        if (u <= json::number_unsigned_t(std::numeric_limits<std::int64_t>::max())) {
            return Value({Type::Int, false, std::int64_t(u)});
        }
        return Value({Type::Float, false, 0, double(u)});
    }
    bool number_float(json::number_float_t d, const json::string_t&) {
        return Value({Type::Float, false, 0, d});
    }
    bool string(json::string_t&) { return Value({Type::Text}); }
    bool binary(json::binary_t&) { return Value({Type::Text}); }
    bool start_object(std::size_t) { return Open(Type::Object); }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Open(Type::Array); }
    bool end_array() { return --depth, true; }
    bool key(json::string_t& k) {
        // Nested keys are ignored, so they cannot replace the name of a top-level member.
        if (depth == 1) currentKey = k;
        return true;
    }
    // Called for numbers too large for a double as well as for syntax errors. The text is copied
    // because the exception belongs to the parser.
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        failed = true;
        errorByte = position;
        errorText = e.what();
        return false;
    }
};

// nlohmann reports how many bytes it had read; the last of them is where it stopped.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(end - lineStart) + 1};
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." without
// the tag and nlohmann's own position, which we compute ourselves.
std::string_view Detail(std::string_view what) {
    // The npos test matters: npos + 2 wraps round to 1 and would cut off the first character.
    if (const auto tag = what.find("] "); !what.empty() && what[0] == '[' && tag != what.npos) {
        what.remove_prefix(tag + 2);
    }
    // Other errors, such as number overflow, carry no position and lose only their tag.
    if (what.starts_with("parse error")) {
        if (const auto colon = what.find(": "); colon != what.npos) what.remove_prefix(colon + 2);
    }
    return what;
}

}  // namespace

JsonRemoteConfig JsonRemoteConfig::FromFile(const std::filesystem::path& path) {
    JsonRemoteConfig config(path.string());
    std::string text;
    std::string why;
    const SmallFileStatus status = ReadSmallFile(path, kMaxRemoteConfigBytes, text, why);
    if (status == SmallFileStatus::Missing) {
        config.state_ = LoadState::Missing;
        config.loadMessage_ =
            fmt::format("remote config {}: no such file; using every default", path.string());
        spdlog::info("{}", config.loadMessage_);
        return config;
    }
    // The reason in why is worded to follow "the file" in the message.
    if (status != SmallFileStatus::Ok) {
        config.state_ = LoadState::Unreadable;
        config.loadMessage_ =
            fmt::format("remote config {}: the file {}; using every default", path.string(), why);
        spdlog::error("{}", config.loadMessage_);
        return config;
    }
    config.Parse(text);
    return config;
}

JsonRemoteConfig JsonRemoteConfig::FromText(std::string_view text, std::string sourceName) {
    JsonRemoteConfig config(std::move(sourceName));
    config.Parse(text);
    return config;
}

void JsonRemoteConfig::Parse(std::string_view text) {
    TableBuilder builder;
    // Parsing is strict: text after the closing brace is an error, and so is empty input.
    const bool ok = json::sax_parse(text, &builder);
    if (ok) {
        // Values reach the table only after the whole text has parsed, so an error in the last
        // byte cannot leave half the settings applied.
        for (auto& [key, value] : builder.entries) Put(key, value);
        state_ = LoadState::Loaded;
        return;
    }
    state_ = LoadState::Malformed;
    // Only a parse error has a byte position to convert; the other branch leaves errorLine_ at 0.
    if (builder.failed) {
        const auto [line, column] = LineAndColumn(text, builder.errorByte);
        errorLine_ = line;
        loadMessage_ = fmt::format(
            "remote config {}: malformed JSON at line {}, column {}: {}; using every default",
            sourceName(), line, column, Detail(builder.errorText));
    } else {
        loadMessage_ = fmt::format(
            "remote config {}: the top level must be a JSON object; using every default",
            sourceName());
    }
    spdlog::error("{}", loadMessage_);
}

}  // namespace fw::platform

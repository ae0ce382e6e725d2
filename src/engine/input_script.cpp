// Parsing and frame-by-frame feeding of scripted input.
#include "engine/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "platform/small_file.h"

namespace fw {
namespace {

// Turns script text into input events and feeds them to an InputState as frames advance. Parse
// cuts the text into lines and words, ParseLine checks one line and fills one event, and a sort by
// frame puts the events in feeding order. Apply walks that list with the cursor next_: what lies
// before it has been fed, and Add never inserts there. Errors travel up as text, with the reason
// from ParseLine, the line number added by Parse and the path by Load.
struct NamedKey {
    std::string_view name;
    int code;
};
// Names here must be lowercase, because ParseKey lowers only the typed word before comparing.
constexpr std::array<NamedKey, 5> kNamedKeys = {
    {{"space", ' '}, {"enter", '\r'}, {"escape", 27}, {"tab", '\t'}, {"backspace", 8}}};

struct NamedPhase {
    std::string_view name;
    TouchPhase phase;
};
// Matched exactly as written, unlike key names: "Began" is rejected.
constexpr std::array<NamedPhase, 5> kPhases = {{{"began", TouchPhase::Began},
                                                {"moved", TouchPhase::Moved},
                                                {"stationary", TouchPhase::Stationary},
                                                {"ended", TouchPhase::Ended},
                                                {"canceled", TouchPhase::Canceled}}};

// The words are views into `line`, so they hold only as long as the script text does. Counting
// '\r' as a blank lets files with Windows line ends parse the same.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring the scan to the end with nothing collected; the check keeps an
        // empty word out of the list.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word has to be used up, so "12x" fails instead of reading as 12; a number too
    // large for its type fails through `ec`.
    return ec == std::errc() && ptr == end;
}

int LowerKey(char c) {
    // The cast keeps bytes above 127 from becoming negative key codes where char is signed.
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : static_cast<unsigned char>(c);
}

bool ParseKey(std::string_view word, int& key) {
    // Single characters are settled before numbers are tried: "7" is the key '7', code 55, while
    // "65" is read as code 65. A typed "A" becomes 97, but numeric codes are not lowered.
    if (word.size() == 1) {
        key = LowerKey(word[0]);
        return true;
    }
    for (const NamedKey& k : kNamedKeys) {
        const bool same = k.name.size() == word.size() &&
                          std::equal(word.begin(), word.end(), k.name.begin(),
                                     [](char a, char b) { return LowerKey(a) == b; });
        if (same) {
            key = k.code;
            return true;
        }
    }
    return ParseNumber(word, key) && key >= 0;
}

// Parses one non-empty line into `event`; returns an empty string or the reason it failed.
std::string ParseLine(const std::vector<std::string_view>& w, InputEvent& event) {
    // Reads w[0] unchecked; Parse skips lines without words before calling.
    if (!ParseNumber(w[0], event.frame) || event.frame < 0) {
        return fmt::format("frame number expected, got '{}'", w[0]);
    }
    if (w.size() < 2) return "command expected after the frame number";
    const std::string_view command = w[1];
    auto expectArgs = [&](size_t count, std::string_view usage) -> std::string {
        // The frame and the command are not arguments, hence the 2. The size check above keeps
        // this unsigned subtraction from wrapping.
        if (w.size() - 2 == count) return {};
        return fmt::format("'{}' takes {} argument(s): {}", command, count, usage);
    };
    // Reads two words from `at` on, so expectArgs must have confirmed the count first.
    auto position = [&](size_t at) -> std::string {
        if (!ParseNumber(w[at], event.position.x) || !ParseNumber(w[at + 1], event.position.y)) {
            return fmt::format("position expected, got '{} {}'", w[at], w[at + 1]);
        }
        return {};
    };

    if (command == "down" || command == "move" || command == "up") {
        if (auto e = expectArgs(2, "x y"); !e.empty()) return e;
        event.kind = command == "down"   ? InputEvent::Kind::PointerDown
                     : command == "move" ? InputEvent::Kind::PointerMove
                                         : InputEvent::Kind::PointerUp;
        return position(2);
    }
    if (command == "key") {
        if (auto e = expectArgs(1, "key"); !e.empty()) return e;
        event.kind = InputEvent::Kind::Key;
        if (!ParseKey(w[2], event.key)) return fmt::format("unknown key '{}'", w[2]);
        return {};
    }
    if (command == "touch") {
        if (auto e = expectArgs(4, "finger phase x y"); !e.empty()) return e;
        event.kind = InputEvent::Kind::Touch;
        if (!ParseNumber(w[2], event.fingerId) || event.fingerId < 0) {
            return fmt::format("finger id expected, got '{}'", w[2]);
        }
        auto phase = std::find_if(kPhases.begin(), kPhases.end(),
                                  [&](const NamedPhase& p) { return p.name == w[3]; });
        if (phase == kPhases.end()) {
            return fmt::format(
                "unknown touch phase '{}' (began, moved, stationary, ended, canceled)", w[3]);
        }
        event.phase = phase->phase;
        return position(4);
    }
    return fmt::format("unknown command '{}' (down, move, up, key, touch)", command);
}

}  // namespace

bool InputScript::Parse(std::string_view text, InputScript& out, std::string& error) {
    out = InputScript{};
    std::vector<std::string_view> words;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        size_t eol = text.find('\n');
        // Without a final newline `eol` is npos, which makes substr take the rest, so the last
        // line is still parsed.
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Cut before splitting, so a line holding only a comment has no words and is skipped,
        // though it still counts in lineNumber.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        SplitWords(line, words);
        if (words.empty()) continue;
        InputEvent event;
        if (std::string reason = ParseLine(words, event); !reason.empty()) {
            error = fmt::format("line {}: {}", lineNumber, reason);
            // Drops the events of the earlier good lines too, so a failed parse never leaves half
            // a script.
            out = InputScript{};
            return false;
        }
        out.events_.push_back(event);
    }
    // One sort instead of a sorted insert per line: a script written in reverse frame order
    // would otherwise load in quadratic time. Stable, so one frame keeps the order of its lines.
    std::stable_sort(out.events_.begin(), out.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    std::string why;
    if (platform::ReadSmallFile(path, platform::kMaxInputScriptBytes, text, why) !=
        platform::SmallFileStatus::Ok) {
        error = fmt::format("{}: the input script {}", path, why);
        out = InputScript{};
        return false;
    }
    if (!Parse(text, out, error)) {
        // Parse has already emptied `out` here; only the path is added, giving "path: line N:
        // reason".
        error = fmt::format("{}: {}", path, error);
        return false;
    }
    return true;
}

void InputScript::Add(const InputEvent& event) {
    auto at =
        std::upper_bound(events_.begin(), events_.end(), event.frame,
                         [](long long frame, const InputEvent& e) { return frame < e.frame; });
    // An event for a frame already fed goes out with the next Apply instead of never.
    at = std::max(at, events_.begin() + static_cast<std::ptrdiff_t>(next_));
    events_.insert(at, event);
}

void InputScript::Apply(long long frame, InputState& input) {
    // The list is in frame order, so the loop can stop at the first future event. With events at
    // 3, 5 and 9, none of them fed, Apply(6) feeds 3 and 5 and leaves the cursor on 9.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                input.PointerDown(e.position);
                break;
            case InputEvent::Kind::PointerMove:
                input.PointerMove(e.position);
                break;
            case InputEvent::Kind::PointerUp:
                input.PointerUp(e.position);
                break;
            case InputEvent::Kind::Key:
                input.PressKey(e.key);
                break;
            case InputEvent::Kind::Touch:
                input.SetTouch(e.fingerId, e.phase, e.position);
                break;
        }
    }
}

}  // namespace fw

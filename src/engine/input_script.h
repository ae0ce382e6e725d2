// Timed input events for tests and the simulator, read from text and fed frame by frame.
//
// One event per line: `<frame> <command> <arguments>`; blank lines and `#` comments are skipped.
//   12 down 540 960        primary pointer pressed at (x, y) screen pixels, origin bottom-left
//   14 move 600 900        primary pointer moved
//   15 up 600 900          primary pointer released
//   20 key a               key pressed: one character (letters as lowercase), a name in any
//                          case (space, enter, escape, tab, backspace) or a decimal code of
//                          two or more digits
//   30 touch 0 began 100 200   finger 0 in phase began|moved|stationary|ended|canceled at (x, y)
// Frame numbers count the driver's frames from 0; lines may come in any frame order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input.h"

namespace fw {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Touch };
    long long frame = 0;
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    int key = 0;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
};

class InputScript {
public:
    // Replaces `out` with the parsed script; on failure `error` reads "line N: ..." and `out`
    // is left empty.
    static bool Parse(std::string_view text, InputScript& out, std::string& error);
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    // Inserts after every event of the same or an earlier frame.
    void Add(const InputEvent& event);
    // Feeds, in order, every event not fed yet whose frame is at most `frame`; call it before
    // the runtime steps that frame. Late events are fed rather than lost when frames are skipped.
    void Apply(long long frame, InputState& input);
    bool finished() const { return next_ >= events_.size(); }
    // Frame of the last event; -1 for an empty script.
    long long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    const std::vector<InputEvent>& events() const { return events_; }
    void Rewind() { next_ = 0; }

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace fw

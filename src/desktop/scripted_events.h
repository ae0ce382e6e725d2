// Plays an input script into the window as SDL events, so scripted taps take the same road as
// the mouse: through the maker panels, the advert overlay and the widgets to the game.
#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

#include "engine/input_script.h"

namespace fw::desktop {

class ScriptedEvents {
public:
    explicit ScriptedEvents(const InputScript& script) : script_(script) {}

    // Pushes every event due by `frame` onto SDL's queue. Screen points are drawable pixels
    // with the origin at the bottom left, as in the script.
    void Push(long long frame, glm::vec2 windowSize, glm::vec2 drawableSize);
    bool finished() const { return next_ >= script_.events().size(); }

private:
    const InputScript& script_;
    size_t next_ = 0;
};

}  // namespace fw::desktop

// The browser front end: a WebGL 2 context on the page's canvas, the window's renderer and
// interface drawing, html5 input, and a frame loop paced by the browser's animation frames
// (at most 60 a second; a hidden tab draws nothing and is the game's pause).
#pragma once

#include <memory>
#include <string>

#include "engine/runtime.h"

namespace fw::web {

struct WebFrontOptions {
    const char* canvas = "#canvas";
    int scene = 0;  // loaded when the runtime has no scene yet
};

class WebFront {
public:
    WebFront(Runtime& runtime, WebFrontOptions options);
    ~WebFront();
    WebFront(const WebFront&) = delete;
    WebFront& operator=(const WebFront&) = delete;

    // Makes the context and the renderer and starts the animation-frame loop; false with the
    // reason when the page cannot show the game.
    bool Start(std::string& why);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace fw::web

// The window front end: opens an SDL window with an OpenGL 3.3 core context, feeds the
// runtime's input, steps it with the real frame time and draws its scene, interface, advert
// overlay and the makers' ImGui panels until the window closes or the frame budget runs out.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/input_script.h"
#include "engine/runtime.h"

namespace fw::desktop {

struct PlayOptions {
    int scene = 0;  // loaded when the runtime has no scene yet
    // For the caller that builds the runtime's services; RunPlay only carries them.
    std::filesystem::path dataDir;
    std::filesystem::path remoteConfig;
    int width = 540, height = 960;
    int frames = -1;        // quit after this many frames; -1 runs until the window closes
    double seconds = -1.0;  // quit after this much real time; -1 runs until the window closes
    std::filesystem::path screenshot;  // PNG of the last frame
    bool stats = false;                // print the frame-time line at exit
    int fps = 60;                      // frame cap; 0 or less: none
    bool capturePanel = false;         // for the panel hook below, which opens the capture panel
    // The shadow pass. Automatic: on for a graphics card, off on a software rasteriser, where
    // it costs more than the rest of the frame.
    enum class Shadows { Auto, On, Off };
    Shadows shadows = Shadows::Auto;
    // Timed taps and keys played into the window as if from the mouse and keyboard.
    const InputScript* input = nullptr;
    // Draws the makers' ImGui panels each frame, between ImGui::NewFrame and ImGui::Render.
    std::function<void()> drawPanels;
    // Screen edges the interface keeps clear of, in drawable pixels (a notch, rounded corners).
    ScreenInsets safeInsets;
    // A file dropped on the window.
    std::function<void(const std::filesystem::path&)> fileDropped;
    // Asked after each frame. When it says yes, the loop lets go of its runtime and goes on with
    // the one `restart` returns: the game restarted on an imported save.
    std::function<bool()> restartPending;
    std::function<Runtime&()> restart;
};

// 0 on a normal exit; 2 when no window or GL context could be made; 3 when the screenshot
// could not be written.
int RunPlay(Runtime& runtime, const PlayOptions& options);

// Whether a window can be opened here; when not, `why` says why in one line.
bool DisplayAvailable(std::string& why);

}  // namespace fw::desktop

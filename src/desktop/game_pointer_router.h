// Who gets a pointer event first in both front ends: the advert overlay, then an open dropdown
// list or a slider drag; what neither keeps goes to the game.
#pragma once

#include "desktop/ad_overlay.h"
#include "desktop/pointer_capture.h"
#include "desktop/widget_input.h"
#include "engine/runtime.h"

namespace fw::desktop {

class GamePointerRouter final : public PointerCapture {
public:
    GamePointerRouter(Runtime& runtime, AdOverlay& overlay, WidgetInput& widgets)
        : runtime_(&runtime), overlay_(overlay), widgets_(widgets) {}
    // The game restarted on a new runtime (an imported save).
    void Rebind(Runtime& runtime) { runtime_ = &runtime; }

    bool Capture(const PointerEvent& e) override {
        if (overlay_.Capture(e)) return true;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                return widgets_.PointerDown(*runtime_, e.position);
            case PointerEvent::Kind::Move:
                return widgets_.PointerMove(*runtime_, e.position);
            case PointerEvent::Kind::Up:
                return widgets_.PointerUp(*runtime_, e.position);
        }
        return false;
    }

private:
    Runtime* runtime_;
    AdOverlay& overlay_;
    WidgetInput& widgets_;
};

}  // namespace fw::desktop

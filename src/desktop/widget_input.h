// Mouse and touch handling for the widgets the engine leaves to the front end: dragging a
// slider's handle and choosing from a dropdown's list (drawn above everything while open).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/widgets.h"

namespace fw {
class Runtime;
}

namespace fw::desktop {

class UiBatch;
class UiPainter;

class WidgetInput {
public:
    WidgetInput();

    // Pointer events in screen pixels. Each returns true when the event was used here and must
    // not reach the game (presses on an open dropdown list, or anywhere while it is open).
    bool PointerDown(Runtime& runtime, glm::vec2 point);
    bool PointerMove(Runtime& runtime, glm::vec2 point);
    bool PointerUp(Runtime& runtime, glm::vec2 point);
    // Lets go of widgets that were destroyed or hidden; call once per frame before input.
    void Revalidate(Runtime& runtime);

    // The open list, in screen pixels, above every canvas.
    void Paint(Runtime& runtime, UiPainter& painter, UiBatch& batch, glm::vec2 screenSize);

    const Slider* dragging() const { return dragging_; }
    const Dropdown* open() const { return open_; }
    // Row rectangles of the open list in screen pixels; empty when closed.
    const std::vector<Rect>& rows() const { return rows_; }

private:
    template <class T>
    T* WidgetUnder(Runtime& runtime, glm::vec2 point);
    void DragTo(Runtime& runtime, glm::vec2 point);
    void LayoutRows(Runtime& runtime);
    int RowAt(glm::vec2 point) const;

    // Held widgets with their component ids, which Revalidate checks.
    Slider* dragging_ = nullptr;
    uint64_t draggingId_ = 0;
    Dropdown* pressedDropdown_ = nullptr;
    uint64_t pressedDropdownId_ = 0;
    Dropdown* open_ = nullptr;
    uint64_t openId_ = 0;
    int pressedRow_ = -1;
    bool pressedOutside_ = false;
    std::vector<RaycastResult> hits_;
    std::vector<Rect> rows_;
    std::vector<Canvas*> canvases_;
};

}  // namespace fw::desktop

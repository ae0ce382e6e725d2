// Slider drags and dropdown lists driven by the pointer.
#include "desktop/widget_input.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Turns pointer presses, moves and releases into slider values and dropdown choices, and draws the
// open list. A press stores the widget it hit together with that widget's id; later moves and the
// release act on the stored pointer, which is why Revalidate has to drop stale ones before the
// events of a frame arrive. A dropdown opens on release, and from then on its list takes the
// pointer events until it closes. LayoutRows, RowAt and Paint share rows_, one rectangle per
// option of the open list.
bool InTree(const GameObject& root, const Component* target) {
    for (const auto& c : root.components()) {
        if (c.get() == target) return true;
    }
    for (const GameObject* child : root.children()) {
        if (InTree(*child, target)) return true;
    }
    return false;
}

// True while `target` still lives under an enabled canvas and is active and enabled. Found
// there, it is a live component; its id tells whether it is the one taken, not a new widget
// at a destroyed one's address.
bool IsLive(Runtime& runtime, const Component* target, uint64_t id) {
    if (target == nullptr) return false;
    for (const Canvas* canvas : runtime.ui().canvases()) {
        // `target` may point at a destroyed widget, so only its address is compared until the walk
        // finds it; reading its id or flags earlier could touch freed memory.
        if (InTree(canvas->gameObject(), target))
            return target->id() == id && target->isActiveAndEnabled();
    }
    return false;
}

uint64_t IdOf(const Component* widget) {
    return widget != nullptr ? widget->id() : 0;
}

}  // namespace

WidgetInput::WidgetInput() {
    hits_.reserve(32);
    // Each layout clears and refills rows_, and clearing keeps the capacity, so lists of up to 16
    // options lay out without allocating.
    rows_.reserve(16);
    canvases_.reserve(32);
}

template <class T>
T* WidgetInput::WidgetUnder(Runtime& runtime, glm::vec2 point) {
    runtime.ui().Raycast(point, runtime.screenSize(), hits_);
    if (hits_.empty()) return nullptr;
    // Like buttons: the topmost element takes the pointer, for the nearest widget above it.
    for (GameObject* o = hits_.front().gameObject; o != nullptr; o = o->parent()) {
        T* widget = o->GetComponent<T>();
        // A disabled widget does not end the climb; an enabled one of the same kind further up can
        // still take the pointer.
        if (widget != nullptr && widget->isActiveAndEnabled()) return widget;
    }
    return nullptr;
}

void WidgetInput::Revalidate(Runtime& runtime) {
    if (dragging_ && !IsLive(runtime, dragging_, draggingId_)) dragging_ = nullptr;
    if (pressedDropdown_ && !IsLive(runtime, pressedDropdown_, pressedDropdownId_))
        pressedDropdown_ = nullptr;
    if (open_ && !IsLive(runtime, open_, openId_)) {
        open_ = nullptr;
        rows_.clear();
    }
    // Laid out again on each call, so the rows follow a box that moved or a screen that changed
    // size.
    if (open_) LayoutRows(runtime);
}

// Needs a non-null dragging_, which its callers check. With a track from x = 100 to 300 and a
// range of 0 to 10, a pointer at 150 gives t = 0.25 and the value 2.5; beyond either end the value
// stays at that limit.
void WidgetInput::DragTo(Runtime& runtime, glm::vec2 point) {
    Rect r;
    if (!UiSystem::ScreenRect(dragging_->gameObject(), runtime.screenSize(), r)) return;
    const Rect track = LayoutSlider(r).track;
    const float span = track.size().x;
    // A track without width gives t = 0, the minimum, instead of a division by zero.
    const float t = span > 0.0f ? std::clamp((point.x - track.min.x) / span, 0.0f, 1.0f) : 0.0f;
    dragging_->SetValue(dragging_->minValue + t * (dragging_->maxValue - dragging_->minValue));
}

void WidgetInput::LayoutRows(Runtime& runtime) {
    rows_.clear();
    Rect box;
    if (open_ == nullptr || !UiSystem::ScreenRect(open_->gameObject(), runtime.screenSize(), box)) {
        return;
    }
    const float h = box.size().y;
    const auto n = static_cast<float>(open_->options.size());
    // Below the box when the list fits there, else above it.
    const bool below = box.min.y - h * n >= 0.0f || box.max.y + h * n > runtime.screenSize().y;
    for (size_t i = 0; i < open_->options.size(); ++i) {
        const float k = static_cast<float>(i);
        // Row 0 touches the box either way, so a list above the box reads from the bottom up.
        Rect row = below
                       ? Rect{{box.min.x, box.min.y - h * (k + 1)}, {box.max.x, box.min.y - h * k}}
                       : Rect{{box.min.x, box.max.y + h * k}, {box.max.x, box.max.y + h * (k + 1)}};
        rows_.push_back(row);
    }
}

int WidgetInput::RowAt(glm::vec2 point) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Contains(point)) return static_cast<int>(i);
    }
    return -1;
}

bool WidgetInput::PointerDown(Runtime& runtime, glm::vec2 point) {
    if (open_ != nullptr) {
        LayoutRows(runtime);
        pressedRow_ = RowAt(point);
        pressedOutside_ = pressedRow_ < 0;
        return true;
    }
    // Sliders are tried first, and a press that finds one never looks for a dropdown.
    dragging_ = WidgetUnder<Slider>(runtime, point);
    draggingId_ = IdOf(dragging_);
    if (dragging_ != nullptr) {
        DragTo(runtime, point);
        return false;
    }
    pressedDropdown_ = WidgetUnder<Dropdown>(runtime, point);
    pressedDropdownId_ = IdOf(pressedDropdown_);
    return false;
}

bool WidgetInput::PointerMove(Runtime& runtime, glm::vec2 point) {
    if (dragging_ != nullptr) DragTo(runtime, point);
    return open_ != nullptr;
}

bool WidgetInput::PointerUp(Runtime& runtime, glm::vec2 point) {
    if (dragging_ != nullptr) {
        DragTo(runtime, point);
        dragging_ = nullptr;
        return false;
    }
    if (open_ != nullptr) {
        const int row = RowAt(point);
        // Press and release must land on the same row: pressing row 2 and letting go on row 3
        // picks nothing and leaves the list open. A press outside closes it on release, wherever
        // that happens, with the value untouched.
        if (row >= 0 && row == pressedRow_) open_->SetValue(row);
        if ((row >= 0 && row == pressedRow_) || pressedOutside_) {
            open_ = nullptr;
            rows_.clear();
        }
        pressedRow_ = -1;
        pressedOutside_ = false;
        return true;
    }
    if (pressedDropdown_ != nullptr && WidgetUnder<Dropdown>(runtime, point) == pressedDropdown_ &&
        !pressedDropdown_->options.empty()) {
        open_ = pressedDropdown_;
        openId_ = pressedDropdownId_;
        // Laid out at once, so the list can be hit and painted before the next Revalidate.
        LayoutRows(runtime);
    }
    pressedDropdown_ = nullptr;
    return false;
}

void WidgetInput::Paint(Runtime& runtime, UiPainter& painter, UiBatch& batch,
                        glm::vec2 screenSize) {
    if (open_ == nullptr || rows_.empty()) return;
    batch.SetTransform(glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f), false);
    // Grown over all rows, because row 0 is the top one in a list below the box and the bottom one
    // in a list above it.
    Rect all{rows_.front().min, rows_.front().max};
    for (const Rect& r : rows_) {
        all.min = glm::min(all.min, r.min);
        all.max = glm::max(all.max, r.max);
    }
    const float h = rows_.front().size().y;
    batch.AddRect(Rect{all.min + glm::vec2(0, -h * 0.1f), all.max + glm::vec2(0, -h * 0.1f)},
                  palette::kWidgetShadow, h * 0.2f, h * 0.25f);
    batch.AddRect(all, palette::kListPanel, h * 0.2f);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Rect& r = rows_[i];
        if (static_cast<int>(i) == open_->value) {
            batch.AddRect(Rect{r.min + glm::vec2(4.0f), r.max - glm::vec2(4.0f)},
                          palette::kListHighlight, h * 0.15f);
        }
        const Rect label{r.min + glm::vec2(h * 0.3f, 0.0f), r.max - glm::vec2(h * 0.3f, 0.0f)};
        // Indexing options by row relies on the last LayoutRows having seen the same options.
        painter.DrawText(batch, label, open_->options[i], h * 0.45f, palette::kListText,
                         Text::Align::Left);
    }
}

}  // namespace fw::desktop

// Opening gesture of the tuning editor: counts quick taps and shows the panel on the tenth.
#include "tools/specical_editor_helper_script.h"

#include "core/remote_values.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {

void SpecicalEditorHelperScript::Awake() {
    usable = remote::Get(runtime().services().remote, remote::kSpecPanel);
}

void SpecicalEditorHelperScript::Click() {
    if (!usable) return;
    ++clickCount;
    timer = kTapWindow;
    if (clickCount >= kTapsToOpen) {
        checkSwipe = true;
        timer = kOpenWindow;
        clickCount = 0;
    }
}

void SpecicalEditorHelperScript::Update() {
    if (timer > 0.0f) timer -= runtime().time().deltaTime;
    // A pause of half a second breaks the series.
    if (clickCount > 0 && timer <= 0.0f) {
        clickCount = 0;
        timer = 0.0f;
    }
    if (checkSwipe && timer > 0.0f) {
        if (target != nullptr) target->SetActive(true);
        checkSwipe = false;
    }
}

}  // namespace fw

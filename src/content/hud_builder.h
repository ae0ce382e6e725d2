// Builds the heads-up interface of a factory scene and binds it to the interface manager.
#pragma once

#include <functional>

#include "content/ui_builder.h"
#include "ui/ui_manager.h"

namespace fw::content {

struct HudOptions {
    int factoryCount = 4;            // markers on the change-factory button
    int lineCount = 3;               // entries of the product shortcut panel
    int upgradeRows = 0;             // rows of the in-game upgrade panel (the largest category)
    std::function<void()> onOffice;  // the office button: the main camera's glide
};

// Creates the screen canvas with every element the interface manager registers.
GameObject& BuildHud(UiBuilder& ui, UIManager& manager, const HudOptions& options);

}  // namespace fw::content

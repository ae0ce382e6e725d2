// Builds what a factory sells beyond its machines (line fields, office departments, in-game
// upgrades, the next factory) and the scene's controllers: drag input, adverts and maker tools.
#pragma once

#include "content/factory_layout.h"
#include "engine/runtime.h"

namespace fw {
class CamScrollScript;
class GameScript;
class UIManager;
}  // namespace fw

namespace fw::content {

// Objects a factory scene shares with its progress parts.
struct SceneParts {
    GameObject* camera = nullptr;  // carries Camera, CamScrollScript and GameScript
    CamScrollScript* scroll = nullptr;
    GameScript* game = nullptr;
    UIManager* ui = nullptr;
    GameObject* hud = nullptr;
    GameObject* floor = nullptr;
};

// Rows the upgrade panel needs: the largest category of the layout.
int UpgradeRowCount(const FactoryLayout& layout);

// Before the production floor: controllers and the upgrade system, which the lines and the HUD
// reach through their instances.
void BuildSceneControllers(Runtime& runtime, const FactoryLayout& layout, const SceneParts& parts);
// After the production floor: fields (they show the line roots), office and next factory.
void BuildProgress(Runtime& runtime, const FactoryLayout& layout, const SceneParts& parts);

}  // namespace fw::content

// Capture panel: element toggles, buy canvases, money, tuning values and the camera range.
#include "tools/creative_script.h"

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "tools/euler_angles.h"

namespace fw {
namespace {

// Backs a panel that arranges the game for recording: it hides elements, triggers boosts, changes
// money and tuning values, and shifts the camera. The ShowHide methods share ToggleElement, which
// works by position, so the order of elements must match the indices used here. Changes to prices
// and the larger money steps end in UpdateButtons, which refreshes the whole factory. GameScript
// and GameManager are looked up on each call, and without them the call does nothing. A tuning
// value of zero is taken as 1.
float OneIfZero(float v) {
    return v == 0.0f ? 1.0f : v;
}

}  // namespace

// The index must lie within elements; the callers here use 0 to 11. An empty slot is skipped.
// Visibility is judged in the hierarchy, so an element under a hidden parent counts as hidden and
// is switched on.
void CreativeScript::ToggleElement(int index) {
    GameObject* element = elements[static_cast<size_t>(index)];
    if (element != nullptr) element->SetActive(!element->activeInHierarchy());
}

void CreativeScript::ShowHideMute() {
    ToggleElement(0);
}
void CreativeScript::ShowHideIncome() {
    ToggleElement(1);
}
void CreativeScript::ShowHideMoney() {
    ToggleElement(2);
}
void CreativeScript::ShowHideStationNames() {
    ToggleElement(3);
    for (GameObject* plate : stationNameList) Flip(plate);
}
void CreativeScript::ShowHideRewardedBts() {
    ToggleElement(4);
}
void CreativeScript::ShowHideRewardIncome() {
    ToggleElement(5);
}
void CreativeScript::ShowHideRewardSpeed() {
    ToggleElement(6);
}
void CreativeScript::ShowHideGround() {
    ToggleElement(7);
}
void CreativeScript::ShowHideCoffeeGround() {
    ToggleElement(8);
}
void CreativeScript::ShowHideCupCakeGround() {
    ToggleElement(9);
}

void CreativeScript::ShowHideSpawnBox() {
    ToggleElement(10);
    for (GameObject* box : spawnBoxList) Flip(box);
}

void CreativeScript::ShowHideTrucks() {
    ToggleElement(11);
    for (GameObject* truck : truckList) Flip(truck);
}

void CreativeScript::ShowHideUpgradeBts() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    // One shared flag drives the canvases, so those reached below all end in the same state, even
    // if they differed before.
    shideUpgBts = !shideUpgBts;
    for (ProductionLineScript* line : gs->productionLines) {
        if (line == nullptr) continue;
        if (!gameObject().activeInHierarchy()) continue;
        SetActive(line->lineCanvas, shideUpgBts);
        for (ProductionStationScript* station : line->stationList) {
            // A final station is passed over whole, its sub-machines included.
            if (station == nullptr || station->isFinalStation) continue;
            SetActive(station->unlockCanvas, shideUpgBts);
            SetActive(station->speedCanvas, shideUpgBts);
            for (ProductionStationScript::SubMachine& sm : station->subMachineList) {
                // A locked sub-machine keeps its canvas as it is.
                if (sm.isUnlocked) SetActive(sm.unlockCanvas, shideUpgBts);
            }
        }
    }
}

void CreativeScript::ActivateIncomeBoost() {
    if (GameScript* gs = GameScript::Instance) gs->ActivateBoost(GameScript::kIncomeBoost);
}

void CreativeScript::ActivateSpeedBoost() {
    if (GameScript* gs = GameScript::Instance) gs->ActivateBoost(GameScript::kSpeedBoost);
}

void CreativeScript::AddMoney100() {
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(100.0f);
}

void CreativeScript::AddMoney1000() {
    GameManager* wallet = GameManager::Instance;
    if (wallet == nullptr) return;
    wallet->addCoin(1000.0f);
    // Refreshed after the coins are added, so the buttons are updated against the new balance.
    UpdateButtons();
}

void CreativeScript::AddMoney10000() {
    GameManager* wallet = GameManager::Instance;
    if (wallet == nullptr) return;
    wallet->addCoin(10000.0f);
    UpdateButtons();
}

void CreativeScript::ResetMoney() {
    GameManager* wallet = GameManager::Instance;
    if (wallet == nullptr) return;
    // The balance is emptied through addCoin instead of being written directly: with 250 coins
    // this adds -250.
    wallet->addCoin(-wallet->coinCount);
    UpdateButtons();
}

// The values replace the old ones and do not multiply them. Passing 0, 2, 0 sets speed 1, income 2
// and price 1. The buttons are refreshed last, once the new price factor is in place.
void CreativeScript::SetGameParams(float gameSpeed, float incomeMultiply, float priceMultiply) {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    gs->gameSpeed = OneIfZero(gameSpeed);
    gs->incomeMultiply = OneIfZero(incomeMultiply);
    gs->priceMultiply = OneIfZero(priceMultiply);
    UpdateButtons();
}

CreativeScript::GameParams CreativeScript::gameParams() const {
    const GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return {};
    return {gs->gameSpeed, gs->incomeMultiply, gs->priceMultiply};
}

// The offset is added to the present value, so repeated calls accumulate.
void CreativeScript::AddCamStart(glm::vec3 offset) {
    if (CamScrollScript* cam = FactoryCamera(runtime())) cam->p0 += offset;
}

void CreativeScript::AddCamEnd(glm::vec3 offset) {
    if (CamScrollScript* cam = FactoryCamera(runtime())) cam->p1 += offset;
}

void CreativeScript::AddCamRot(glm::vec3 euler) {
    Camera* camera = runtime().mainCamera();
    if (camera == nullptr) return;
    Transform& t = camera->transform();
    // The offset is added angle by angle in degrees, then turned back into a rotation: an angle
    // read as 30 with 15 added is set as 45.
    t.SetRotation(tools::FromEulerDegrees(tools::ToEulerDegrees(t.rotation()) + euler));
}

void CreativeScript::SetSkyBoxColor(Color c) {
    if (Camera* camera = runtime().mainCamera()) camera->backgroundColor = c;
}

// Visits lines, their stations and the sub-machines of each. Unlike ShowHideUpgradeBts it includes
// final stations.
void CreativeScript::UpdateButtons() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    for (ProductionLineScript* line : gs->productionLines) {
        if (line == nullptr) continue;
        // The line's own button waits for the panel to be active; the stations are refreshed
        // regardless.
        if (gameObject().activeInHierarchy()) line->UpdateButton();
        for (ProductionStationScript* station : line->stationList) {
            if (station == nullptr) continue;
            station->UpdateButtons();
            for (ProductionStationScript::SubMachine& sm : station->subMachineList) {
                sm.UpdateButton();
            }
        }
    }
}

}  // namespace fw

// A machine station standing across the lanes of a production line. At each down stroke of
// its clock every bought sub-machine head works on the item beneath it (places, caps, fills or
// closes the reached slots and adds value); the station is bought once, then raised in speed
// levels, and routes the purchases of its sub-machines.
//
// Scene layout the station reads:
//   station object   a trigger BoxCollider (press on arrival when worksWithTrg), an AudioSource
//                    (the stroke and press sound); its world position at creation makes the
//                    station identifier
//   unlockCanvas     purchase sign: child 0 = unlockBt, child 1 = second buy Button
//   unlockBt         Button; its child 0 carries the price Text
//   speedCanvas      speed sign, shown while level < maxLevel + the line's lineLevel
//   speedBt          Button; its child 0 carries the price Text
//   machine          the body, hidden until bought
//   animator         head animation: float "time" (0.01 raised .. 0.99 lowered), trigger "press"
//   tutorial/2/3     optional hints (all three or none)
//   subMachineList[i]  the sub-machine of lane i:
//     model          head object with SubMachineHeadScript, over lane i at the station
//     unlockCanvas   the sub-machine's sign, shown while the lane is open
//     unlockBt       Button; child 0 = normal face carrying the price Text, child 1 = the
//                    free-upgrade face (hidden; shown by the advert controller)
// Final stations (isFinalStation) are never bought; they only animate by their scene level.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "production/price_label.h"
#include "production/product_script.h"
#include "production/production_common.h"

namespace fw {

class Animator;
class AudioSource;
class Button;
class NumberFormat;
class ProductionLineScript;
class SubMachineHeadScript;

// One sub-machine of a station per lane: a purchase button, a level and the head that touches
// items.
class SubMachine {
public:
    int line = 0;
    int priceStart = 0;
    int stepPrice = 0;
    bool isUnlocked = false;
    int level = 0;
    Transform* model = nullptr;
    GameObject* unlockCanvas = nullptr;
    Button* unlockBt = nullptr;
    int maxLevel = 5;
    // Size of the sign once the head is at its top level: a wall of full-size "MAX" badges
    // would hide the machines they belong to.
    float maxedScale = 1.0f;

private:
    std::string sID;
    bool isFinal = false;

public:
    void Setup(const std::string& stationID, bool isFinalStation, int productLineIdx);
    void UpdateButton();
    int GetPrice() const;
    void LevelUp();

    // The head component on `model`; nullptr when the scene left it out.
    SubMachineHeadScript* Head() const;
    const std::string& stationId() const { return sID; }
    bool finalStation() const { return isFinal; }

private:
    PriceLabel priceLabel_;
    production::ChildLink priceFace_;
    production::ChildLink freeFace_;
    mutable uint64_t headOf_ = 0;  // object id of the model the cached head was found on
    mutable SubMachineHeadScript* head_ = nullptr;
};

class ProductionStationScript final : public Component {
public:
    enum class StationType { BottleState = 0, Fill = 1, None = 2 };

    // Declared on its own so core can point at one without this header.
    using SubMachine = fw::SubMachine;

    int productLineIdx = 0;
    int machineTypeIdx = 0;
    std::string stationName;
    StationType machineType = StationType::BottleState;
    ProductScript::BottleState bottleState = ProductScript::BottleState::Empty;
    int bottleColor = 0;
    int targetIdx = 0;
    float bottleFillAmount = 0.0f;
    float valueToPerProduct = 0.0f;
    std::vector<int> closeIdxList;
    int unlockPrice = 0;
    int priceStartSpeed = 0;
    int priceStepSpeed = 0;
    GameObject* unlockCanvas = nullptr;
    GameObject* speedCanvas = nullptr;
    Button* unlockBt = nullptr;
    Button* speedBt = nullptr;
    int level = 0;

private:
    int maxLevel = 3;
    bool isUnlocked = false;
    std::string stationID;

public:
    std::vector<SubMachine> subMachineList;
    Transform* machine = nullptr;
    Animator* animator = nullptr;
    bool isFinalStation = false;
    bool worksWithTrg = false;
    GameObject* tutorial = nullptr;
    GameObject* tutorial2 = nullptr;
    GameObject* tutorial3 = nullptr;
    bool unlockField = false;
    bool showUpgradeButton = false;
    bool showRewardButton = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    void Setup();
    void StationProductState(int lvl, bool isDown);
    void StationProductState2(int lvl);
    void UnlockField(bool fromBt);
    void UpdateButtons();
    void SpeedButtonClick();
    void SubButtonClick(int line);
    int GetSpeedPrice() const;
    // The head motion's clock phase ("time" on the animator), set by the driving line each frame.
    void SetHeadTime(float phase);

    // Short money text of every price label, pop-up and income display, in the device's number
    // format; the text itself is core's ShortMoneyText.
    static std::string MoneyShortener(float value, const NumberFormat& format);

    // Read-only views of the private state, for tools and tests.
    bool unlocked() const { return isUnlocked; }
    int maxLevelBase() const { return maxLevel; }
    // Highest level this station can reach on its line's current speed level.
    int LevelLimit() const;
    const std::string& stationId() const { return stationID; }

private:
    ProductionLineScript* Line() const;
    bool OffersFreeUpgradeAfterPurchase() const;
    // The stroke and press sound on the station's own object; nullptr without one.
    AudioSource* Sound();

    PriceLabel unlockLabel_;
    PriceLabel speedLabel_;
    production::ChildLink speedFace_;
    production::ChildLink unlockFace_;
    production::ChildLink secondFace_;
    production::ComponentLink<Button> secondBt_;
    production::ComponentLink<AudioSource> sound_;
    uint64_t timeOf_ = 0;  // component id of the animator timeParam_ belongs to
    int timeParam_ = -1;
};

}  // namespace fw

// Production line: machine clocks, item placement, movement and retirement, lane and speed
// purchases and their signs.
#include "production/production_line_script.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/price_rule.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "production/product_script.h"
#include "production/production_common.h"
#include "production/production_station_script.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

constexpr int kStartingMoney = 50;
constexpr float kCornerFar = -9.0f;
constexpr float kCornerBound = -6.0f;
constexpr float kCornerSecondFactory = -12.0f;
constexpr size_t kPoolReserve = 64;
constexpr size_t kMoveAhead = 4;
// Phase of the rising clock at which the heads show what they are about to bring.
constexpr double kPreEffectPhase = 0.2;
// Where each clock starts its first rise: clock 1 runs half a rise ahead of the others.
constexpr std::array<double, ProductionLineScript::kClockCount> kStartPhase{0.0, 0.5, 0, 0,
                                                                            0,   0,   0, 0};
// A frame of absurd game time (a remote game speed of thousands) ends its marks here instead of
// freezing the game; no real speed comes near it.
constexpr int kMaxMarksPerFrame = 4096;

enum class Mark { PreEffect = 0, Stroke = 1, Turn = 2 };

Mark KindOf(long long mark) {
    return static_cast<Mark>(mark % 3);
}

// Position of a mark on its clock's unrolled phase (period 2: rise 0..1, fall 1..2).
double MarkPhase(long long mark) {
    static constexpr double kWithin[3] = {kPreEffectPhase, 1.0, 2.0};
    return 2.0 * static_cast<double>(mark / 3) + kWithin[mark % 3];
}

}  // namespace

void ProductionLineScript::Awake() {
    // Loaded at creation: stations read the lane count during their own set-up. The line has
    // lane objects and places one item per lane for maxLine lanes at most.
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        lineCount =
            RestoredLevel(prefs, keys::Pl(lineIdx), keys::kPlDefault, keys::kPlDefault, maxLine);
    // Lists are reserved so that steady production never grows them.
    activeProducts_.reserve(kPoolReserve);
    itemTransforms_.reserve(kPoolReserve);
    fillingItems_.reserve(kPoolReserve);
}

void ProductionLineScript::OnEnable() {
    Invoke("EnableBt", 0.5f, [this] { EnableBt(); });
}

// Empties the slot instead of erasing it, since erasing would shift the indices of the later
// lines. The comparison matters because Start leaves an occupied slot alone, so the entry may
// belong to another line.
void ProductionLineScript::OnDestroy() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr || lineIdx < 0 || lineIdx >= static_cast<int>(gs->productionLines.size()))
        return;
    if (gs->productionLines[static_cast<size_t>(lineIdx)] == this)
        gs->productionLines[static_cast<size_t>(lineIdx)] = nullptr;
}

void ProductionLineScript::Start() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    if (lineIdx == 0 && prefs != nullptr && prefs->GetInt(keys::kFp, 0) == 0) {
        if (GameManager* wallet = GameManager::Instance) wallet->addCoin(kStartingMoney);
        prefs->SetInt(keys::kFp, 1);
        prefs->Save();
    }

    clockTime_ = 0.0;
    nextMark_.fill(0);
    for (int k = 0; k < kClockCount; ++k) ShowClock(k);
    productPoolList.clear();
    productPoolList.reserve(kPoolReserve);

    for (int i = 0; i < lineCount; ++i) SetActive(gameObject().child(i), true);
    if (lineCount > 1 && lineIdx == 0) ApplyCameraCornerRule();
    if (lineIdx > 0 && lineIdx % 3 == 0) {
        if (CamScrollScript* cam = FactoryCamera(runtime())) cam->p0.x = kCornerSecondFactory;
    }

    PlaceLaneSign();
    UpdateButton();
    Invoke("UpdateButton", 1.0f, [this] { UpdateButton(); });
    timeStep = 0.1f;

    if (GameScript* gs = GameScript::Instance; gs != nullptr && lineIdx >= 0) {
        auto& lines = gs->productionLines;
        // Later factories number their lines past the default array size; make room.
        if (lineIdx >= static_cast<int>(lines.size()))
            lines.resize(static_cast<size_t>(lineIdx) + 1, nullptr);
        if (lines[static_cast<size_t>(lineIdx)] == nullptr)
            lines[static_cast<size_t>(lineIdx)] = this;
    }
    if (prefs != nullptr)
        lineLevel = RestoredLevel(prefs, keys::PlSpeed(lineIdx), 0, 0, maxLineLevel);
}

// ---------------------------------------------------------------- driving the factory

void ProductionLineScript::Update() {
    if (!IsDrivingLine()) return;
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    const float realDelta = runtime().time().deltaTime;
    timeStep = realDelta * gs->GetGameSpeed();
    // In double, so that the clocks' time is the exact sum of the frames' game times.
    DriveClocks(static_cast<double>(realDelta) * static_cast<double>(gs->GetGameSpeed()));

    const auto& lines = gs->productionLines;
    for (size_t li = 0; li < lines.size(); ++li) {
        ProductionLineScript* line = lines[li];
        if (line == nullptr) continue;
        for (ProductionStationScript* station : line->stationList) {
            if (station == nullptr || station->animator == nullptr) continue;
            // Levels past the last clock have no head motion to follow.
            if (station->level < 1 || station->level > kClockCount) continue;
            const float t = machineTime[static_cast<size_t>(station->level - 1)];
            station->SetHeadTime(std::clamp(t, 0.01f, 0.99f));
        }
    }

    const float limit = -lineLen;
    // Nothing reads the buttons before this pass ends: the lanes' payouts refresh them once.
    gs->BeginButtonBatch();
    for (size_t li = 0; li < gs->productionLines.size(); ++li) {
        if (ProductionLineScript* line = gs->productionLines[li])
            MoveItems(*line, timeStep, limit, realDelta);
    }
    gs->EndButtonBatch();
}

double ProductionLineScript::NextMarkTime(int k) const {
    const size_t ki = static_cast<size_t>(k);
    // A mark the start phase is already past (clock 1's pre-effect) comes at once.
    const double ahead = std::max(MarkPhase(nextMark_[ki]) - kStartPhase[ki], 0.0);
    return ahead / static_cast<double>(k + 1);
}

void ProductionLineScript::ShowClock(int k) {
    const size_t ki = static_cast<size_t>(k);
    const long long mark = nextMark_[ki];
    const double at = static_cast<double>(k + 1) * clockTime_ + kStartPhase[ki];
    const double base = 2.0 * static_cast<double>(mark / 3);
    const bool rising = KindOf(mark) != Mark::Turn;
    const double phase = rising ? at - base : base + 2.0 - at;
    machineTime[ki] = static_cast<float>(std::clamp(phase, 0.0, 1.0));
    mWay[ki] = rising ? 1 : -1;
    machineFx[ki] = KindOf(mark) == Mark::Stroke;
}

void ProductionLineScript::DriveClocks(double frameGameTime) {
    const double frameStart = clockTime_;
    const double frameEnd = clockTime_ + frameGameTime;
    for (int marks = 0; marks < kMaxMarksPerFrame; ++marks) {
        // The earliest mark within the frame; of marks at one time, the lowest clock's first.
        int next = -1;
        double at = frameEnd;
        for (int k = 0; k < kClockCount; ++k) {
            const double t = NextMarkTime(k);
            if (t < at || (next < 0 && t <= at)) {
                next = k;
                at = t;
            }
        }
        if (next < 0) break;
        clockTime_ = std::max(at, frameStart);
        SetMarkTime(clockTime_ - frameStart);
        ReachMark(next);
    }
    SetMarkTime(0.0);
    clockTime_ = frameEnd;
    for (int k = 0; k < kClockCount; ++k) ShowClock(k);
}

void ProductionLineScript::SetMarkTime(double gameSeconds) {
    for (ProductionLineScript* line : GameScript::Instance->productionLines) {
        if (line != nullptr)
            line->strokeLead_ = static_cast<float>(gameSeconds) * line->ItemSpeed();
    }
}

void ProductionLineScript::ReachMark(int k) {
    GameScript* gs = GameScript::Instance;
    const size_t ki = static_cast<size_t>(k);
    const Mark mark = KindOf(nextMark_[ki]++);
    ShowClock(k);

    // Stations are looked up by index each time: a stroke may set up stations or add lines.
    auto forEachStation = [gs](auto&& fn) {
        for (size_t li = 0; li < gs->productionLines.size(); ++li) {
            ProductionLineScript* line = gs->productionLines[li];
            if (line == nullptr) continue;
            for (size_t si = 0; si < line->stationList.size(); ++si) {
                if (ProductionStationScript* s = line->stationList[si]) fn(*s);
            }
        }
    };

    switch (mark) {
        case Mark::PreEffect:
            forEachStation([k](ProductionStationScript& s) { s.StationProductState2(k); });
            break;
        case Mark::Stroke:
            SetStrokePass(true);
            forEachStation([k](ProductionStationScript& s) { s.StationProductState(k, true); });
            SetStrokePass(false);
            if (k == 0) {
                if (GameManager* wallet = GameManager::Instance) wallet->CalcIncomeRate();
            }
            break;
        case Mark::Turn:
            for (size_t li = 0; li < gs->productionLines.size(); ++li) {
                ProductionLineScript* line = gs->productionLines[li];
                if (line == nullptr) continue;
                for (size_t si = 0; si < line->stationList.size(); ++si) {
                    if (ProductionStationScript* s = line->stationList[si])
                        s->StationProductState(k, false);
                }
                if (k == line->lineLevel + 2) line->PlaceProduct();
            }
            break;
    }
}

void ProductionLineScript::MoveItems(ProductionLineScript& line, float step, float limit,
                                     float realDelta) {
    const float travel = step * (line.lineSpeed + 0.25f * static_cast<float>(line.lineLevel));
    // Fills first: they do not depend on where the items stand, and an item that retires below
    // has had its step, as before.
    auto& filling = line.fillingItems_;
    size_t kept = 0;
    for (size_t i = 0; i < filling.size(); ++i) {
        if (i + 2 * kMoveAhead < filling.size()) __builtin_prefetch(filling[i + 2 * kMoveAhead]);
        if (i + kMoveAhead < filling.size()) filling[i + kMoveAhead]->PrefetchFill();
        ProductScript* item = filling[i];
        LaneEntry& entry = item->laneEntry();
        if (entry.onLane_ && item->isFilling()) item->AnimateFill(realDelta);
        if (entry.onLane_ && item->isFilling()) {
            filling[kept++] = item;
        } else {
            entry.inFillList_ = false;
        }
    }
    filling.resize(kept);

    auto& items = line.activeProducts_;
    auto& transforms = line.itemTransforms_;
    // Backwards: retiring an item removes it from the lists.
    for (size_t i = items.size(); i-- > 0;) {
        if (i >= items.size()) continue;
        // Items lie apart on the heap; the ones a few steps on are fetched meanwhile.
        if (i >= kMoveAhead) __builtin_prefetch(transforms[i - kMoveAhead]);
        Transform& t = *transforms[i];
        t.localPosition.z -= travel;
        if (t.localPosition.z < limit) items[i]->Hide();
    }
}

void ProductionLineScript::ItemPlaced(ProductScript& item) {
    activeProducts_.push_back(&item);
    itemTransforms_.push_back(&item.transform());
    item.laneEntry().onLane_ = true;
    ItemFilling(item);
}

void ProductionLineScript::ItemFilling(ProductScript& item) {
    LaneEntry& entry = item.laneEntry();
    if (!item.isFilling() || entry.inFillList_ || !entry.onLane_) return;
    entry.inFillList_ = true;
    fillingItems_.push_back(&item);
}

void ProductionLineScript::SetStrokePass(bool on) {
    // Every line the stroke reaches learns of it; a line that joins mid-stroke takes a fresh look
    // at each call, which sees the same.
    const auto& lines = GameScript::Instance->productionLines;
    for (size_t li = 0; li < lines.size(); ++li) {
        if (ProductionLineScript* line = lines[li]) {
            line->inStrokePass_ = on;
            line->spotsInPass_ = false;
        }
    }
}

const ItemSpots& ProductionLineScript::StrokeSpots() {
    if (!inStrokePass_ || !spotsInPass_ || !strokeSpots_.Covers(*this)) {
        strokeSpots_.Take(*this);
        spotsInPass_ = inStrokePass_;
    }
    return strokeSpots_;
}

// ---------------------------------------------------------------- items

void ProductionLineScript::PlaceProduct() {
    for (int i = 0; i < lineCount; ++i) {
        GameObject* item = GetNewProduct();
        if (item == nullptr) return;
        ProductScript* ps = item->GetComponent<ProductScript>();
        if (ps == nullptr) {
            spdlog::error("line {}: the item template carries no ProductScript", lineIdx);
            item->SetActive(false);
            productPoolList.push_back(item);
            return;
        }
        ps->productLineIdx = lineIdx;
        ps->line = i;
        // Placed at a clock mark within the frame: it stands where it would have come to by the
        // frame's end once the move pass has moved it with the rest.
        item->transform.localPosition =
            glm::vec3(static_cast<float>(-i), 0.0f, ItemStartZ() + strokeLead_);
        ps->state = ProductStates::Empty;
        lastGenerated = item;
        ps->Activate();
    }
}

float ProductionLineScript::ItemStartZ() const {
    const ProductionStationScript* placer = nullptr;
    for (const ProductionStationScript* s : stationList) {
        if (s != nullptr && !s->isFinalStation &&
            s->machineType == ProductionStationScript::StationType::BottleState &&
            s->bottleState == ProductScript::BottleState::Empty) {
            placer = s;
            break;
        }
    }
    if (placer == nullptr || productHolder == nullptr) return 0.0f;
    // Placed at the turn of clock lineLevel + 2, an item has moved `half` when that clock
    // strokes, which is the clock of the placer's top level; items stand 2 x half apart.
    const float half = ItemSpeed() / static_cast<float>(lineLevel + 3);
    const float stationZ = placer->transform().position().z - productHolder->position().z;
    const float z = stationZ + half;
    return z - 2.0f * half * std::round(z / (2.0f * half));
}

GameObject* ProductionLineScript::GetNewProduct() {
    if (productPoolList.empty()) {
        if (!productPrefab) return nullptr;
        GameObject* parent =
            productHolder != nullptr ? &productHolder->gameObject() : &gameObject();
        return &runtime().Instantiate(productPrefab, parent);
    }
    // First in, first out: the item that has rested longest is reused first. Taking from the front
    // shifts the rest of the list.
    GameObject* item = productPoolList.front();
    productPoolList.erase(productPoolList.begin());
    item->SetActive(true);
    return item;
}

void ProductionLineScript::ProductCompleted(ProductScript* ps) {
    if (ps == nullptr) return;
    auto it = std::find(activeProducts_.begin(), activeProducts_.end(), ps);
    if (it != activeProducts_.end()) {
        itemTransforms_.erase(itemTransforms_.begin() + (it - activeProducts_.begin()));
        activeProducts_.erase(it);
        ps->laneEntry().onLane_ = false;
    }
    GameObject& object = ps->gameObject();
    // An item retired twice must not sit in the pool twice, or two lanes would share it.
    if (std::find(productPoolList.begin(), productPoolList.end(), &object) == productPoolList.end())
        productPoolList.push_back(&object);
    object.SetActive(false);
    GameScript* gs = GameScript::Instance;
    if (gs != nullptr) gs->UpdateButtonsSoon();
    // The controller's refresh covers the lines it holds.
    if (gs == nullptr || !gs->InButtonBatch() || production::LineAt(lineIdx) != this)
        UpdateButton();
}

// ---------------------------------------------------------------- purchases

int ProductionLineScript::GetPrice() const {
    GameScript* gs = GameScript::Instance;
    return PriceOf(gs != nullptr ? gs->priceMultiply : 1.0f, startPrice, stepPrice, lineCount);
}

int ProductionLineScript::GetSpeedPrice() const {
    GameScript* gs = GameScript::Instance;
    return PriceOf(gs != nullptr ? gs->priceMultiply : 1.0f, speedStartPrice, speedStepPrice,
                   lineLevel);
}

void ProductionLineScript::NewLine(bool buy) {
    if (lineCount >= maxLine) {
        UpdateButton();
        return;
    }
    // A bought lane is paid only when the balance covers it, at the moment of the tap.
    if (buy && !GameManager::TryPay(GetPrice())) {
        UpdateButton();
        return;
    }
    if (lineCount > 1 && lineIdx == 0) ApplyCameraCornerRule();
    // A granted lane (buy false) is charged too; the wallet stops at 0.
    if (GameManager* wallet = GameManager::Instance; !buy && wallet != nullptr)
        wallet->addCoin(-static_cast<float>(GetPrice()));
    ++lineCount;
    SetActive(gameObject().child(lineCount - 1), true);
    if (GameScript* gs = GameScript::Instance) gs->EventLineUnlock(lineIdx, lineCount);
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        prefs->SetInt(keys::Pl(lineIdx), lineCount);
    Invoke("UpdateButton", 0.5f, [this] { UpdateButton(); });
    PlaceLaneSign();
    if (lineCount >= maxLine) SetActive(lineCanvas, false);
    for (size_t i = 0; i < stationList.size(); ++i) {
        if (ProductionStationScript* s = stationList[i]) s->Setup();
    }
    UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Rigid);
}

void ProductionLineScript::SpeedButtonClick() {
    if (lineLevel >= maxLineLevel) return;
    if (!GameManager::TryPay(GetSpeedPrice())) return;
    ++lineLevel;
    if (GameScript* gs = GameScript::Instance) gs->EventLineSpeed(lineIdx, lineLevel);
    UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Rigid);
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        prefs->SetInt(keys::PlSpeed(lineIdx), lineLevel);
    UpdateButton();
}

void ProductionLineScript::UpdateButton() {
    const float coins = GameManager::Coins();
    SetActive(speedCanvas, lineLevel < maxLineLevel);
    if (speedBt != nullptr) {
        const int price = GetSpeedPrice();
        speedLabel_.ShowPrice(speedFace_.Get(&speedBt->gameObject(), 0), price);
        speedBt->interactable = coins >= static_cast<float>(price);
    }
    if (lineCount >= maxLine) {
        SetActive(lineCanvas, false);
        return;
    }
    if (lineCanvas == nullptr) return;
    const int price = GetPrice();
    GameObject* buy = laneFaces_[0].Get(lineCanvas, 0);
    laneLabel_.ShowPrice(laneLabelFace_.Get(buy, 0), price);
    for (int c = 0; c < 2; ++c) {
        const size_t ci = static_cast<size_t>(c);
        if (Button* bt = laneBts_[ci].Get(laneFaces_[ci].Get(lineCanvas, c)))
            bt->interactable = coins >= static_cast<float>(price);
    }
}

void ProductionLineScript::EnableBt() {
    UIManager* ui = UIManager::Instance;
    if (ui != nullptr && ui->productPanel != nullptr)
        SetActive(ui->productPanel->child(lineIdx), true);
}

void ProductionLineScript::ShowPayout(int lane, float amount) {
    if (lane < 0 || lane >= static_cast<int>(moneyEarningAnimators.size())) return;
    Animator* popup = moneyEarningAnimators[static_cast<size_t>(lane)];
    if (popup == nullptr) return;
    GameObject* face = popup->gameObject().child(0);
    if (lane < static_cast<int>(payoutLabels_.size())) {
        payoutLabels_[static_cast<size_t>(lane)].Show(face, amount);
    } else if (Text* label = production::LabelOf(face)) {
        production::SetMoneyText(*label, "+$", amount);
    }
    popup->SetTrigger("show2");
    // The pop-up's own cash sound, if the scene gave it one; the mix keeps it pleasant.
    AudioSource* cash = lane < static_cast<int>(payoutSounds_.size())
                            ? payoutSounds_[static_cast<size_t>(lane)].Get(&popup->gameObject())
                            : popup->gameObject().GetComponent<AudioSource>();
    if (cash != nullptr) cash->Play();
}

// ---------------------------------------------------------------- placement helpers

void ProductionLineScript::PlaceLaneSign() {
    if (lineCanvas == nullptr || productHolder == nullptr) return;
    // Lanes lie at x = 0 to -(lineCount - 1), so the sign stands where the next one would go: with
    // three lanes, at -3. It must be placed again whenever lineCount changes.
    lineCanvas->transform.SetPosition(productHolder->position() +
                                      glm::vec3(static_cast<float>(-lineCount), 0.0f, -1.0f));
}

void ProductionLineScript::ApplyCameraCornerRule() {
    CamScrollScript* cam = FactoryCamera(runtime());
    if (cam != nullptr && cam->p0.x > kCornerBound) cam->p0.x = kCornerFar;
}

}  // namespace fw

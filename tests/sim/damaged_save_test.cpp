// A save holding values no play can produce (an old build, a tampered file): the first factory
// still starts, every restored level lies in its range with the progress kept, the wallet stays
// finite and the counters read as numbers. A case that fails here used to crash or hang every
// start, so each row is one such value (or a few that only matter together).
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/widgets.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "production/sub_machine_head_script.h"
#include "progression/in_game_upgrade_system.h"
#include "runtime_world.h"
#include "ui/ui_manager.h"

namespace fw::sim {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// "$st" in a key stands for the identifier of the first bought station of line 0.
constexpr std::string_view kStation = "$st";

struct Stored {
    std::string key;
    std::variant<int, float> value;
};

struct Row {
    const char* name;
    std::vector<Stored> values;
    // What the restored state must show beyond the common checks; may be empty.
    void (*check)() = nullptr;
};
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

ProductionLineScript* Line0() {
    return GameScript::Instance->productionLines[0];
}
ProductionStationScript* FirstStation() {
    for (ProductionStationScript* s : Line0()->stationList) {
        if (s != nullptr && !s->isFinalStation) return s;
    }
    return nullptr;
}

int TopStationLevel(const ProductionStationScript& s, const ProductionLineScript& line) {
    return std::max(s.maxLevelBase() + line.maxLineLevel, ProductionLineScript::kClockCount);
}

// The identifier the shipped first factory gives its first station, found by a clean start.
std::string FirstStationId() {
    test::RuntimeWorld world(7);
    world.rt().SetBuildList(content::BuildList());
    world.rt().LoadScene(1);
    world.Step(12);
    return FirstStation()->stationId();
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"SubMachineLevelIntMax",
         {{"$st_u", 1}, {"$st_s0", INT_MAX}},
         [] { EXPECT_EQ(FirstStation()->subMachineList[0].level, 5); }},
        {"SubMachineLevelBillion", {{"$st_u", 1}, {"$st_s0", 1000000000}}},
        {"SubMachineLevelIntMinOnAnOpenLane",
         {{"pl0", 2}, {"$st_u", 1}, {"$st_s1", INT_MIN}},
         [] { EXPECT_FALSE(FirstStation()->subMachineList[1].isUnlocked); }},
        {"EveryLaneAtTheTop",
         {{"pl0", 5},
          {"$st_u", INT_MAX},
          {"$st_s0", INT_MAX},
          {"$st_s1", INT_MAX},
          {"$st_s2", INT_MAX},
          {"$st_s3", INT_MAX},
          {"$st_s4", INT_MAX}}},
        {"LaneCountIntMax", {{"pl0", INT_MAX}}, [] { EXPECT_EQ(Line0()->lineCount, 5); }},
        {"LaneCountBillion", {{"pl0", 1000000000}}},
        {"LaneCountIntMin", {{"pl0", INT_MIN}}, [] { EXPECT_EQ(Line0()->lineCount, 1); }},
        {"LineSpeedIntMax",
         {{"pl_speed0", INT_MAX}},
         [] { EXPECT_EQ(Line0()->lineLevel, Line0()->maxLineLevel); }},
        {"LineSpeedIntMin", {{"pl_speed0", INT_MIN}}, [] { EXPECT_EQ(Line0()->lineLevel, 0); }},
        {"StationLevelIntMax",
         {{"$st_u", INT_MAX}},
         [] {
             ProductionStationScript* s = FirstStation();
             EXPECT_EQ(s->level, TopStationLevel(*s, *Line0()));
         }},
        {"StationLevelIntMin",
         {{"$st_u", INT_MIN}},
         [] { EXPECT_FALSE(FirstStation()->unlocked()); }},
        {"PlayerLevelIntMax",
         {{"linelvl", INT_MAX}},
         [] {
             EXPECT_EQ(GameScript::Instance->level, keys::kLineLvlMax);
             // The next lane raises it as usual instead of wrapping round.
             GameManager::Instance->addCoin(1.0e9f);
             Line0()->NewLine(true);
             EXPECT_EQ(GameScript::Instance->level, keys::kLineLvlMax + 1);
         }},
        {"PlayerLevelIntMin",
         {{"linelvl", INT_MIN}},
         [] { EXPECT_EQ(GameScript::Instance->level, 1); }},
        {"InGameUpgradeLevels",
         {{"inupg_0_0", INT_MAX}, {"inupg_0_1", INT_MIN}, {"inupg_1_0", INT_MAX}},
         [] {
             const auto& own = InGameUpgradeSystem::Instance->upgrades[0].upgradeDatas;
             EXPECT_EQ(own[0].level, own[0].maxLevel);
             EXPECT_EQ(own[1].level, 0);
         }},
        {"Flags",
         {{"factory2", INT_MIN},
          {"prd1", INT_MAX},
          {"prd_tut1", INT_MIN},
          {"dpt_1", INT_MAX},
          {"fp", INT_MIN},
          {"rate", INT_MAX},
          {"showrwbt", INT_MIN},
          {"focusOffice", INT_MAX}}},
        {"SwitchesAndCounters",
         {{"volume", 1000000000}, {"haptic", INT_MIN}, {"keyCount", INT_MAX}, {"lvln", INT_MAX}},
         [] { EXPECT_EQ(GameManager::Instance->keyCount, 3); }},
        // Read as damaged: play starts again from the first-play money, or from nothing.
        {"BalanceNaN", {{"coinCount", kNaN}}, [] { EXPECT_LT(GameManager::Coins(), 1000.0f); }},
        {"BalanceInf",
         {{"fp", 1}, {"coinCount", kInf}},
         [] { EXPECT_LT(GameManager::Coins(), 1000.0f); }},
        {"BalanceNegative", {{"fp", 1}, {"coinCount", -1.0e30f}}},
        {"BalanceAtTheTop", {{"fp", 1}, {"coinCount", std::numeric_limits<float>::max()}}},
        {"CrossFactoryIncomes",
         {{"scene_inc0", kNaN}, {"scene_inc1", kInf}, {"scene_inc2", kNaN}, {"scene_inc3", -7.0f}},
         [] {
             for (float v : SceneHelperScript::sceneIncomes) EXPECT_EQ(v, 0.0f);
         }},
        {"OfflineIncomeNaN", {{"lastInc", kNaN}, {"lastHour", 1}}},
    };
    return rows;
}

class DamagedSaveTest : public ::testing::TestWithParam<Row>, protected test::RuntimeWorld {
protected:
    DamagedSaveTest() : RuntimeWorld(7) { rt().SetBuildList(content::BuildList()); }

    void Store(const std::string& stationId) {
        for (const Stored& s : GetParam().values) {
            std::string key = s.key;
            if (key.starts_with(kStation)) key = stationId + key.substr(kStation.size());
            if (const int* i = std::get_if<int>(&s.value)) {
                prefs().SetInt(key, *i);
            } else {
                prefs().SetFloat(key, std::get<float>(s.value));
            }
        }
    }
};

// A counter text that reads as a number: no NaN, no infinity, no sign.
void ExpectSaneText(const Text* label) {
    ASSERT_NE(label, nullptr);
    const std::string& t = label->text;
    EXPECT_EQ(t.find("NaN"), std::string::npos) << t;
    EXPECT_EQ(t.find("Inf"), std::string::npos) << t;
    EXPECT_EQ(t.find('-'), std::string::npos) << t;
}

TEST_P(DamagedSaveTest, FactoryStartsWithEveryValueInItsRange) {
    static const std::string stationId = FirstStationId();
    ASSERT_FALSE(stationId.empty());
    Store(stationId);

    // Through the start scene, which loads the income records and then the first factory.
    rt().LoadScene(0);
    Step(12);
    ASSERT_NE(GameScript::Instance, nullptr);
    ASSERT_EQ(rt().activeSceneIndex(), 1);
    ASSERT_NE(Line0(), nullptr);
    // Ten seconds of play: every lane places items, stations strike, the controller pays the
    // other factories' incomes.
    RunSeconds(10.0f);

    GameScript& gs = *GameScript::Instance;
    EXPECT_GE(gs.level, 1);
    EXPECT_LE(gs.level, keys::kLineLvlMax);
    for (ProductionLineScript* line : gs.productionLines) {
        if (line == nullptr) continue;
        SCOPED_TRACE(line->lineIdx);
        EXPECT_GE(line->lineCount, 1);
        EXPECT_LE(line->lineCount, line->maxLineCount());
        EXPECT_GE(line->lineLevel, 0);
        EXPECT_LE(line->lineLevel, line->maxLineLevel);
        // One item per lane and placement: a bounded lane count keeps the lanes short.
        EXPECT_LE(line->activeProducts().size(), 200u);
        for (ProductionStationScript* st : line->stationList) {
            if (st == nullptr || st->isFinalStation) continue;
            EXPECT_GE(st->level, 0);
            EXPECT_LE(st->level, TopStationLevel(*st, *line));
            for (const auto& sm : st->subMachineList) {
                EXPECT_GE(sm.level, -1);
                EXPECT_LE(sm.level, sm.maxLevel);
                const SubMachineHeadScript* head = sm.Head();
                if (head != nullptr) {
                    EXPECT_LE(head->level, sm.maxLevel);
                }
            }
        }
    }
    for (const auto& category : InGameUpgradeSystem::Instance->upgrades) {
        for (const auto& u : category.upgradeDatas) {
            EXPECT_GE(u.level, 0);
            EXPECT_LE(u.level, u.maxLevel);
        }
    }
    for (float v : SceneHelperScript::sceneIncomes) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.0f);
    }
    const float coins = GameManager::Coins();
    EXPECT_TRUE(std::isfinite(coins)) << coins;
    EXPECT_GE(coins, 0.0f);
    EXPECT_TRUE(std::isfinite(gs.offlineIncome()));
    const float volume = rt().audio().masterVolume;
    EXPECT_TRUE(volume == 0.0f || volume == 1.0f) << volume;
    for (const platform::AnalyticsRecord& r : analytics().records()) {
        EXPECT_GE(r.level, 0) << r.name;
    }
    ExpectSaneText(UIManager::Instance->coinText1);
    ExpectSaneText(UIManager::Instance->incomeRateText);
    if (GetParam().check != nullptr) GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::sim

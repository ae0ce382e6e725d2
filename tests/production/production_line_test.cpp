// Production line: machine clocks and timing, placement, movement and retirement, pooling, the
// lane and speed purchases with their signs and camera rules, the starting money.
#include "production/production_line_script.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

using platform::ReportKind;
using test::LineOptions;

// Drives one production line in a small built world and checks what frames, clicks and saved
// values do to it. Saved values and remote settings are written first; Build then makes the core
// and the line, lets the test add stations and runs one frame, so that start-up already sees those
// values. From there a test either lets time pass and looks at clocks and items, or freezes the
// game at speed 0 and moves items by hand. The parameterized fixtures derive from this class and
// add a case type, except LongFrameTest, which compares two worlds of its own.
class ProductionLineTest : public ::testing::Test {
protected:
    // Runs extra inside the same world build, after line is set, so a callback may hang stations
    // on *line or change fields before the first frame. The closing Step leaves a test one frame
    // into the game and not at time zero; expectations about exact moments have to count that
    // frame.
    void Build(const LineOptions& o = {}, const std::function<void()>& extra = {}) {
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine(o);
            if (extra) extra();
        });
        world.Step();
    }
    void SetCoins(float c) { world.wallet->coinCount = c; }
    GameObject* Lane(int i) { return line->gameObject().child(i); }
    // Both buttons are found by their order under the sign's canvas, so a changed child order in
    // the fixture's scene breaks these two lookups.
    Button* BuyButton() { return line->lineCanvas->child(0)->GetComponent<Button>(); }
    Button* GrantButton() { return line->lineCanvas->child(1)->GetComponent<Button>(); }

    test::ProductionWorld world;
    ProductionLineScript* line = nullptr;
};

// --- start-up ---

TEST_F(ProductionLineTest, StartsWithFreshClocksAndRegisters) {
    Build();
    EXPECT_EQ(world.gs->productionLines[0], line);
    // Clock 1 starts half way up, the others at 0. Clock k gains k + 1 per game second, so after
    // one frame clock 0 stands at kStep, clock 1 at 0.5 + 2 kStep and clock 7 at 8 kStep. None has
    // reached 1 yet, hence the upward way 1 for all eight.
    const std::array<float, 8> phases{0.0f, 0.5f, 0, 0, 0, 0, 0, 0};
    // The first frame already advanced the clocks; compare against one frame of motion.
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(line->machineTime[k], phases[k] + test::kStep * (k + 1), 1e-5f) << k;
        EXPECT_EQ(line->clockWay(k), 1);
    }
    EXPECT_TRUE(Lane(0)->activeSelf());
    EXPECT_FALSE(Lane(1)->activeSelf());
    EXPECT_EQ(line->lineLevel, 0);
    EXPECT_EQ(line->lineCount, 1);
}

// alreadyPaid stands for a saved "fp" mark of 1, and coins is what the wallet holds after the
// first frame.
struct StartMoneyCase {
    int lineIdx;
    bool alreadyPaid;
    float coins;
};

class StartingMoneyTest : public ProductionLineTest,
                          public ::testing::WithParamInterface<StartMoneyCase> {};

TEST_P(StartingMoneyTest, FirstLinePaysFiftyOnce) {
    const StartMoneyCase c = GetParam();
    if (c.alreadyPaid) world.prefs().SetInt("fp", 1);
    // Read after the mark was preset, so any save counted later comes from start-up itself.
    const int savesBefore = world.prefs().saveCount;
    Build({.lineIdx = c.lineIdx});
    EXPECT_FLOAT_EQ(world.wallet->coinCount, c.coins);
    EXPECT_EQ(world.prefs().GetInt("fp", 0), c.lineIdx == 0 || c.alreadyPaid ? 1 : 0);
    // The mark is flushed at once, so a crash cannot pay it twice.
    EXPECT_EQ(world.prefs().saveCount > savesBefore, c.lineIdx == 0 && !c.alreadyPaid);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartingMoneyTest,
                         ::testing::Values(StartMoneyCase{0, false, 50.0f},
                                           StartMoneyCase{0, true, 0.0f},
                                           StartMoneyCase{1, false, 0.0f}));

TEST_F(ProductionLineTest, RestoresLanesAndSpeedFromSavedKeys) {
    // "pl0" holds the number of lanes itself, "pl_speed0" a level counted from 0. The five lanes
    // exist as children from the start and a count of 3 shows children 0 to 2.
    world.prefs().SetInt("pl0", 3);
    world.prefs().SetInt("pl_speed0", 2);
    Build();
    EXPECT_EQ(line->lineCount, 3);
    EXPECT_EQ(line->lineLevel, 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Lane(i)->activeSelf(), i < 3) << i;
    // The lane sign waits beside the next lane: holder + (-count, 0, -1).
    EXPECT_EQ(line->lineCanvas->transform.position(), glm::vec3(-3.0f, 0.0f, -1.0f));
    // No purchase happened: no event, no haptic.
    EXPECT_EQ(world.analytics().Count(ReportKind::Event), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
}

// p0x is the camera corner before start-up and expected the corner after it.
struct CornerCase {
    int lineIdx;
    int restoredLanes;
    float p0x;
    float expected;
};

class CameraCornerStartTest : public ProductionLineTest,
                              public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CameraCornerStartTest, StartMovesTheCornerByTheRules) {
    const CornerCase c = GetParam();
    world.prefs().SetInt(keys::Pl(c.lineIdx), c.restoredLanes);
    world.Build([&] {
        world.MakeCore();
        // The corner needs its case value before the first frame, because start-up is what moves
        // it.
        world.cam->p0.x = c.p0x;
        line = &world.MakeLine({.lineIdx = c.lineIdx});
    });
    world.Step();
    EXPECT_FLOAT_EQ(world.cam->p0.x, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraCornerStartTest,
    ::testing::Values(CornerCase{0, 3, -5.0f, -9.0f}, CornerCase{0, 3, -10.0f, -10.0f},
                      CornerCase{0, 1, -5.0f, -5.0f}, CornerCase{1, 3, -5.0f, -5.0f},
                      CornerCase{3, 1, -5.0f, -12.0f}, CornerCase{6, 1, -20.0f, -12.0f}));

TEST_F(ProductionLineTest, LinesPastTheControllerArrayStillRegister) {
    // Later factories number their lines from 3 on; the controller makes 3 slots by default.
    Build({.lineIdx = 4});
    // Index 4 needs a list of at least five entries. The assertion ends the test here if the list
    // did not grow, before the next line would read past its end.
    ASSERT_GE(world.gs->productionLines.size(), 5u);
    EXPECT_EQ(world.gs->productionLines[4], line);
}

TEST_F(ProductionLineTest, ASecondLineWithTheSameIndexDoesNotReplaceTheFirst) {
    ProductionLineScript* second = nullptr;
    // Both lines ask for slot 0 in the same build. The one that registers first keeps it, and the
    // later one must leave the entry as it is.
    Build({}, [&] { second = &world.MakeLine({.lineIdx = 0}); });
    EXPECT_EQ(world.gs->productionLines[0], line);
    EXPECT_NE(second, line);
}

TEST_F(ProductionLineTest, HiddenLineStartsWhenShownAndShowsItsPanelEntry) {
    ProductionLineScript* hidden = nullptr;
    Build({}, [&] {
        // An inactive object does not start, so slot 1 is still null after a whole second of play.
        hidden = &world.MakeLine({.lineIdx = 1, .position = {-8, 0, 0}, .active = false});
    });
    world.RunSeconds(1.0f);
    EXPECT_EQ(world.gs->productionLines[1], nullptr);
    EXPECT_TRUE(world.ui->productPanel->child(0)->activeSelf());
    EXPECT_FALSE(world.ui->productPanel->child(1)->activeSelf());

    hidden->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(world.gs->productionLines[1], hidden);
    // The panel entry comes later than the registration: still off after the first visible frame,
    // on within the next 0.6 seconds.
    EXPECT_FALSE(world.ui->productPanel->child(1)->activeSelf());
    world.RunSeconds(0.6f);
    EXPECT_TRUE(world.ui->productPanel->child(1)->activeSelf());
}

// --- clocks ---

struct LevelTiming {
    int lineLevel;
    float interval;  // game time between placements
    float speed;     // item speed
    float spacing;   // distance between items on a lane
};

class LineTimingTest : public ProductionLineTest,
                       public ::testing::WithParamInterface<LevelTiming> {};

// The items come from clock level + 2, whose cycle is 2 / (level + 3) game seconds, and they move
// at 1 + 0.25 x level. Level 2 therefore gives an interval of 0.4, a speed of 1.5 and a spacing of
// 1.5 x 0.4 = 0.6.
TEST_P(LineTimingTest, PlacementIntervalItemSpeedAndSpacingFollowTheSpeedLevel) {
    const LevelTiming c = GetParam();
    world.prefs().SetInt("pl_speed0", c.lineLevel);
    // On a lane of 1000 units nothing retires within the test, so the number of active items
    // equals the number placed.
    Build({.lineLen = 1000.0f});
    const float seconds = 20.0f;
    world.RunSeconds(seconds);
    const int placed = static_cast<int>(line->activeProducts().size());
    EXPECT_NEAR(placed, seconds / c.interval, 1.0);

    // Items travel toward negative z, so the old position minus the new one is a positive
    // distance.
    ProductScript* first = line->activeProducts()[0];
    const float z0 = first->transform().localPosition.z;
    world.Step(60);
    EXPECT_NEAR((z0 - first->transform().localPosition.z) / (60 * test::kStep), c.speed, 1e-3f);

    // Placed at the exact moments of their clock, consecutive items keep the ideal spacing.
    const auto& items = line->activeProducts();
    for (size_t i = 1; i < items.size(); ++i) {
        // The list runs from the oldest item to the newest and the oldest is farthest down, which
        // makes this difference positive.
        const float gap =
            items[i]->transform().localPosition.z - items[i - 1]->transform().localPosition.z;
        EXPECT_NEAR(gap, c.spacing, 1e-3f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedTable, LineTimingTest,
                         ::testing::Values(LevelTiming{0, 2.0f / 3.0f, 1.00f, 0.667f},
                                           LevelTiming{1, 0.5f, 1.25f, 0.625f},
                                           LevelTiming{2, 0.4f, 1.50f, 0.6f},
                                           LevelTiming{3, 1.0f / 3.0f, 1.75f, 0.583f},
                                           LevelTiming{4, 2.0f / 7.0f, 2.00f, 0.571f}));

struct PlacerCase {
    int lineLevel;
    float dt;
};

class PlacerReachTest : public ProductionLineTest,
                        public ::testing::WithParamInterface<PlacerCase> {};

// A placing station at its top level strokes once per item, on the clock that places them: at
// every speed level and frame rate each carrier that passes it holds bottles, and the carrier
// it reaches stands right under its heads.
TEST_P(PlacerReachTest, EveryCarrierGetsBottlesAtAnyFrameRate) {
    const PlacerCase c = GetParam();
    constexpr float kPlacerZ = -1.7f;
    // At 2.5 game seconds per real second a 30 Hz frame covers 0.083 game seconds. The cycle at
    // level 5 is 2 / 8 = 0.25, so a mere three frames lie between two placements there.
    world.remote().Set("gamespeed", 2.5);
    world.prefs().SetInt("pl_speed0", c.lineLevel);
    // The saved level must sit under the identifier that the station will work out from its place,
    // so the key is derived from the same z before the station exists.
    const std::string id = test::ProductionWorld::StationIdAt({}, kPlacerZ, 0);
    // Level 3 + L puts the station on clock L + 2, the one that places the items. Level 0 of a
    // sub-machine already counts as bought, since -1 marks an unbought one, and it is enough to
    // fill slot 0, which is checked below.
    world.prefs().SetInt(keys::StationLevel(id), 3 + c.lineLevel);
    world.prefs().SetInt(keys::SubMachineLevel(id, 0), 0);
    ProductionStationScript* placer = nullptr;
    Build({.lineLen = 1e6f}, [&] {
        // The line's speed ends at level 4 by default. A maximum of 5 admits the highest case,
        // which runs its placements on clock 7, the last of the eight.
        line->maxLineLevel = 5;
        placer = &world.MakeStation(*line, kPlacerZ, "placer");
        placer->machineType = ProductionStationScript::StationType::BottleState;
        placer->bottleState = ProductScript::BottleState::Empty;
    });
    ASSERT_EQ(placer->level, 3 + c.lineLevel);
    world.RunSeconds(10.0f, c.dt);
    int passed = 0;
    for (ProductScript* p : line->activeProducts()) {
        const float z = p->transform().localPosition.z;
        // An item less than half a unit past the heads may still be waiting for its stroke, so it
        // is not judged yet.
        if (z > kPlacerZ - 0.5f) continue;
        ++passed;
        EXPECT_TRUE(p->SlotInUse(0)) << "carrier at z " << z;
    }
    // Guards against a loop that judged next to nothing. At level 0, 25 game seconds place about
    // 37 items, and some three of them are still above the limit.
    EXPECT_GT(passed, 20);
    // Placed at the exact moments of their clock, the items keep the exact spacing whatever
    // the frame length.
    const float spacing = 2.0f * line->ItemSpeed() / static_cast<float>(c.lineLevel + 3);
    const auto& items = line->activeProducts();
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_NEAR(
            items[i]->transform().localPosition.z - items[i - 1]->transform().localPosition.z,
            spacing, 1e-3f)
            << i;
    }
}

// The lambda is called on the spot to build the list: six speed levels times four frame lengths,
// 24 cases.
INSTANTIATE_TEST_SUITE_P(LevelsAndSteps, PlacerReachTest, ::testing::ValuesIn([] {
                             std::vector<PlacerCase> cases;
                             for (int level = 0; level <= 5; ++level) {
                                 for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 120, 1.0f / 144})
                                     cases.push_back({level, dt});
                             }
                             return cases;
                         }()));

TEST_F(ProductionLineTest, FirstPlacementComesAfterOneFullCycle) {
    Build({.lineLen = 1000.0f});
    // Clock 2: one cycle is 2/3 of a game second (40 frames at 60 Hz, first frame included).
    world.Step(37);
    EXPECT_TRUE(line->activeProducts().empty());
    world.Step(4);
    EXPECT_EQ(line->activeProducts().size(), 1u);
}

struct LongFrame {
    float gameSpeed;
    float dt;
};

// Strokes of stations on each of the eight clocks and items placed, over `frames` frames of `dt`
// after the first frame of a fresh line with two lanes.
struct ClockRun {
    std::vector<int> strokes;
    size_t placed = 0;
    std::array<float, 8> phases{};
};

// Makes a fresh world per call, so two runs share no state. The station at z = -lvl gets the saved
// level lvl, which puts it on clock lvl - 1, and its sound count stands for its strokes.
ClockRun RunClocks(float gameSpeed, float dt, int frames) {
    test::ProductionWorld world;
    world.remote().Set("gamespeed", gameSpeed);
    for (int lvl = 1; lvl <= 8; ++lvl)
        world.prefs().SetInt(test::ProductionWorld::StationLevelKey({}, -1.0f * lvl, 0), lvl);
    world.prefs().SetInt("pl0", 2);
    ProductionLineScript* line = nullptr;
    std::vector<ProductionStationScript*> stations;
    world.Build([&] {
        world.MakeCore();
        line = &world.MakeLine({.lineLen = 1e6f});
        for (int lvl = 1; lvl <= 8; ++lvl)
            stations.push_back(&world.MakeStation(*line, -1.0f * lvl));
    });
    // This frame has the default length in both runs, so the measured time starts from the same
    // phases.
    world.Step();
    ClockRun run;
    // Each count starts at minus the sounds made so far. Adding the total afterwards leaves just
    // the strokes of the measured frames.
    for (auto* s : stations) run.strokes.push_back(-test::ProductionWorld::Sounds(*s));
    const size_t items = line->activeProducts().size();
    world.Step(frames, dt);
    for (size_t i = 0; i < stations.size(); ++i)
        run.strokes[i] += test::ProductionWorld::Sounds(*stations[i]);
    run.placed = line->activeProducts().size() - items;
    for (int k = 0; k < 8; ++k) run.phases[k] = line->machineTime[k];
    return run;
}

class LongFrameTest : public ::testing::TestWithParam<LongFrame> {};

// However long a frame, the clocks pass every mark that the same game time in short frames
// passes: no stroke and no placement is lost to a slow frame.
TEST_P(LongFrameTest, StrokesAndPlacesAsTheSameTimeInShortFramesDoes) {
    const LongFrame c = GetParam();
    // Both runs cover the same game time. In the first case it is 8 x 0.25 = 2, and as the cycle
    // of clock 7 lasts 0.25, its station has to stroke eight times within the single long frame.
    const ClockRun slow = RunClocks(c.gameSpeed, c.dt, 1);
    const ClockRun fast = RunClocks(c.gameSpeed, c.dt / 64.0f, 64);
    EXPECT_EQ(slow.strokes, fast.strokes);
    EXPECT_EQ(slow.placed, fast.placed);
    EXPECT_GT(slow.strokes[7], 1);  // the fastest clock turned more than once in the frame
    // The phase bounces between 0 and 1, so a long step has to be folded back as often as it
    // crosses an end. A missed fold shows as a phase outside the range or away from that of the
    // short frames; the tolerance covers the rounding of 64 small sums.
    for (int k = 0; k < 8; ++k) {
        EXPECT_GE(slow.phases[k], 0.0f) << k;
        EXPECT_LE(slow.phases[k], 1.0f) << k;
        EXPECT_NEAR(slow.phases[k], fast.phases[k], 1e-4f) << k;
    }
}

// The remote game speed is capped at 10; the longest frame is a third of a second.
INSTANTIATE_TEST_SUITE_P(Cases, LongFrameTest,
                         ::testing::Values(LongFrame{8.0f, 0.25f}, LongFrame{10.0f, 1.0f / 3.0f},
                                           LongFrame{9.5f, 0.3f}));

TEST_F(ProductionLineTest, AFrameOfExactlyOneCycleEndsWhereItStarted) {
    world.remote().Set("gamespeed", 8.0);
    world.prefs().SetInt(test::ProductionWorld::StationLevelKey({}, -1.0f, 0), 1);
    ProductionStationScript* st = nullptr;
    // Uses world.Build directly because the fixture's own Build would run a normal frame and move
    // clock 0 off its starting phase of 0.
    world.Build([&] {
        world.MakeCore();
        line = &world.MakeLine({.lineLen = 1e6f});
        st = &world.MakeStation(*line, -1.0f);
    });
    const int before = test::ProductionWorld::Sounds(*st);
    world.Step(1, 0.25f);  // 2 units of game time: a whole cycle of clock 0, three of clock 2
    EXPECT_EQ(test::ProductionWorld::Sounds(*st) - before, 1);
    EXPECT_FLOAT_EQ(line->machineTime[0], 0.0f);
    EXPECT_EQ(line->clockWay(0), 1);
    EXPECT_EQ(line->activeProducts().size(), 3u);
}

// The down stroke of clock 0 turns the sum in lastRate into a rate over its cycle of 2 seconds and
// clears the sum: 10 gives 5, and later 4 gives 2.
TEST_F(ProductionLineTest, IncomeIsMeasuredOncePerCycleOfClockZero) {
    Build();
    world.wallet->lastRate = 10.0f;
    // Clock 0 reaches its down stroke one game second after start.
    world.RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(world.wallet->incomeRate, 5.0f);
    EXPECT_FLOAT_EQ(world.wallet->lastRate, 0.0f);
    world.wallet->lastRate = 4.0f;
    world.RunSeconds(1.5f);  // no down stroke before t = 3
    EXPECT_FLOAT_EQ(world.wallet->lastRate, 4.0f);
    world.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(world.wallet->incomeRate, 2.0f);
}

TEST_F(ProductionLineTest, OnlyTheDrivingLineMovesItems) {
    ProductionLineScript* other = nullptr;
    Build({.lineIdx = 1, .lineLen = 1000.0f});
    other = line;
    world.RunSeconds(3.0f);
    EXPECT_TRUE(other->activeProducts().empty());

    // With a driving line in the scene, line 1 gets its items and they move.
    world.Build([&] { line = &world.MakeLine({.lineIdx = 0, .position = {8, 0, 0}}); });
    world.RunSeconds(3.0f);
    ASSERT_FALSE(other->activeProducts().empty());
    // The front item is placed after about 0.67 seconds and moves one unit per second, so after 3
    // seconds it is well beyond -1.
    EXPECT_LT(other->activeProducts().front()->transform().localPosition.z, -1.0f);
}

// --- items ---

TEST_F(ProductionLineTest, ItemsRetireOnlyPastTheEndAndAreReused) {
    // Speed 0 stops both the clocks and the travel, so the positions set by hand alone decide what
    // retires.
    world.remote().Set("gamespeed", 0.0);
    Build();
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().size(), 1u);
    ProductScript* item = line->activeProducts()[0];
    EXPECT_EQ(item->transform().localPosition, glm::vec3(0.0f));
    EXPECT_EQ(item->gameObject().parent(), &line->productHolder->gameObject());

    // The lane is 5 units long and its very end still belongs to it: -5.0 survives three frames,
    // -5.01 retires in the next.
    item->transform().localPosition.z = -5.0f;
    world.Step(3);
    EXPECT_EQ(line->activeProducts().size(), 1u);
    item->transform().localPosition.z = -5.01f;
    world.Step();
    EXPECT_TRUE(line->activeProducts().empty());
    EXPECT_FALSE(item->gameObject().activeSelf());
    ASSERT_EQ(line->pool().size(), 1u);

    // Placement takes from the pool before it makes a new object. The reused item must be shown
    // again, return to the start of the lane and leave the pool, or it would be in both lists at
    // once.
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().size(), 1u);
    EXPECT_EQ(line->activeProducts()[0], item);
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(item->transform().localPosition, glm::vec3(0.0f));
    EXPECT_TRUE(line->pool().empty());
}

// The line alone keeps its items and their transforms in step: an item retired from the middle
// and placed again from the pool moves with the rest, each by the same travel.
TEST_F(ProductionLineTest, AnItemRetiredMidLaneAndPlacedAgainMovesInStepWithTheRest) {
    Build({.lineLen = 1000.0f});
    world.RunSeconds(6.0f);
    ASSERT_GE(line->activeProducts().size(), 3u);
    // Hide takes the item out of the middle of the active list and placing appends it at the back,
    // so it goes from index 1 to the end. On a lane of 1000 units nothing else has retired, and
    // the pool can hand back this item alone.
    ProductScript* retired = line->activeProducts()[1];
    retired->Hide();
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().back(), retired);
    EXPECT_EQ(retired->transform().localPosition.z, 0.0f);

    std::vector<float> before;
    for (const ProductScript* p : line->activeProducts())
        before.push_back(p->transform().localPosition.z);
    world.Step();
    const auto& items = line->activeProducts();
    // The frame may have placed one more item. It is appended, so the earlier indexes still match
    // the positions noted before.
    ASSERT_GE(items.size(), before.size());
    const float travel = before[0] - items[0]->transform().localPosition.z;
    EXPECT_GT(travel, 0.0f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(before[i] - items[i]->transform().localPosition.z, travel, 1e-4f) << i;
}

TEST_F(ProductionLineTest, ItemsRetiringTogetherLeaveTheButtonsAsARefreshAfterEachWould) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt("pl0", 3);
    ProductionStationScript* station = nullptr;
    Build({}, [&] { station = &world.MakeStation(*line, -2.0f); });
    // Writes each sign as its state and price, with a dash for a missing button, so that two
    // snapshots can be compared whole.
    auto signs = [&] {
        std::vector<std::string> out;
        auto add = [&out](Button* bt) {
            out.push_back(bt == nullptr ? "-"
                                        : (bt->interactable ? "on " : "off ") +
                                              test::ProductionWorld::PriceOn(bt));
        };
        add(line->speedBt);
        add(BuyButton());
        add(GrantButton());
        add(station->unlockBt);
        for (const auto& sm : station->subMachineList) add(sm.unlockBt);
        return out;
    };

    // Each item pays 6; the speed sign (100) comes within reach with the first of them.
    SetCoins(96.0f);
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().size(), 3u);
    // A filled slot makes the item worth money, and -5.5 puts all three past the end, so they
    // retire in one pass.
    for (ProductScript* p : line->activeProducts()) {
        p->PlaceItem(0);
        p->transform().localPosition.z = -5.5f;
    }
    ASSERT_FALSE(line->speedBt->interactable);
    world.Step();
    EXPECT_TRUE(line->activeProducts().empty());
    // 96 + 3 x 6 = 114. The refresh may be put off while the pass runs, but the batch has to be
    // closed by the end of the frame, and a further refresh must then change nothing.
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 114.0f);
    EXPECT_FALSE(world.gs->InButtonBatch());
    const std::vector<std::string> shown = signs();
    EXPECT_EQ(shown[0], "on $100");
    world.gs->UpdateButtons();
    EXPECT_EQ(signs(), shown);

    // An item retired outside the line's pass refreshes at once.
    line->lineLevel = 1;  // the speed sign now asks 150
    // 145 + 6 = 151 covers the 150. No frame runs after Hide, so the button can turn on only
    // through a refresh made by the retirement itself.
    SetCoins(145.0f);
    line->UpdateButton();
    ASSERT_FALSE(line->speedBt->interactable);
    line->PlaceProduct();
    ProductScript* item = line->activeProducts().front();
    item->PlaceItem(0);
    item->Hide();
    EXPECT_TRUE(line->speedBt->interactable);
    EXPECT_EQ(test::ProductionWorld::PriceOn(line->speedBt), "$150");
}

TEST_F(ProductionLineTest, PlacesOneItemPerOpenLaneAtItsLane) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt("pl0", 3);
    Build();
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().size(), 3u);
    // Items are added in lane order with lane i at x = -i, so the one on the highest open lane is
    // the last placed.
    for (int i = 0; i < 3; ++i) {
        ProductScript* p = line->activeProducts()[i];
        EXPECT_EQ(p->line, i);
        EXPECT_EQ(p->productLineIdx, 0);
        EXPECT_EQ(p->state, ProductionLineScript::ProductStates::Empty);
        EXPECT_EQ(p->transform().localPosition, glm::vec3(-i, 0, 0));
    }
    EXPECT_EQ(line->lastPlaced(), &line->activeProducts()[2]->gameObject());
}

TEST_F(ProductionLineTest, SteadyProductionReusesAFixedSetOfItems) {
    world.prefs().SetInt("pl0", 5);
    world.prefs().SetInt("pl_speed0", 4);
    Build();
    world.RunSeconds(10.0f);
    // Ten seconds are four times the 2.5 seconds an item needs to cross, so the pool is in steady
    // use by now. Later placements have to find a retired item, and the object count must stand
    // still.
    const size_t objects = world.rt().objectCount();
    std::set<ProductScript*> seen(line->activeProducts().begin(), line->activeProducts().end());
    world.RunSeconds(20.0f);
    EXPECT_EQ(world.rt().objectCount(), objects);
    for (ProductScript* p : line->activeProducts()) seen.insert(p);
    // Lane length 5 at speed 2 is 2.5 s: about 9 placements of 5 items on the lanes at once.
    EXPECT_LE(seen.size(), 60u);
}

// --- prices ---

struct PriceCase {
    float multiplier;
    int start;
    int step;
    int n;
    int expected;
};

class LinePriceTest : public ProductionLineTest, public ::testing::WithParamInterface<PriceCase> {};

// The price is multiplier x (start + step x n x n), rounded to a whole number with halves going to
// the even one. 1.5 x (100 + 50 x 4) is 450, 0.5 x 5 = 2.5 becomes 2 and 0.5 x 7 = 3.5 becomes 4.
TEST_P(LinePriceTest, SquareRuleRoundsTiesToEven) {
    const PriceCase c = GetParam();
    world.remote().Set("pricemultiply", static_cast<double>(c.multiplier));
    world.prefs().SetInt("pl0", c.n);
    world.prefs().SetInt("pl_speed0", c.n);
    // n serves as lane count and as speed level, and both price pairs get the same numbers, so one
    // expected value covers both methods.
    Build({.startPrice = c.start,
           .stepPrice = c.step,
           .speedStartPrice = c.start,
           .speedStepPrice = c.step});
    EXPECT_EQ(line->GetPrice(), c.expected);
    EXPECT_EQ(line->GetSpeedPrice(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePriceTest,
                         ::testing::Values(PriceCase{1.5f, 100, 50, 2, 450},
                                           PriceCase{1.0f, 100, 50, 1, 150},
                                           PriceCase{0.5f, 5, 0, 1, 2}, PriceCase{0.5f, 7, 0, 1, 4},
                                           PriceCase{0.5f, 1, 2, 1, 2}));

// --- lane purchases ---

TEST_F(ProductionLineTest, BuyingALaneChargesOpensItAndTellsTheStations) {
    ProductionStationScript* st = nullptr;
    Build({}, [&] { st = &world.MakeStation(*line, -2.0f); });
    EXPECT_EQ(test::ProductionWorld::PriceOn(BuyButton()), "$150");
    EXPECT_FALSE(BuyButton()->interactable);
    SetCoins(200.0f);
    line->UpdateButton();
    EXPECT_TRUE(BuyButton()->interactable);
    EXPECT_TRUE(GrantButton()->interactable);

    // With one lane the price is 100 + 50 x 1 = 150, which leaves 50 of the 200. With two lanes it
    // is 100 + 50 x 4 = 300, the figure the sign shows after its delayed refresh.
    line->NewLine(true);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 50.0f);
    EXPECT_EQ(line->lineCount, 2);
    EXPECT_TRUE(Lane(1)->activeSelf());
    EXPECT_EQ(world.prefs().GetInt("pl0", 0), 2);
    EXPECT_EQ(world.analytics().CountEvents("line_unlock_prd0_lvl2"), 1);
    EXPECT_EQ(world.gs->level, 2);
    EXPECT_EQ(world.haptics().Count(platform::ImpactStyle::Rigid), 1);
    EXPECT_EQ(line->lineCanvas->transform.position(), glm::vec3(-2.0f, 0.0f, -1.0f));
    // The station set up the sub-machine of the new lane: its sign is up, not yet bought.
    EXPECT_TRUE(st->subMachineList[1].unlockCanvas->activeSelf());
    EXPECT_EQ(st->subMachineList[1].level, -1);
    // The sign is refreshed half a second later.
    world.RunSeconds(0.6f);
    EXPECT_EQ(test::ProductionWorld::PriceOn(BuyButton()), "$300");
}

TEST_F(ProductionLineTest, LaneWithoutMoneyOnlyRefreshes) {
    Build();
    // One coin short of the 150 for the second lane.
    SetCoins(149.0f);
    line->NewLine(true);
    EXPECT_EQ(line->lineCount, 1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 149.0f);
    EXPECT_EQ(world.analytics().Count(ReportKind::Event), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
}

TEST_F(ProductionLineTest, GrantedLaneIsChargedDownToZero) {
    Build();
    SetCoins(20.0f);
    // The argument false skips the money check but not the charge: 20 - 150 stops at 0 instead of
    // going negative.
    line->NewLine(false);
    EXPECT_EQ(line->lineCount, 2);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 0.0f);
}

TEST_F(ProductionLineTest, CameraRuleAppliesFromTheThirdLaneOfLineZero) {
    Build();
    SetCoins(10000.0f);
    line->NewLine(true);  // count 1 before: corner untouched
    EXPECT_FLOAT_EQ(world.cam->p0.x, -5.0f);
    line->NewLine(true);  // count 2 before
    EXPECT_FLOAT_EQ(world.cam->p0.x, -9.0f);
}

TEST_F(ProductionLineTest, FifthLaneHidesTheSignAndFurtherCallsOnlyRefresh) {
    world.prefs().SetInt("pl0", 4);
    Build();
    SetCoins(100000.0f);
    line->NewLine(true);
    EXPECT_EQ(line->lineCount, 5);
    EXPECT_FALSE(line->lineCanvas->activeSelf());
    const float coins = world.wallet->coinCount;
    // Five lanes are the most a line can have. The granted call does not look at the money, so the
    // lane limit alone has to hold it back.
    line->NewLine(true);
    line->NewLine(false);
    EXPECT_EQ(line->lineCount, 5);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, coins);
    EXPECT_EQ(world.analytics().CountEvents("line_unlock_prd0_lvl6"), 0);
}

TEST_F(ProductionLineTest, NewLaneGetsItemsFromTheNextPlacementOn) {
    Build({.lineLen = 1000.0f});
    world.RunSeconds(1.0f);
    ASSERT_EQ(line->activeProducts().size(), 1u);
    const float z = line->activeProducts()[0]->transform().localPosition.z;
    SetCoins(1000.0f);
    line->NewLine(true);
    // The purchase neither moves the item under way nor fills the new lane at once. The next
    // placement adds one item on lane 0 and then one on lane 1, so index 2 is the new lane's
    // first.
    EXPECT_FLOAT_EQ(line->activeProducts()[0]->transform().localPosition.z, z);
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().size(), 3u);
    EXPECT_EQ(line->activeProducts()[2]->line, 1);
}

// --- speed purchases ---

TEST_F(ProductionLineTest, SpeedPurchaseTakesTheShownPrice) {
    world.prefs().SetInt("pl_speed0", 1);
    Build();
    world.RunSeconds(1.1f);  // the refresh after one second shows the restored level
    EXPECT_EQ(test::ProductionWorld::PriceOn(line->speedBt), "$150");
    SetCoins(160.0f);
    // Level 1 asks 100 + 50 x 1 = 150 and leaves 10 of the 160. Level 2 asks 100 + 50 x 4 = 300,
    // so the button goes off again.
    line->SpeedButtonClick();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 10.0f);
    EXPECT_EQ(line->lineLevel, 2);
    EXPECT_EQ(world.prefs().GetInt("pl_speed0", 0), 2);
    EXPECT_EQ(world.analytics().CountEvents("line_speed_prd0_lvl2"), 1);
    EXPECT_EQ(world.haptics().Count(platform::ImpactStyle::Rigid), 1);
    EXPECT_EQ(test::ProductionWorld::PriceOn(line->speedBt), "$300");
    EXPECT_FALSE(line->speedBt->interactable);
}

TEST_F(ProductionLineTest, SpeedAtTheTopHidesTheSignAndDoesNothing) {
    world.prefs().SetInt("pl_speed0", 4);
    Build();
    // Called directly because the timed refresh comes a second after the start, later than this
    // test runs.
    line->UpdateButton();
    EXPECT_FALSE(line->speedCanvas->activeSelf());
    SetCoins(1e6f);
    line->SpeedButtonClick();
    EXPECT_EQ(line->lineLevel, 4);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 1e6f);
    EXPECT_EQ(world.analytics().Count(ReportKind::Event), 0);
}

}  // namespace
}  // namespace fw

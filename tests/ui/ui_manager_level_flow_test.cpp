// The interface manager's level-flow family: start-up labels and redirect, the success and
// failure panels with their saved keys, scene choice, keys and chest, daily reward, combo texts,
// tutorial steps, step progress, the colour picker and the smaller panels.
#include <gtest/gtest.h>

#include "content/factory_links.h"
#include "core/game_manager.h"
#include "core/test_services.h"
#include "ui/shop_button_script.h"
#include "ui/trigger_info_script.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

// The literal expectations rest on this length: the dropdown list of five, the last-scene table
// and the out-of-range level 9. Change it and those numbers must change too.
constexpr int kScenes = 4;  // build index 0 is home, 1 to 3 are levels

// Every child gets the same name, so tests reach icons by index. The active flag goes to the
// children only; the holder itself is created without it and stays visible unless its parent or a
// later call hides it.
GameObject& Icons(test::GameWorld& world, const char* name, GameObject* parent, int count,
                  bool active) {
    GameObject& holder = world.Object(name, parent);
    for (int i = 0; i < count; ++i) world.Object("icon", &holder, active);
    return holder;
}

// Reads the child's own flag, so it can be true while a parent is hidden. The index must exist,
// because the child is dereferenced unchecked.
bool Shown(const GameObject* parent, int child) {
    return parent->child(child)->activeSelf();
}

// Fixture that rebuilds a complete set of interface objects for whichever scene is loaded. A test
// first stores its preferences and sets homeScreen, then calls Load, and only then uses ui, wallet
// and the other pointers. Each further scene change runs MakeScene again and points them at the
// new scene's objects, so a pointer copied before a load must not be used after it.
class LevelFlowTest : public ::testing::Test {
protected:
    // Only registers the builders and loads nothing, which leaves each test room to prepare stored
    // values first. All indexes share one builder, so scenes differ only by their build index and
    // by what the preferences hold.
    void SetUp() override {
        std::vector<SceneBuilder> scenes;
        for (int i = 0; i < kScenes; ++i) scenes.push_back([this](Runtime&) { MakeScene(); });
        world.rt().SetBuildList(std::move(scenes));
    }

    // Loads a scene and runs its first frame.
    void Load(int buildIndex) {
        world.rt().LoadScene(buildIndex);
        world.Step();
    }

    // Runs on every scene load, including redirects and loads asked for by buttons, so everything
    // it fills has to be assigned afresh or cleared.
    void MakeScene() {
        GameObject& cam = world.Object("camera");
        cam.AddComponent<Camera>();
        // Hidden under the camera and not assigned to any ui field here, so the tests that expect
        // it to appear depend on the manager reaching it by another way.
        confetti = &world.Object("confetti", &cam, false);

        ui = &world.MakeUi();
        GameObject& root = ui->gameObject();
        applause = &root.AddComponent<AudioSource>();
        // Copied while the scene is built, so a test must change the fixture's flag before Load,
        // not after.
        ui->homeScreen = homeScreen;
        ui->GamePanel = &world.Object("GamePanel", &root);
        ui->BasariliPanel = &world.Object("BasariliPanel", &root, false);
        ui->GameOverPanel = &world.Object("GameOverPanel", &root, false);
        ui->bonusDonePanel = &world.Object("bonusDonePanel", &root, false);
        ui->nextBtn = &world.Object("nextBtn", &root, false);
        ui->RestartAdsBt = &world.Object("RestartAdsBt", &root, false);
        ui->returnBtnBonus = &world.Object("returnBtnBonus", &root, false);
        ui->starPanel = &world.Object("starPanel", &root);
        // Takes child index 0 so that the stars holder becomes child 1, the index the success test
        // reads.
        world.Object("frame", ui->starPanel);
        Icons(world, "stars", ui->starPanel, 3, false);
        ui->currentLvlText = &world.With<Text>("currentLvlText", &root);
        ui->nextLvlText = &world.With<Text>("nextLvlText", &root);
        ui->lvlDropDrown = &world.With<Dropdown>("lvlDropDrown", &root);
        ui->levelSelectPanel = &world.Object("levelSelectPanel", &root, false);

        ui->SuccessKeys = &Icons(world, "SuccessKeys", &root, 3, false);
        ui->ChestOpenBt = &world.Object("ChestOpenBt", &root, false);
        ui->KeyWonPanel = &world.Object("KeyWonPanel", &root);
        // ChestPanel sits inside a second hidden object, so opening it takes two activations. The
        // chest test checks both on opening and on closing.
        chestRoot = &world.Object("chestRoot", &root, false);
        ui->ChestPanel = &world.Object("ChestPanel", chestRoot, false);
        ui->ChestKeysPanel = &Icons(world, "ChestKeysPanel", ui->ChestPanel, 3, false);
        ui->ChestClosePanel = &Icons(world, "ChestClosePanel", ui->ChestPanel, 3, false);
        ui->chestUnlocked = "chest_open";
        // The old entries belong to the previous scene. Without clearing, index 0 would still name
        // a chest from that scene after a second load.
        chests.clear();
        for (int i = 0; i < 4; ++i) {
            // Each chest has a hidden prizeBox as child 0 and the text one level deeper. The chest
            // test relies on that nesting to find the prize label.
            GameObject& chest = world.Object("chest", ui->ChestPanel);
            chest.AddComponent<Image>().sprite = "chest_closed";
            chests.push_back(&chest.AddComponent<Button>());
            world.With<Text>("prize", &world.Object("prizeBox", &chest, false));
        }

        ui->DailyRewardPanel = &world.Object("DailyRewardPanel", &root, false);
        world.With<Text>("amount", ui->DailyRewardPanel);
        // The advert and refusal buttons start visible and the close button hidden, the reverse of
        // what is expected once the advert reward has been paid.
        ui->dailyRewardAdsBt = &world.Object("ads", &root);
        ui->dailyRewardNothxBt = &world.Object("nothx", &root);
        ui->dailyRewardCloseBt = &world.Object("close", &root, false);

        ui->comboPanel = &world.Object("comboPanel", &root);
        comboShadow = &world.With<Text>("Shadow", ui->comboPanel);
        comboText = &world.With<Text>("Text", ui->comboPanel);
        comboAnimator = &ui->comboPanel->AddComponent<Animator>();
        // Five colours give indexes 0 to 4, which makes 4 the ceiling for large combos in the
        // combo table.
        ui->comboColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
                           Color(1, 1, 0, 1), Color(0, 1, 1, 1)};
        // The children start active and only the holder is hidden, so showing a step has to switch
        // the other children off as well as open the panel.
        ui->tutorialPanel = &Icons(world, "tutorialPanel", &root, 3, true);
        ui->tutorialPanel->SetActive(false);

        ui->colorPicker = &world.Object("colorPicker", &root);
        for (int i = 0; i < 3; ++i) {
            GameObject& swatch = world.Object("swatch", ui->colorPicker);
            // Only the first swatch has this outer sprite. The reset test can therefore tell that
            // the sprite put on all the inner images came from swatch 0.
            swatch.AddComponent<Image>().sprite = i == 0 ? "swatch_plain" : "swatch_other";
            Image& inner = world.With<Image>("inner", &swatch);
            // Red becomes 0.2, 0.4 and 0.6 for the three swatches, so a colour taken from the
            // wrong swatch fails the comparison.
            inner.color = Color(0.2f * static_cast<float>(i + 1), 0.4f, 0.6f, 1.0f);
            inner.sprite = "picked";
        }
        // A new wallet is made with each scene, so the link has to be bound again here. Coins and
        // keys granted through ui are then read from this object.
        wallet = &world.With<GameManager>("wallet");
        content::BindFactoryLinks(nullptr, wallet);
    }

    // The pointers below own nothing and are null until the first Load.
    test::GameWorld world;
    // Keeps its value across loads within one test, so a loop over cases has to set it every time.
    bool homeScreen = false;
    UIManager* ui = nullptr;
    GameManager* wallet = nullptr;
    AudioSource* applause = nullptr;
    GameObject* confetti = nullptr;
    GameObject* chestRoot = nullptr;
    std::vector<Button*> chests;
    Text* comboText = nullptr;
    Text* comboShadow = nullptr;
    Animator* comboAnimator = nullptr;
};

// With 5 stored and build index 2, the current label reads 7, which is 5 + 2. The next label reads
// 4, not 8, so it does not follow on from the current one.
TEST_F(LevelFlowTest, StartUpShowsTheLevelNumbersAndOneListEntryPerScene) {
    world.prefs().SetInt("lvln", 5);
    Load(2);
    EXPECT_EQ(ui->_lvln, 5);
    EXPECT_EQ(ui->_lvlp, 7);
    EXPECT_EQ(ui->currentLvlText->text, "LEVEL 7");
    EXPECT_EQ(ui->nextLvlText->text, "4");
    // Entry 0 is the caption, which shifts the scenes by one: option 4 is "3. Level" and loads
    // build index 3.
    const std::vector<std::string> expected = {"LEVELS", "0. Level", "1. Level", "2. Level",
                                               "3. Level"};
    EXPECT_EQ(ui->lvlDropDrown->options, expected);

    ui->lvlDropDrown->value = 0;  // the caption names no scene
    ui->goToLevel();
    world.Step();
    // The frame step before this gives a wrongly requested load the chance to happen, so the
    // unchanged index means something.
    EXPECT_EQ(world.rt().activeSceneIndex(), 2);
    ui->lvlDropDrown->value = 4;  // "3. Level"
    ui->goToLevel();
    world.Step();
    EXPECT_EQ(world.rt().activeSceneIndex(), 3);
}

// The redirect needs all of these at once: the scene is build index 1, the stored level is another
// one above it, that level is in the build list, and the scene is not the home screen. Each row
// after the first two breaks one condition.
TEST_F(LevelFlowTest, TheFirstLevelRedirectsToTheSavedLevelUnlessItIsTheHomeScreen) {
    struct Case {
        int scene, lvl;
        bool home;
        int expected;
    };
    const Case cases[] = {
        {1, 3, false, 3}, {1, 1, false, 1}, {1, 0, false, 1},
        {2, 3, false, 2}, {1, 3, true, 1},  {1, 9, false, 1},  // 9 is not in the build list
    };
    for (const Case& c : cases) {
        world.prefs().SetInt("lvl", c.lvl);
        homeScreen = c.home;
        Load(c.scene);
        // Load has already run the first frame; this extra one lets a redirect requested during it
        // take effect before the index is read.
        world.Step();
        EXPECT_EQ(world.rt().activeSceneIndex(), c.expected)
            << "scene " << c.scene << " lvl " << c.lvl << " home " << c.home;
    }
}

// Follows one success from saving through to the last star. Build index 2 stores 3 as the level to
// play next, and the call order matters because the restart check has to come before any frame is
// run.
TEST_F(LevelFlowTest, SuccessStoresTheLevelKeysAndShowsThePanelOnce) {
    world.prefs().SetInt("lvln", 1);
    Load(2);
    ui->showSuccessPanel();
    EXPECT_EQ(world.prefs().GetInt("lvl", -1), 3);
    EXPECT_EQ(world.prefs().GetInt("lvln", -1), 1) << "only the last scene moves the numbers";
    // "currLvl" and "done" + build index are saved at once; "lvl" waits for the frame's commit.
    world.prefs().SimulateRestart();
    EXPECT_EQ(world.prefs().GetInt("currLvl", -1), 2);
    EXPECT_EQ(world.prefs().GetInt("done2", -1), 1);
    // The value 3 was readable a moment ago but was not yet committed. A frame step before the
    // simulated restart would save it and break this expectation.
    EXPECT_EQ(world.prefs().GetInt("lvl", -1), -1);

    // Must be an assertion that stops the test, since the next lines dereference the report.
    ASSERT_NE(world.analytics().Last(), nullptr);
    EXPECT_EQ(world.analytics().Last()->kind, platform::ReportKind::LevelCompleted);
    EXPECT_EQ(world.analytics().Last()->level, 3);
    EXPECT_FALSE(ui->GamePanel->activeSelf());
    EXPECT_TRUE(ui->BasariliPanel->activeSelf());
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(applause->playCount(), 1);

    GameObject* stars = ui->starPanel->child(1);
    // Brackets the first star between 0.2 and 0.3 seconds after success. The second star must not
    // come along with it.
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(stars, 0));
    world.RunSeconds(0.1f);
    EXPECT_TRUE(Shown(stars, 0));
    EXPECT_FALSE(Shown(stars, 1));
    EXPECT_FALSE(ui->nextBtn->activeSelf());
    // Brings the total to 2.1 seconds, by which time the next button has to be visible.
    world.RunSeconds(1.8f);
    EXPECT_TRUE(ui->nextBtn->activeSelf());
    // Called directly, so these two stars are checked without depending on their own delays.
    ui->showStar2();
    ui->showStar3();
    EXPECT_TRUE(Shown(stars, 1));
    EXPECT_TRUE(Shown(stars, 2));

    // One panel per scene: neither a second success nor a failure or bonus shows now.
    ui->showSuccessPanel();
    ui->showGameOverPanel();
    ui->showBonusDone();
    // Sound and reports are counted along with the panels: a refused call must stop before its
    // side effects, not merely leave its panel hidden.
    EXPECT_EQ(applause->playCount(), 1);
    EXPECT_FALSE(ui->GameOverPanel->activeSelf());
    EXPECT_FALSE(ui->bonusDonePanel->activeSelf());
    EXPECT_EQ(world.analytics().Count(platform::ReportKind::LevelCompleted), 1);
    EXPECT_EQ(world.analytics().Count(platform::ReportKind::LevelFailed), 0);
}

// The level after the last scene is build index 2, not 1, so the first level is played only once
// before the list repeats.
TEST_F(LevelFlowTest, SuccessOnTheLastSceneGoesBackToTheSecondLevelAndRunsTheNumbersOn) {
    struct Case {
        int lvln, expectedLvln;
    };
    // lvln + scenes - lvln / scenes - 2, with 4 scenes.
    const Case cases[] = {{0, 2}, {5, 6}, {9, 9}};
    // The division is integer division. For 5 it gives 5 + 4 - 1 - 2 = 6, for 9 it gives 9 + 4 - 2
    // - 2 = 9, and for 0 it gives 0 + 4 - 0 - 2 = 2.
    for (const Case& c : cases) {
        world.prefs().SetInt("lvln", c.lvln);
        Load(kScenes - 1);
        ui->showSuccessPanel();
        EXPECT_EQ(world.prefs().GetInt("lvl", -1), 2) << "lvln " << c.lvln;
        EXPECT_EQ(world.prefs().GetInt("lvln", -1), c.expectedLvln) << "lvln " << c.lvln;
        EXPECT_EQ(world.prefs().GetInt("done3", -1), 1);
    }
}

TEST_F(LevelFlowTest, GameOverReportsTheFailureAndOffersTheRestartAdvert) {
    Load(1);
    ui->showGameOverDelay(1.0f);
    // The two waits straddle the requested delay of one second: still hidden at 0.9, shown by 1.1.
    world.RunSeconds(0.9f);
    EXPECT_FALSE(ui->GameOverPanel->activeSelf());
    world.RunSeconds(0.2f);
    EXPECT_TRUE(ui->GameOverPanel->activeSelf());
    EXPECT_FALSE(ui->GamePanel->activeSelf());
    EXPECT_EQ(world.analytics().Count(platform::ReportKind::LevelFailed), 1);
    // The restart button has its own delay, counted from the panel's opening, so it is still
    // hidden here and appears within the next half second.
    EXPECT_FALSE(ui->RestartAdsBt->activeSelf());
    world.RunSeconds(0.5f);
    EXPECT_TRUE(ui->RestartAdsBt->activeSelf());
    // The one-panel rule also holds the other way round. The refused success must leave no saved
    // key, so its guard has to come before the saving.
    ui->showSuccessPanel();
    EXPECT_FALSE(ui->BasariliPanel->activeSelf());
    EXPECT_FALSE(world.prefs().HasKey("currLvl"));
}

// Covers two scenes: the flag that brings the confetti forward, then a bonus that overtakes a
// success still waiting on its timer.
TEST_F(LevelFlowTest, DelayedSuccessShowsTheConfettiFirstAndBonusDoneHasItsOwnButton) {
    Load(1);
    ui->showSuccessDelay(1.0f, true);
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_FALSE(ui->BasariliPanel->activeSelf());
    world.RunSeconds(1.1f);
    EXPECT_TRUE(ui->BasariliPanel->activeSelf());

    // A fresh scene brings a fresh manager, which may show one panel again. The confetti and
    // applause count also start over.
    Load(2);
    ui->showSuccessDelay(0.5f, false);
    EXPECT_FALSE(confetti->activeSelf());
    // The success asked for half a second ahead is still pending here, so the bonus claims the
    // panel first.
    ui->showBonusDone();
    EXPECT_TRUE(ui->bonusDonePanel->activeSelf());
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(applause->playCount(), 1);
    // Long enough for both the bonus button and the overtaken success timer to run out, which lets
    // the last check show that the late success was refused.
    world.RunSeconds(2.1f);
    EXPECT_TRUE(ui->returnBtnBonus->activeSelf());
    EXPECT_FALSE(ui->BasariliPanel->activeSelf()) << "the bonus took the scene's one panel";
}

// Each handler has its own fallback when no level is stored: nextLevel goes to 1 and btPlay to 2.
// loadScene adds one to its argument, so 2 leads to build index 3, while the call without an
// argument leads home.
TEST_F(LevelFlowTest, SceneButtonsLoadTheirLevels) {
    struct Case {
        const char* what;
        int storedLvl;  // -1: none stored
        std::function<void(UIManager&)> press;
        int expected;
    };
    const Case cases[] = {
        {"next level, nothing stored", -1, [](UIManager& u) { u.nextLevel(false); }, 1},
        {"next level", 3, [](UIManager& u) { u.nextLevel(false); }, 3},
        {"play, nothing stored", -1, [](UIManager& u) { u.btPlay(); }, 2},
        {"play", 3, [](UIManager& u) { u.btPlay(); }, 3},
        {"load scene", -1, [](UIManager& u) { u.loadScene(2); }, 3},
        {"load scene without argument", -1, [](UIManager& u) { u.loadScene(); }, 0},
    };
    for (const Case& c : cases) {
        // Clears the level left by an earlier case, which would otherwise hide the fallback being
        // tested.
        world.prefs().DeleteAll();
        if (c.storedLvl >= 0) world.prefs().SetInt("lvl", c.storedLvl);
        // Starting from index 0 keeps the redirect of the first level out of the way of the
        // handler under test.
        Load(0);
        c.press(*ui);
        world.Step();
        EXPECT_EQ(world.rt().activeSceneIndex(), c.expected) << c.what;
    }

    // The last case left no stored level, so landing on 1 is the same fallback as in the first
    // row. What the true argument adds is the homeReturn mark.
    Load(2);
    ui->nextLevel(true);
    world.Step();
    EXPECT_EQ(world.rt().activeSceneIndex(), 1);
    EXPECT_EQ(world.prefs().GetInt("homeReturn", 0), 1);
}

// The stored value picks by remainder: 3 % 2 is 1, entry 1 holds 1, and adding one gives build
// index 2. Writing -1 afterwards marks the value as used, so a second press loads nothing.
TEST_F(LevelFlowTest, ABonusLevelIsPickedOnceFromTheStoredValue) {
    Load(0);
    ui->vehicleBonusSceneNums = {0, 1};
    world.prefs().SetInt("_bonus", 3);
    ui->loadBonusLevelBt();
    world.Step();
    EXPECT_EQ(world.rt().activeSceneIndex(), 2) << "list[3 % 2] + 1";
    EXPECT_EQ(world.prefs().GetInt("_bonus", 0), -1);

    // The first pick loaded a new scene and with it a new manager, so the list has to be filled
    // again.
    ui->vehicleBonusSceneNums = {0, 1};
    ui->loadBonusLevelBt();
    world.Step();
    EXPECT_EQ(world.rt().activeSceneIndex(), 2);

    world.prefs().SetInt("_bonus", 1);
    // With no entries the remainder would be 1 % 0, which is undefined in C++, so the pick depends
    // on the list not being empty. The stored value is used up all the same.
    ui->vehicleBonusSceneNums.clear();  // no bonus level to pick: nothing happens
    ui->loadBonusLevelBt();
    world.Step();
    EXPECT_EQ(world.rt().activeSceneIndex(), 2);
    EXPECT_EQ(world.prefs().GetInt("_bonus", 0), -1);
}

TEST_F(LevelFlowTest, KeysFillUpAndOfferTheChest) {
    Load(1);
    ui->showAddKey();
    ui->showAddKey();
    EXPECT_TRUE(Shown(ui->SuccessKeys, 1));
    EXPECT_FALSE(Shown(ui->SuccessKeys, 2));
    // The fixture creates this panel visible, so false here is a real change and not its starting
    // state.
    EXPECT_FALSE(ui->KeyWonPanel->activeSelf());
    // Waits longer than the 0.6 seconds in which three keys bring up the chest button, so its
    // absence is due to the count and not the delay.
    world.RunSeconds(1.0f);
    EXPECT_FALSE(ui->ChestOpenBt->activeSelf()) << "two keys open no chest";
    ui->showAddKey();
    // This is the fourth key. The count must stop at 3, which also keeps the icon index within the
    // three icons.
    ui->showAddKey();
    EXPECT_EQ(wallet->keyCount, 3);
    EXPECT_EQ(world.prefs().GetInt("keyCount", 0), 3);
    EXPECT_TRUE(Shown(ui->SuccessKeys, 2));
    world.RunSeconds(0.6f);
    EXPECT_TRUE(ui->ChestOpenBt->activeSelf());
}

// Follows a whole chest round: opening the panel, spending three keys, a refused fourth chest and
// the delayed close that resets both the stored keys and the round's own count.
TEST_F(LevelFlowTest, ThreeKeysOpenThreeChestsThenThePanelCloses) {
    world.prefs().SetInt("keyCount", 3);
    Load(1);
    // Switched on by hand so that the reset at the end of the round has something visible to
    // switch off.
    for (int i = 0; i < 3; ++i) ui->SuccessKeys->child(i)->SetActive(true);
    ui->ChestOpenBt->SetActive(true);
    ui->showChestPanel();
    EXPECT_TRUE(chestRoot->activeSelf());
    EXPECT_TRUE(ui->ChestPanel->activeSelf());
    EXPECT_TRUE(ui->ChestKeysPanel->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(ui->ChestKeysPanel, i));
    EXPECT_FALSE(ui->isAfterReward());

    float paid = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The prize is one of four amounts and not known beforehand, so it is measured as the
        // change in the wallet and then compared with the label.
        const float before = wallet->coinCount;
        ui->openChest(chests[i]);
        const float prize = wallet->coinCount - before;
        paid += prize;
        EXPECT_TRUE(prize == 50 || prize == 100 || prize == 150 || prize == 200) << prize;
        // Keys vanish from index 0 upwards, by how many have been used.
        EXPECT_FALSE(Shown(ui->ChestKeysPanel, i)) << "key " << i << " taken in order";
        EXPECT_FALSE(chests[i]->interactable);
        EXPECT_EQ(chests[i]->gameObject().GetComponent<Image>()->sprite, "chest_open");
        GameObject* label = chests[i]->gameObject().child(0);
        EXPECT_TRUE(label->activeSelf());
        EXPECT_EQ(label->GetComponentInChildren<Text>()->text,
                  std::to_string(static_cast<int>(prize)));
    }
    EXPECT_EQ(ui->chestKeys(), 0);
    EXPECT_FALSE(ui->ChestKeysPanel->activeSelf());
    // With no key left the chest must pay nothing and also stay clickable, so the key check has to
    // come before the chest is marked open.
    ui->openChest(chests[3]);
    EXPECT_FLOAT_EQ(wallet->coinCount, paid) << "no key left";
    EXPECT_TRUE(chests[3]->interactable);

    // The close runs about one second after the third chest: still open at 0.9, gone by 1.1.
    world.RunSeconds(0.9f);
    EXPECT_TRUE(ui->ChestPanel->activeSelf());
    world.RunSeconds(0.2f);
    EXPECT_FALSE(ui->ChestPanel->activeSelf());
    EXPECT_FALSE(chestRoot->activeSelf());
    EXPECT_FALSE(ui->ChestOpenBt->activeSelf());
    EXPECT_EQ(wallet->keyCount, 0);
    EXPECT_EQ(world.prefs().GetInt("keyCount", -1), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(ui->SuccessKeys, i));
    // The round's count goes back to 3 ready for the next opening, although the wallet's saved
    // keys are now 0.
    EXPECT_EQ(ui->chestKeys(), 3);
}

// The last child of ChestClosePanel appears only while isAfterReward is true. The reward sets that
// state, and opening the chest panel normally clears it again.
TEST_F(LevelFlowTest, ARewardedChestRoundShowsTheCloseOptionOnlyAfterTheReward) {
    Load(1);
    ui->showChestPanel();
    ui->showChestClose();
    EXPECT_FALSE(Shown(ui->ChestClosePanel, 2));
    ui->openChest(chests[0]);
    // Shown by hand so that hiding it can be seen as the work of rewardChestEnable.
    ui->ChestClosePanel->SetActive(true);
    ui->rewardChestEnable();
    // One key had been spent, so 3 shows a refill to the full count, with the first key icon back
    // as well.
    EXPECT_EQ(ui->chestKeys(), 3);
    EXPECT_TRUE(ui->isAfterReward());
    EXPECT_FALSE(ui->ChestClosePanel->activeSelf());
    EXPECT_TRUE(Shown(ui->ChestKeysPanel, 0));
    ui->showChestClose();
    EXPECT_TRUE(Shown(ui->ChestClosePanel, 2));
    ui->showChestPanel();
    ui->showChestClose();
    EXPECT_FALSE(Shown(ui->ChestClosePanel, 2));
}

TEST_F(LevelFlowTest, DailyRewardPaysOnceAndOnceMoreAfterTheAdvert) {
    Load(1);
    ui->dailyCoin = 120;
    ui->showDailyRewardPanel();
    Text* amount = ui->DailyRewardPanel->child(0)->GetComponent<Text>();
    EXPECT_EQ(amount->text, "120");
    EXPECT_FLOAT_EQ(wallet->coinCount, 120.0f);
    EXPECT_TRUE(ui->DailyRewardPanel->activeSelf());
    // The click only notes which reward is pending; dailyRewardAdsBtAfter then pays it. The total
    // of 240 is the first 120 plus a second 120.
    ui->dailyRewardAdsBtClick();
    EXPECT_EQ(ui->pendingRewardKind(), 3);
    ui->dailyRewardAdsBtAfter();
    EXPECT_EQ(amount->text, "240");
    EXPECT_FLOAT_EQ(wallet->coinCount, 240.0f);
    EXPECT_FALSE(ui->dailyRewardAdsBt->activeSelf());
    EXPECT_FALSE(ui->dailyRewardNothxBt->activeSelf());
    EXPECT_TRUE(ui->dailyRewardCloseBt->activeSelf());
    ui->hideDailyRewardPanel();
    EXPECT_FALSE(ui->DailyRewardPanel->activeSelf());
}

TEST_F(LevelFlowTest, ComboTextsPickTheirWordColourAndBonus) {
    Load(1);
    // Differs from every combo colour, so a text that was wrongly recoloured cannot pass as
    // unchanged.
    const Color untouched(0.5f, 0.5f, 0.5f, 1.0f);
    struct Case {
        int amount;
        const char* text;
        int textColor;  // -1: the text keeps its colour
        int shadowColor;
    };
    // The bonus is (amount - 2) * 10, so 6 gives 40. From 4 upwards the colour index is amount - 2
    // held at 4, so 12 would give 10 but uses 4. The comparison is exact, and the "Good" texts
    // have a space after the line break where the "Nice" ones have none.
    const Case cases[] = {
        {2, "2x Good \n <color=white><size=90>+0</size></color>", -1, 0},
        {3, "3x Good \n <color=white><size=90>+10</size></color>", -1, 0},
        {4, "4x Nice \n<color=white><size=90>+20</size></color>", 2, 2},
        {6, "6x Nice \n<color=white><size=90>+40</size></color>", 4, 4},
        {12, "12x Nice \n<color=white><size=90>+100</size></color>", 4, 4},  // last colour
    };
    for (const Case& c : cases) {
        // Reset for every case, because the one before may have coloured the text.
        comboText->color = untouched;
        ui->showCombo(c.amount);
        EXPECT_EQ(comboText->text, c.text);
        const Color text = c.textColor < 0 ? untouched : ui->comboColors[c.textColor];
        EXPECT_EQ(comboText->color, text) << c.amount;
        EXPECT_EQ(comboShadow->color, ui->comboColors[c.shadowColor] * 0.5f) << c.amount;
    }
    // One trigger for each of the five cases, so the animation restarts on every combo whatever
    // its size.
    EXPECT_EQ(comboAnimator->TriggerCount("show"), 5);
}

TEST_F(LevelFlowTest, TutorialStepsShowOneChildAndNegativeStepsHideThePanel) {
    Load(1);
    ui->showTutorialStep(1);
    EXPECT_EQ(ui->tutorialStep, 1);
    EXPECT_TRUE(ui->tutorialPanel->activeSelf());
    EXPECT_FALSE(Shown(ui->tutorialPanel, 0));
    EXPECT_TRUE(Shown(ui->tutorialPanel, 1));
    EXPECT_FALSE(Shown(ui->tutorialPanel, 2));
    ui->showTutorialStep(-1);
    EXPECT_EQ(ui->tutorialStep, -1);
    EXPECT_FALSE(ui->tutorialPanel->activeSelf());
    // A missing panel must not stop the step number from being stored.
    ui->tutorialPanel = nullptr;
    ui->showTutorialStep(2);
    EXPECT_EQ(ui->tutorialStep, 2);
}

// Steps below the current one head for scale 0.5 and the current one for 0.6, while later ones
// stay at 1. Each frame covers an eighth of what is left, so the first frame takes a finished step
// from 1 to 1 - 0.5 / 8 = 0.9375.
TEST_F(LevelFlowTest, StepProgressEasesDoneAndCurrentStepsForHalfASecond) {
    Load(1);
    std::vector<Image*> steps;
    world.Build([&] {
        for (int i = 0; i < 4; ++i) steps.push_back(&world.With<Image>("step", &ui->gameObject()));
    });
    ui->stepProggresImages = steps;
    ui->setProgressStep(2);
    world.Step();
    // One eighth of the way per frame.
    EXPECT_FLOAT_EQ(steps[0]->transform().localScale.x, 1.0f - 0.5f / 8.0f);
    EXPECT_FLOAT_EQ(steps[0]->color.r, 1.0f - 0.9f / 8.0f);
    EXPECT_FLOAT_EQ(steps[2]->transform().localScale.x, 1.0f - 0.4f / 8.0f);
    EXPECT_FLOAT_EQ(steps[2]->color.g, 1.0f - 0.2f / 8.0f);
    EXPECT_EQ(steps[3]->transform().localScale.x, 1.0f);
    world.RunSeconds(0.6f);
    EXPECT_FALSE(ui->isStepProgressAnimating());
    const float settled = steps[0]->transform().localScale.x;
    // Moving by a share of the remaining distance approaches the target without landing on it,
    // hence the tolerance.
    EXPECT_NEAR(settled, 0.5f, 0.02f);
    EXPECT_NEAR(steps[2]->transform().localScale.x, 0.6f, 0.02f);
    world.RunSeconds(0.5f);
    // Exact equality is intended: once the easing has ended, later frames must not move the step
    // at all.
    EXPECT_EQ(steps[0]->transform().localScale.x, settled);
}

// A click greys the other swatches and gives the chosen one half of its inner colour. A reset
// greys them all and puts swatch 0's original outer sprite on every inner image, replacing
// "picked".
TEST_F(LevelFlowTest, ColourPickerMarksOneSwatchAndResetsToTheCapturedSprite) {
    Load(1);
    GameObject* picker = ui->colorPicker;
    ui->btColorPickerClick(1);
    const Color grey(0.8f, 0.8f, 0.8f, 0.5f);
    EXPECT_EQ(picker->child(0)->GetComponent<Image>()->color, grey);
    EXPECT_EQ(picker->child(2)->GetComponent<Image>()->color, grey);
    const Color inner = picker->child(1)->child(0)->GetComponent<Image>()->color;
    EXPECT_EQ(picker->child(1)->GetComponent<Image>()->color, inner * 0.5f);
    ui->btColorPickerClick(7);  // no such swatch: all grey

    ui->colorPickerReset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picker->child(i)->GetComponent<Image>()->color, grey);
        EXPECT_EQ(picker->child(i)->child(0)->GetComponent<Image>()->sprite, "swatch_plain");
    }
}

TEST_F(LevelFlowTest, SmallPanelsAndCounters) {
    Load(1);
    // The level list opens only on the fifth call, so four calls must leave it hidden.
    for (int i = 0; i < 4; ++i) ui->showLvlSelect();
    EXPECT_FALSE(ui->levelSelectPanel->activeSelf());
    ui->showLvlSelect();
    EXPECT_TRUE(ui->levelSelectPanel->activeSelf());

    // The counter runs through five values and wraps to 0 on the fifth press.
    const int expected[] = {1, 2, 3, 4, 0, 1};
    for (int e : expected) {
        ui->skipQuestion();
        EXPECT_EQ(ui->questionCounter(), e);
    }

    // These objects are not part of MakeScene, so they are added to the running scene and assigned
    // before the handlers that use them are called.
    world.Build([&] {
        GameObject& root = ui->gameObject();
        ui->buildPanel = &world.Object("buildPanel", &root, false);
        ui->unlockBt = &world.Object("unlockBt", &root);
        ui->cantUnlockBt = &world.Object("cantUnlockBt", &root);
        ui->popup = &world.Object("popup", &root);
        ui->btAccept = &world.Object("btAccept", &root);
        ui->personInfo1 = &world.With<Text>("p1", &root);
        ui->personInfo2 = &world.With<Text>("p2", &root);
        ui->vipInfo1 = &world.With<Text>("v1", &root);
        ui->vipInfo2 = &world.With<Text>("v2", &root);
        GameObject& ranks = world.Object("ranks", &root);
        world.Object("rank0", &ranks);
        world.Object("rank1", &ranks);
        ui->rankingTransform = &ranks.transform;
    });
    ui->showBuildPanel(false);
    EXPECT_TRUE(ui->buildPanel->activeSelf());
    EXPECT_FALSE(ui->unlockBt->activeSelf());
    EXPECT_TRUE(ui->cantUnlockBt->activeSelf());
    ui->showBuildPanel(true);
    EXPECT_TRUE(ui->unlockBt->activeSelf());
    EXPECT_FALSE(ui->cantUnlockBt->activeSelf());
    ui->btAcceptClick();
    EXPECT_FALSE(ui->btAccept->activeSelf());
    EXPECT_FALSE(ui->popup->activeSelf());
    ui->setInfos(12, 3);
    // The first argument ends up in personInfo2 and the second in vipInfo1, so the number in the
    // field name does not match the argument's position.
    EXPECT_EQ(ui->personInfo2->text, "12");
    EXPECT_EQ(ui->vipInfo1->text, "3");
    ui->SetRankPos(1, 42.5f);
    EXPECT_EQ(ui->rankingTransform->GetChild(1)->localPosition.x, 42.5f);
    // There are only two ranks, so an index of 5 has to be ignored instead of reaching past the
    // children.
    ui->SetRankPos(5, 1.0f);  // no such rank

    // Only the latest request is remembered: 2 for the chest advert is replaced by 1 without any
    // reward having arrived in between.
    ui->showChestAds();
    EXPECT_EQ(ui->pendingRewardKind(), 2);
    ui->standBt();
    EXPECT_EQ(ui->pendingRewardKind(), 1);
}

TEST_F(LevelFlowTest, ShopAndUpgradePanelsAnimateOutThenClose) {
    Load(1);
    Animator* shopAnim = nullptr;
    Animator* upgradeAnim = nullptr;
    world.Build([&] {
        ui->shopPanel = &world.Object("shopPanel", &ui->gameObject());
        shopAnim = &world.With<Animator>("card", ui->shopPanel);
        ui->upgradePanel2 = &world.Object("upgradePanel2", &ui->gameObject());
        upgradeAnim = &world.With<Animator>("card", ui->upgradePanel2);
    });
    ui->HideShopPanel();
    ui->HideUpgradePanel();
    EXPECT_EQ(shopAnim->TriggerCount("hide"), 1);
    EXPECT_EQ(upgradeAnim->TriggerCount("hide"), 1);
    world.RunSeconds(0.4f);
    EXPECT_TRUE(ui->shopPanel->activeSelf());
    world.RunSeconds(0.2f);
    EXPECT_FALSE(ui->shopPanel->activeSelf());
    EXPECT_TRUE(ui->upgradePanel2->activeSelf());
    world.RunSeconds(0.5f);
    EXPECT_FALSE(ui->upgradePanel2->activeSelf());
}

TEST_F(LevelFlowTest, InputCircleCopiesUnderTheManagerAndTheHintHandGoesToAScreenPoint) {
    Load(1);
    EXPECT_EQ(ui->showInputCircle({1, 2, 3}), nullptr) << "no template set";
    // The template is a function that builds the circle under the parent it is given, so the
    // manager's choice of parent can be checked.
    ui->inputCircle = [](Runtime& rt, GameObject* parent) -> GameObject& {
        return rt.CreateObject("circle", parent);
    };
    GameObject* circle = ui->showInputCircle({1, 2, 3});
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->parent(), &ui->gameObject());
    EXPECT_EQ(circle->transform.position(), glm::vec3(1, 2, 3));

    // Set to something other than the reference size so that a missing scale conversion would put
    // the hand in the wrong place.
    world.rt().SetScreenSize({540.0f, 960.0f});  // half the reference resolution
    world.Build([&] {
        GameObject& canvas = world.Object("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& hand = world.Object("hintHand", &canvas, false);
        RectTransform& rt = hand.AddComponent<RectTransform>();
        // Anchored to one upper corner, so the screen point has to be converted relative to that
        // anchor and cannot simply be copied into the position.
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = {80.0f, 80.0f};
        ui->hintHand = &hand;
    });
    ui->showHintHand({100.0f, 200.0f});
    EXPECT_TRUE(ui->hintHand->activeSelf());
    Rect screen;
    // Measures the result through the layout system and not from the hand's raw fields. It must
    // stop the test on failure, as the rectangle would then hold no usable value.
    ASSERT_TRUE(UiSystem::ScreenRect(*ui->hintHand, world.rt().screenSize(), screen));
    EXPECT_FLOAT_EQ(screen.center().x, 100.0f);
    EXPECT_FLOAT_EQ(screen.center().y, 200.0f);
}

TEST_F(LevelFlowTest, PointerOverObjectCountsElementsOnAnyLayer) {
    Load(1);
    GameObject* panel = nullptr;
    world.Build([&] {
        GameObject& canvas = world.Object("hud");
        canvas.AddComponent<Canvas>();
        panel = &world.Object("panel", &canvas);
        panel->AddComponent<Image>();
    });
    // The middle of the 1080 by 1920 reference resolution. The same hit is judged twice: one query
    // accepts any layer, the other leaves out this panel's default layer.
    world.rt().input().PointerMove({540.0f, 960.0f});
    EXPECT_TRUE(UIManager::IsPointerOverUIObject());
    EXPECT_FALSE(UIManager::IsPointerOverUIElement()) << "the panel is on the default layer";
    panel->SetActive(false);
    EXPECT_FALSE(UIManager::IsPointerOverUIObject());
}

// Calls the handlers on a manager with none of the fixture's elements and no wallet, so each has
// to cope with null fields. The build list is replaced for this, and a stored level of 0 prevents
// a redirect.
TEST_F(LevelFlowTest, AFactoryStyleSceneWithNoLevelElementsRunsEveryHandler) {
    world.rt().SetBuildList({[](Runtime&) {}, [&](Runtime&) { ui = &world.MakeUi(); }});
    world.prefs().SetInt("lvl", 0);
    Load(1);
    ui->showSuccessPanel();
    ui->showGameOverPanel();
    ui->showBonusDone();
    ui->showSuccessDelay(0.1f, true);
    ui->showStar1();
    ui->showAddKey();
    ui->showChestPanel();
    ui->rewardChestEnable();
    ui->openChest(nullptr);
    ui->showChestClose();
    ui->hideChestPanel();
    ui->showDailyRewardPanel();
    ui->dailyRewardAdsBtAfter();
    ui->showCombo(5);
    ui->showTutorialStep(0);
    ui->setProgressStep(3);
    ui->showBuildPanel(true);
    ui->setInfos(1, 2);
    ui->showHintHand({1, 2});
    ui->btColorPickerClick(0);
    ui->colorPickerReset();
    ui->upgradeBtClick(0);
    ui->HideShopPanel();
    ui->HideUpgradePanel();
    ui->SetRankPos(0, 1.0f);
    ui->goToLevel();
    ui->loadBonusLevelBt();
    ui->playApplause();
    // Longer than the delays started above, so the delayed steps also run against the missing
    // elements.
    world.RunSeconds(2.5f);
    // Neither the level list nor the bonus pick may load a scene when there is nothing to choose
    // from.
    EXPECT_EQ(world.rt().activeSceneIndex(), 1);
    EXPECT_EQ(ui->currentLvlText, nullptr);
}

// Needs no interface, so it uses a plain world in place of the fixture. It pins the default values
// and the number behind Obstacle, so an enumerator inserted before that one would fail here.
TEST(LevelFlowDataTest, TriggerInfoHidesItsObjectAndTheShopRowHoldsItsItem) {
    test::GameWorld world;
    TriggerInfoScript* trigger = nullptr;
    ShopButtonScript* row = nullptr;
    world.Build([&] {
        trigger = &world.With<TriggerInfoScript>("finish");
        row = &world.With<ShopButtonScript>("row");
    });
    EXPECT_EQ(trigger->type, TriggerInfoScript::TriggerType::Kill);
    EXPECT_EQ(trigger->exitData, -1);
    EXPECT_EQ(static_cast<int>(TriggerInfoScript::TriggerType::Obstacle), 7);
    trigger->Hide();
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    row->BtClick();
    EXPECT_EQ(row->price, 0);
}

}  // namespace
}  // namespace fw

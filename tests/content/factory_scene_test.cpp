// The first factory as built from its layout: every object a component reads is where its
// contract puts it, the signs' buttons run the purchases, a bought line produces and pays, hidden
// lines start when shown or bought, and the later factories run their own lines.
#include "content/factory_scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "ads/ad_manager_script.h"
#include "camera/cam_scroll_script.h"
#include "camera/controller.h"
#include "content/factory_builder.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/service_host.h"
#include "production/fake_field_manager.h"
#include "production/product_checker_script.h"
#include "production/product_script.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "production/sub_machine_head_script.h"
#include "progression/building_script.h"
#include "progression/department_script.h"
#include "progression/factory_change_script.h"
#include "progression/factory_unlock_field_script.h"
#include "progression/in_game_upgrade_system.h"
#include "progression/income_upg_bt_script.h"
#include "progression/new_factory_bt_script.h"
#include "tools/creative_script.h"
#include "tools/editor_script.h"
#include "tools/special_editor_script.h"
#include "tools/specical_editor_helper_script.h"
#include "ui/hud_feedback.h"
#include "ui/ui_manager.h"

namespace fw::content {
namespace {

// Length of one simulated frame in seconds. All stepping in the fixture goes through it, so
// simulated time depends only on how many steps a test asks for and not on the speed of the
// machine.
constexpr float kStep = 1.0f / 60.0f;

// Each test gets its own service host, runtime and parsed layout, but no scene: nothing is built
// until Open or LoadScene is called. That gap lets a test set the screen size or swap a service
// first, so the scene is built with those values already in place.
class FactorySceneTest : public ::testing::Test {
protected:
    // The static script state is reset before the runtime exists, so nothing from an earlier test
    // in the same process leaks in. The layout is parsed here a second time, apart from the
    // scene's own building, so tests can compare what was built with the file's values instead of
    // repeating numbers.
    FactorySceneTest() : host_(platform::MakeMemoryServiceHost(7)) {
        SceneHelperScript::ResetForNewRun();
        rt_ = std::make_unique<Runtime>(host_->services());
        rt_->SetBuildList(BuildList());
        layout_ = LoadFactoryLayout(FactoryLayoutPath(1), 1);
    }
    // The runtime goes first, so its objects are gone before the static state they may use is
    // reset. The host is a member and outlives both steps.
    ~FactorySceneTest() override {
        rt_.reset();
        SceneHelperScript::ResetForNewRun();
    }

    // Loads by build index: 0 is the start scene, 1 to 4 are the factories. The 0.1 seconds after
    // it are six steps, in which the scripts do their first-frame work; reading their state
    // straight after LoadScene would be too early.
    void Open(int buildIndex = 1) {
        rt_->LoadScene(buildIndex);
        Run(0.1f);
    }
    // Rounds to the nearest whole number of steps. 0.1 seconds is six steps, but the float
    // division may come out just under 6 and plain truncation would then run five; adding 0.5
    // prevents that. In the same way 0.05 gives three steps.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) rt_->Step(kStep);
    }
    // Shows a line without buying it, for tests that need the line's objects but not the purchase.
    // The six steps let its scripts start and register the line. A failed assertion here leaves
    // only this helper, so the calling test goes on and must check Line itself.
    void Reveal(int lineIdx) {
        GameObject* root = rt_->Find(LineRootName(lineIdx));
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        Run(0.1f);
    }
    // The list is indexed by line number and has empty places for lines that have not started. A
    // null result therefore means either a number past the end or a line still hidden. The game
    // script must exist, so call it only after a scene is open.
    static ProductionLineScript* Line(int i) {
        auto& lines = GameScript::Instance->productionLines;
        return i < static_cast<int>(lines.size()) ? lines[i] : nullptr;
    }
    // The line must already be registered, because the result of Line is used unchecked. The
    // pointer belongs to the loaded scene and has to be looked up again after a reload. An unknown
    // name gives null.
    static ProductionStationScript* Station(int line, const std::string& name) {
        for (ProductionStationScript* s : Line(line)->stationList) {
            if (s->stationName == name) return s;
        }
        return nullptr;
    }
    // Passing null through lets a test wrap a child lookup directly: a missing child then shows up
    // as a failed expectation on the label instead of a crash.
    static Text* LabelUnder(GameObject* o) {
        return o != nullptr ? o->GetComponentInChildren<Text>(true) : nullptr;
    }
    // Null means either that the object is missing or that it carries no button; the callers treat
    // both as the same failure.
    static Button* ButtonOn(GameObject* o) {
        return o != nullptr ? o->GetComponent<Button>() : nullptr;
    }
    // Runs the button's click directly, without pointer or raycast, so it works for signs wherever
    // the camera looks. Because that skips the checks a real tap goes through, the helper first
    // insists that the button is visible and enabled. A tap on a locked button has to use Tap
    // instead.
    static void Click(Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name;
        ASSERT_TRUE(b->interactable) << b->gameObject().name;
        b->Click();
    }

    // A press and a release at the centre of `element` on screen, as a finger taps it.
    void Tap(const GameObject& element) {
        Rect r;
        // The place is worked out at the moment of the tap, so an element that moved with the safe
        // area or a new layout is still hit at its present centre.
        ASSERT_TRUE(UiSystem::ScreenRect(element, rt_->screenSize(), r)) << element.name;
        TapAt(r.center());
    }
    // The press and the release each get a step of their own, so the input code sees them as two
    // events in two frames. When this returns, the click has been handled and its effects can be
    // checked. A tap costs two steps, about 0.033 seconds of simulated time.
    void TapAt(glm::vec2 at) {
        rt_->input().PointerDown(at);
        rt_->Step(kStep);
        rt_->input().PointerUp(at);
        rt_->Step(kStep);
    }
    // The first upgrade row's buy button, with the panel open.
    Button& OpenUpgradeRow() {
        // The button is shown by hand and the panel opened by calling its handler, so the test
        // does not depend on when the game would offer upgrades. The 0.2 seconds let the rows fill
        // in before the first one's button is handed out. The reference is good only while this
        // scene is loaded.
        UIManager& ui = *UIManager::Instance;
        ui.upgradeBt->SetActive(true);
        ui.UpgBtClick();
        Run(0.2f);
        return *ui.inGameUpgContainer->child(0)->GetComponent<IncomeUpgBtScript>()->buyBt;
    }

    // Declared before the runtime on purpose: members are destroyed in reverse order, so the
    // services outlive the runtime that was built on them.
    std::unique_ptr<platform::MemoryServiceHost> host_;
    std::unique_ptr<Runtime> rt_;
    // This is the first factory's layout, also in tests that open another scene. Comparing a later
    // factory with it would be wrong.
    FactoryLayout layout_;
};

// Each modal panel lies over the whole display: a tap on the upgrade button under its shade
// reaches neither the button nor the floor, and the same tap works once the panel is closed.
TEST_F(FactorySceneTest, ModalPanelsTakeTheTapsMeantForButtonsUnderThem) {
    Open();
    UIManager& ui = *UIManager::Instance;
    ui.upgradeBt->SetActive(true);
    Run(0.1f);
    Rect under;
    // Taken once, before any panel opens, so the same screen point is used for all three panels
    // and for the closing check.
    ASSERT_TRUE(UiSystem::ScreenRect(*ui.upgradeBt, rt_->screenSize(), under));
    Button* upgrades = ButtonOn(ui.upgradeBt);
    for (GameObject* panel : {ui.settingsPanel, ui.offlienIncomePanel, ui.rateUsPanel}) {
        SCOPED_TRACE(panel->name);
        if (panel == ui.settingsPanel) {
            Tap(*ui.settingsBt);  // opened as a player opens it
        } else {
            // These two panels are switched on directly, as they have no button on the screen that
            // opens them here.
            panel->SetActive(true);
        }
        ASSERT_TRUE(panel->activeSelf());
        // Counting clicks catches a tap that reached the button even if its handler did nothing
        // visible; the panel check below covers the effect.
        const int before = upgrades->clickCount();
        TapAt(under.center());
        EXPECT_EQ(upgrades->clickCount(), before);
        EXPECT_FALSE(ui.inGameUpgradePanel->activeSelf());
        std::vector<RaycastResult> hits;
        rt_->ui().Raycast(under.center(), rt_->screenSize(), hits);
        ASSERT_FALSE(hits.empty());
        // The front hit has to be the panel object itself, which shows that its own shade takes
        // the tap and not some child that happens to lie at that point.
        EXPECT_EQ(hits.front().gameObject, panel) << hits.front().gameObject->name;
        // Each panel is closed before the next round, otherwise the next one would be tested with
        // this one still lying over the button.
        panel->SetActive(false);
    }
    // The counterpart to the loop: with nothing over it, the same point does open the upgrades.
    // Without this check the refused taps above could simply have missed the button.
    TapAt(under.center());
    EXPECT_TRUE(ui.inGameUpgradePanel->activeSelf());
}

// Below a canvas's root an element's transform is feedback motion drawn on top of its layout:
// at rest none may be moved, in any factory.
TEST_F(FactorySceneTest, InterfaceElementsRestUnmovedByTheirTransforms) {
    for (int scene = 1; scene <= 4; ++scene) {
        Open(scene);
        Run(0.5f);  // past the pop-ups and presses of the first frames
        int checked = 0;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            for (const GameObject* child : o.children()) {
                // An element with an animator may be in the middle of a clip, so its own transform
                // is not judged. Its children are still visited, since only this check is skipped
                // and not the recursion.
                if (child->GetComponent<Animator>() == nullptr) {
                    EXPECT_EQ(child->transform.localScale.x, 1.0f) << scene << " " << child->name;
                    // Only x and y are compared; the cast drops z, so depth offsets are allowed.
                    EXPECT_EQ(glm::vec2(child->transform.localPosition), glm::vec2(0.0f))
                        << scene << " " << child->name;
                    ++checked;
                }
                // A nested canvas is checked as an element of its parent, but its contents are
                // left to the outer loop, which starts again from each canvas the interface lists.
                // Descending here too would check them twice.
                if (child->GetComponent<Canvas>() == nullptr) visit(*child);
            }
        };
        for (const Canvas* canvas : rt_->ui().canvases()) visit(canvas->gameObject());
        // Guards against an empty pass: if the walk found hardly any elements, the comparisons
        // above would succeed without having tested anything.
        EXPECT_GT(checked, 50) << scene;
    }
}

TEST_F(FactorySceneTest, RateUsOpensTheStoreClosesThePanelAndReleasesTheLock) {
    Open();
    UIManager& ui = *UIManager::Instance;
    ui.rateUsPanel->SetActive(true);
    // Sets the lock by hand, because the panel was switched on directly. The test can then see
    // that the button's handler releases it.
    ui.BlockPopup(true);
    Run(0.1f);
    // The button is found by position, the third child of the card, so reordering the card's
    // children in the builder breaks this line.
    Tap(*ui.rateUsPanel->child(0)->child(2));  // the card's "Rate us" button
    EXPECT_EQ(host_->store.openCount, 1);
    EXPECT_FALSE(ui.rateUsPanel->activeSelf());
    EXPECT_FALSE(ui.blockPopup);
}

// A 19.5:9 phone with a notch and a home bar: every button of the interface, in its popups
// too, lies inside the safe rectangle, taps still find them, and shades still cover the whole
// screen.
TEST_F(FactorySceneTest, EveryHudButtonStaysInsideANotchedScreensSafeArea) {
    const glm::vec2 screen(1170.0f, 2532.0f);
    // Size and insets are set before the scene opens, so the first layout already uses them.
    rt_->SetScreenSize(screen);
    rt_->SetSafeInsets({.top = 141.0f, .right = 0.0f, .bottom = 102.0f, .left = 0.0f});
    Open();
    // Screen y runs upwards from the bottom edge, so the bottom inset is the lower limit and the
    // top inset is taken off the height: the allowed range for y is 102 to 2391, with the full
    // width from 0 to 1170.
    const Rect safe{{0.0f, 102.0f}, {1170.0f, 2532.0f - 141.0f}};
    GameObject* hud = rt_->Find("HUD");
    ASSERT_NE(hud, nullptr);
    int checked = 0;
    // The walk does not look at whether an object is active, which is how buttons in closed popups
    // are covered as well. A failed assertion inside leaves only the current call, so the other
    // branches are still checked.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (o.GetComponent<Button>() != nullptr) {
            Rect r;
            ASSERT_TRUE(UiSystem::ScreenRect(o, screen, r)) << o.name;
            // The hundredth of a pixel on each side absorbs rounding from scaling the layout to
            // the screen; it is far too small to hide a real overlap.
            EXPECT_TRUE(r.min.x >= safe.min.x - 0.01f && r.min.y >= safe.min.y - 0.01f &&
                        r.max.x <= safe.max.x + 0.01f && r.max.y <= safe.max.y + 0.01f)
                << o.name << " at (" << r.min.x << "," << r.min.y << ")-(" << r.max.x << ","
                << r.max.y << ")";
            ++checked;
        }
        for (GameObject* child : o.children()) visit(*child);
    };
    visit(*hud);
    EXPECT_GT(checked, 20);

    UIManager& ui = *UIManager::Instance;
    Rect shade;
    ASSERT_TRUE(UiSystem::ScreenRect(*ui.settingsPanel, screen, shade));
    EXPECT_EQ(shade.min, glm::vec2(0.0f));
    EXPECT_EQ(shade.max, screen);
    Tap(*ui.settingsBt);
    EXPECT_TRUE(ui.settingsPanel->activeSelf()) << "the moved button takes its taps";
}

// The settings panel's backup rows reach the app's shell, show how it went, warn while the
// save is not written, and name the build.
TEST_F(FactorySceneTest, SettingsPanelBacksUpTheSaveAndSaysWhenNothingIsSaved) {
    // Stands in for the app around the game. The export reports its outcome at once, while the
    // import only counts, because the test wants to send that message later, at a moment when the
    // panel is closed.
    struct Shell final : platform::AppShell {
        std::string Version() const override { return "9.8.7-abc"; }
        void ExportSave() override { ++exports, Say("Exported it"); }
        void ImportSave() override { ++imports; }
        using AppShell::Say;  // the test plays the import's outcome
        int exports = 0, imports = 0;
    } shell;
    // Installed before the scene opens, so the scripts already find it when they start and can
    // read the version from it.
    rt_->services().shell = &shell;
    Open();
    UIManager& ui = *UIManager::Instance;
    Tap(*ui.settingsBt);
    ASSERT_TRUE(ui.settingsPanel->activeSelf());
    EXPECT_EQ(ui.versionText->text, "Version 9.8.7-abc");
    EXPECT_FALSE(ui.saveStatusLine->activeSelf());

    Tap(*ui.settingsPanel->Find("ExportSaveBt"));
    Run(0.05f);
    EXPECT_EQ(shell.exports, 1);
    EXPECT_EQ(ui.saveNoteText->text, "Exported it");
    Tap(*ui.settingsPanel->Find("ImportSaveBt"));
    EXPECT_EQ(shell.imports, 1);

    // From here the memory store refuses writes. The test does not tell the interface about it;
    // within three steps the status line has to appear by itself.
    host_->prefs.failWrites = true;
    Run(0.05f);
    EXPECT_TRUE(ui.saveStatusLine->activeInHierarchy());
    Rect line, card;
    ASSERT_TRUE(UiSystem::ScreenRect(*ui.saveStatusLine, rt_->screenSize(), line));
    ASSERT_TRUE(UiSystem::ScreenRect(*ui.settingsPanel->child(0), rt_->screenSize(), card));
    // Only the vertical limits are compared: the line must lie strictly between the card's lower
    // and upper edge, so it cannot hang below the card on the bare shade.
    EXPECT_TRUE(line.min.y > card.min.y && line.max.y < card.max.y) << "on the card";

    // With the panel closed, the line goes to the message banner.
    ui.settingsPanel->SetActive(false);
    shell.Say("Save imported!");
    Run(0.05f);
    EXPECT_EQ(ui.comboPanel->GetComponentInChildren<Text>()->text, "Save imported!");
}

TEST_F(FactorySceneTest, OfficeButtonPulsesForAttentionUntilStopped) {
    Open();
    UIManager& ui = *UIManager::Instance;
    ui.officeButton->SetActive(true);
    auto* anim = ui.officeButton->GetComponent<Animator>();
    anim->SetTrigger("officeButton");
    float largest = 1.0f;
    // The scale is sampled after each step and the largest value kept, because a reading at the
    // end might fall between two pulses and look like rest.
    for (int i = 0; i < 120; ++i) {  // two seconds: the pulse keeps coming back
        rt_->Step(kStep);
        largest = std::max(largest, ui.officeButton->transform.localScale.x);
    }
    EXPECT_GT(largest, 1.05f);
    // A clip index of zero or more means that something is still playing after the two seconds, so
    // the pulse has not run out on its own.
    EXPECT_GE(anim->playingClip(), 0);
    anim->SetTrigger("stop");
    Run(0.2f);
    EXPECT_FLOAT_EQ(ui.officeButton->transform.localScale.x, 1.0f);
}

// The lane title is a second way to buy the lane; a look that lags behind the balance must not
// let it through.
TEST_F(FactorySceneTest, LaneTitleChecksThePriceAtTheTap) {
    Open();
    ProductionLineScript* line = Line(0);
    Button* title = ButtonOn(line->lineCanvas->child(1));
    // One coin short of the price, the closest whole-coin miss, so a check that is slightly too
    // generous would show up as a bought lane.
    GameManager::Instance->coinCount = static_cast<float>(line->GetPrice()) - 1.0f;
    title->interactable = true;  // as if the last refresh had seen more money
    title->Click();
    EXPECT_EQ(line->lineCount, 1);
    EXPECT_FLOAT_EQ(GameManager::Instance->coinCount, static_cast<float>(line->GetPrice()) - 1.0f);
    EXPECT_FALSE(title->interactable) << "the refused tap refreshes the look";
    // Exactly the price has to be enough, which fixes the comparison as balance at least equal to
    // price. The purchase then leaves 0. The expectation compares with 0 and not with the price,
    // because the price may already have moved on to the next lane.
    GameManager::Instance->coinCount = static_cast<float>(line->GetPrice());
    title->interactable = true;
    title->Click();
    EXPECT_EQ(line->lineCount, 2);
    EXPECT_FLOAT_EQ(GameManager::Instance->coinCount, 0.0f);
}

// The hints point at the purchase sign of a station not bought; after a restart a bought
// station shows none of them.
TEST_F(FactorySceneTest, StationHintsShowOnlyWhileTheStationIsNotBought) {
    Open();
    ProductionStationScript* bottler = Station(0, "Bottler");
    ASSERT_NE(bottler->tutorial, nullptr);
    EXPECT_TRUE(bottler->tutorial->activeSelf());
    EXPECT_TRUE(bottler->tutorial3->activeSelf());
    GameManager::Instance->addCoin(1.0e6f);
    bottler->UnlockField(true);
    ASSERT_TRUE(bottler->unlocked());
    Run(0.1f);
    // Loading the scene again on the same runtime and host plays the restart: the objects are new,
    // while what was saved stays. The old station pointer dies with the old scene, so the station
    // is looked up again before it is read.
    rt_->LoadScene(1);
    Run(0.3f);
    bottler = Station(0, "Bottler");
    ASSERT_TRUE(bottler->unlocked());
    EXPECT_FALSE(bottler->tutorial->activeSelf());
    EXPECT_FALSE(bottler->tutorial3->activeSelf());
}

// A purchase sounds, pops the button that bought and rolls the counter down over a third of a
// second; a tap on a locked button says no and shakes it.
TEST_F(FactorySceneTest, PurchasesAndLockedTapsAreFelt) {
    Open();
    UIManager& ui = *UIManager::Instance;
    Button& buy = OpenUpgradeRow();
    AudioSource* purchase = ui.feedback->purchaseSound;
    AudioSource* denied = ui.feedback->deniedSound;

    // Taking away exactly the present balance leaves zero, whatever the scene started with. The
    // buttons do not have to notice this by themselves, since the refresh on the next line is
    // asked for directly.
    GameManager::Instance->addCoin(-GameManager::Instance->coinCount);
    GameScript::Instance->UpdateButtons();
    Run(0.1f);
    ASSERT_FALSE(buy.interactable);
    // This needs a real tap: Click insists on an enabled button, while the point here is that a
    // disabled one still receives the pointer and answers with sound and shake.
    Tap(buy.gameObject());
    EXPECT_EQ(denied->playCount(), 1);
    EXPECT_EQ(purchase->playCount(), 0);
    auto* anim = buy.gameObject().GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->TriggerCount("shake"), 1);

    GameManager::Instance->addCoin(5000.0f);
    GameScript::Instance->UpdateButtons();
    Run(0.1f);
    ASSERT_TRUE(buy.interactable);
    // The tap takes only two steps, about a tenth of the counter's roll, so right after it the
    // shown value must still lie strictly between the old and the new balance.
    const float before = GameManager::Instance->coinCount;
    Tap(buy.gameObject());
    const float after = GameManager::Instance->coinCount;
    ASSERT_LT(after, before);
    EXPECT_EQ(purchase->playCount(), 1);
    EXPECT_EQ(anim->TriggerCount("pop"), 1);
    // Mid-roll the counter shows a balance between the two, then it lands on the new one.
    EXPECT_GT(ui.feedback->shownCoins(), after);
    EXPECT_LT(ui.feedback->shownCoins(), before);
    // A little longer than the third of a second the roll takes, so it must have finished.
    Run(0.4f);
    EXPECT_FALSE(ui.feedback->rolling());
    CounterChars buf;
    // The balance is read again here instead of using the value from right after the tap, so money
    // that arrives during the roll does not break the comparison.
    EXPECT_EQ(ui.coinText1->text,
              CounterText(GameManager::Instance->coinCount, DeviceNumberFormat(*rt_), buf));
}

TEST_F(FactorySceneTest, CameraCarriesTheControllerAndThePanCorners) {
    Open();
    Camera* camera = rt_->mainCamera();
    ASSERT_NE(camera, nullptr);
    GameObject& cam = camera->gameObject();
    auto* scroll = cam.GetComponent<CamScrollScript>();
    ASSERT_NE(scroll, nullptr);
    // Exact comparison is right here: the corners are carried over from the layout without
    // arithmetic.
    EXPECT_EQ(scroll->p0, layout_.camera.p0);
    EXPECT_EQ(scroll->p1, layout_.camera.p1);
    ASSERT_EQ(cam.GetComponent<GameScript>(), GameScript::Instance);
    EXPECT_EQ(GameScript::Instance->sceneIdx, 0);
    // Three places exist from the start although two lines are still hidden; their places hold
    // null until they start.
    EXPECT_EQ(GameScript::Instance->productionLines.size(), 3u);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->coinCount, 50.0f);  // the first line's starting money
}

TEST_F(FactorySceneTest, EveryLineHasTheLayoutItsComponentsRead) {
    Open();
    // Both hidden lines have to be shown before the loop below, which uses Line without a null
    // check.
    Reveal(1);
    Reveal(2);
    // Heads and their signs belong to the machine, which shows once the station is bought.
    GameManager::Instance->addCoin(1.0e9f);
    for (int i = 0; i < 3; ++i) {
        for (ProductionStationScript* st : Line(i)->stationList) st->UnlockField(true);
    }
    Run(0.1f);
    // Collects the station identifiers across all lines, not per line. An insert that adds nothing
    // means two stations share one, and whatever is stored under it would be mixed up.
    std::set<std::string> ids;
    for (const LineLayout& l : layout_.lines) {
        SCOPED_TRACE(l.name);
        ProductionLineScript* line = Line(l.lineIdx);
        ASSERT_NE(line, nullptr) << "line not registered";
        GameObject& root = line->gameObject();
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(root.child(i), nullptr);
            EXPECT_EQ(root.child(i)->name, "Lane" + std::to_string(i));
            // Only the first lane is open on a new line; the other four exist but stay inactive
            // until they are bought.
            EXPECT_EQ(root.child(i)->activeSelf(), i == 0);
        }
        ASSERT_NE(line->productHolder, nullptr);
        EXPECT_EQ(line->lineLen, l.lineLen);
        // Lane sign: buy button with its price, a second button; speed button with its price.
        ASSERT_NE(line->lineCanvas, nullptr);
        ASSERT_NE(ButtonOn(line->lineCanvas->child(0)), nullptr);
        ASSERT_NE(ButtonOn(line->lineCanvas->child(1)), nullptr);
        // The sign offers the second lane, so its price is one step above the start: a start of
        // 100 and a step of 50 would give the label for 150. The expected text goes through the
        // same shortener as the game's.
        std::string lanePrice = "$";
        lanePrice += ProductionStationScript::MoneyShortener(
            static_cast<float>(l.lanePrice.start + l.lanePrice.step), NumberFormat());
        EXPECT_EQ(LabelUnder(line->lineCanvas->child(0)->child(0))->text, lanePrice);
        ASSERT_NE(line->speedBt, nullptr);
        EXPECT_EQ(LabelUnder(line->speedBt->gameObject().child(0))->text.front(), '$');
        // The lane sign sits on the next lane's head.
        const glm::vec3 sign = line->lineCanvas->transform.position();
        // Lanes lie one unit apart towards negative x, starting at the product holder. With the
        // holder at x = 4 the second lane is at 3, and that is where the sign for buying it
        // stands.
        EXPECT_NEAR(sign.x, line->productHolder->position().x - 1.0f, 1e-4f);
        ASSERT_EQ(line->moneyEarningAnimators.size(), 5u);
        for (Animator* popup : line->moneyEarningAnimators) {
            ASSERT_NE(popup, nullptr);
            EXPECT_NE(LabelUnder(popup->gameObject().child(0)), nullptr);
        }
        ASSERT_NE(line->fakeFieldManager, nullptr);
        EXPECT_EQ(line->fakeFieldManager->fakeBoxes.size(), 5u);
        ASSERT_NE(line->fakeFieldManager->truck, nullptr);
        EXPECT_EQ(line->fakeFieldManager->truck->clips.at(0).trigger, "work");

        ASSERT_EQ(line->stationList.size(), l.stations.size());
        for (ProductionStationScript* st : line->stationList) {
            SCOPED_TRACE(st->stationName);
            EXPECT_TRUE(ids.insert(st->stationId()).second) << "shared identifier";
            EXPECT_EQ(st->stationId(),
                      keys::StationId(st->transform().position(), l.lineIdx, NumberFormat()));
            ASSERT_NE(st->animator, nullptr);
            ASSERT_EQ(st->subMachineList.size(), 5u);
            // The last station of a line has no machine, signs or heads to buy, so only the checks
            // above apply to it.
            if (st->isFinalStation) continue;
            ASSERT_NE(st->machine, nullptr);
            EXPECT_TRUE(st->machine->gameObject().activeSelf());
            ASSERT_NE(st->unlockBt, nullptr);
            // The scripts reach sign parts by child position: child 0 is the main buy button and
            // child 1 the second one. The order in which the builder adds them is therefore part
            // of the contract.
            EXPECT_EQ(&st->unlockBt->gameObject(), st->unlockCanvas->child(0));
            EXPECT_NE(ButtonOn(st->unlockCanvas->child(1)), nullptr);
            EXPECT_NE(LabelUnder(st->unlockBt->gameObject().child(0)), nullptr);
            EXPECT_NE(LabelUnder(st->speedBt->gameObject().child(0)), nullptr);
            for (int lane = 0; lane < 5; ++lane) {
                const auto& sm = st->subMachineList[lane];
                SubMachineHeadScript* head = sm.Head();
                ASSERT_NE(head, nullptr);
                EXPECT_EQ(head->itemList.size(), 6u);
                ASSERT_NE(head->moneyCanvas, nullptr) << "no +$ pop-up";
                EXPECT_NE(LabelUnder(head->moneyCanvas->gameObject().child(0)), nullptr);
                // The head hangs over its lane at the station.
                const glm::vec3 at = sm.model->position();
                // Same spacing as for the lane sign: the head of lane 3 hangs three units below
                // the holder's x. Only x and z are compared; the height is left free.
                EXPECT_NEAR(at.x, line->productHolder->position().x - lane, 1e-4f);
                EXPECT_NEAR(at.z, st->transform().position().z, 1e-4f);
                ASSERT_NE(sm.unlockBt, nullptr);
                EXPECT_NE(LabelUnder(sm.unlockBt->gameObject().child(0)), nullptr);
                ASSERT_NE(sm.unlockBt->gameObject().child(1), nullptr);
                EXPECT_FALSE(sm.unlockBt->gameObject().child(1)->activeSelf());
                // Level -1 marks a head whose lane is not open yet and 0 a head that is there but
                // not upgraded. Opening the lane moves it from -1 to 0, and the first upgrade from
                // 0 to 1.
                EXPECT_EQ(sm.level, lane == 0 ? 0 : -1);
                EXPECT_EQ(sm.unlockCanvas->activeInHierarchy(), lane == 0);
            }
        }
        std::vector<ProductCheckerScript*> checkers;
        root.GetComponentsInChildren(checkers);
        ASSERT_EQ(checkers.size(), 2u);
        // With exactly two volumes, differing flags mean one of each kind: one boxes items and the
        // other does not. Their order in the list does not matter.
        EXPECT_NE(checkers[0]->isBoxer, checkers[1]->isBoxer);
        for (ProductCheckerScript* c : checkers) {
            ASSERT_NE(c->pressAnim, nullptr);
            auto* volume = c->gameObject().GetComponent<BoxCollider>();
            ASSERT_NE(volume, nullptr);
            // The volumes must be triggers, so that items pass through them and are noticed
            // instead of being stopped.
            EXPECT_TRUE(volume->isTrigger);
        }
    }
}

TEST_F(FactorySceneTest, TheSignsButtonsRunThePurchases) {
    Open();
    GameManager::Instance->addCoin(1.0e6f);
    // The refresh that follows every finished item; the stations also refresh on their own.
    GameScript::Instance->UpdateButtons();
    Run(0.2f);
    ProductionLineScript* line = Line(0);
    ProductionStationScript* bottler = Station(0, "Bottler");
    ASSERT_NE(bottler, nullptr);

    Click(bottler->unlockBt);
    EXPECT_TRUE(bottler->unlocked());
    Run(0.2f);
    Click(bottler->speedBt);
    // One speed purchase on a freshly bought station ends at level 2, whereas the line's own speed
    // below ends at 1 after its first purchase. The two counters do not start from the same
    // number.
    EXPECT_EQ(bottler->level, 2);
    Click(bottler->subMachineList[0].unlockBt);
    EXPECT_EQ(bottler->subMachineList[0].level, 1);

    Click(ButtonOn(line->lineCanvas->child(0)));
    EXPECT_EQ(line->lineCount, 2);
    Run(0.6f);  // the line refreshes its signs half a second after a lane purchase
    Click(ButtonOn(line->lineCanvas->child(1)));
    EXPECT_EQ(line->lineCount, 3);
    Run(0.6f);
    Click(line->speedBt);
    EXPECT_EQ(line->lineLevel, 1);
    // Opened lanes show their belts and their heads' signs.
    EXPECT_TRUE(line->gameObject().child(2)->activeSelf());
    // Three lanes are open now, so the head at index 2 has its sign. Buying there takes it from -1
    // to 0, as in the layout test.
    Click(bottler->subMachineList[2].unlockBt);
    EXPECT_EQ(bottler->subMachineList[2].level, 0);
}

TEST_F(FactorySceneTest, ABoughtLineMakesPaysAndShipsItems) {
    Open();
    ProductionStationScript* bottler = Station(0, "Bottler");
    // No money is added: the starting balance has to pay for the first machine. The wait lets the
    // station refresh its button, which Click requires to be enabled.
    Run(0.2f);
    Click(bottler->unlockBt);
    // Read after the purchase, so the later comparison measures only what the line earned and not
    // what the station cost.
    const float afterPurchase = GameManager::Instance->coinCount;
    // Long enough for items to travel the whole belt, be paid for and reach the end. A slower belt
    // or a longer line would need more time here.
    Run(25.0f);
    EXPECT_GT(GameManager::Instance->coinCount, afterPurchase);
    ProductionLineScript* line = Line(0);
    EXPECT_GT(line->moneyEarningAnimators[0]->TriggerCount("show2"), 0);
    EXPECT_GT(bottler->subMachineList[0].Head()->moneyCanvas->TriggerCount("show"), 0);
    EXPECT_GT(line->fakeFieldManager->idx, 0);
    // Bottled items are boxed, the empty ones smashed, both by the end-of-lane volumes.
    std::vector<ProductCheckerScript*> checkers;
    line->gameObject().GetComponentsInChildren(checkers);
    for (ProductCheckerScript* c : checkers) EXPECT_GT(c->pressAnim->TriggerCount("press"), 0);
    // The head rail follows the station's clock.
    const float rail = bottler->machine->gameObject().child(0)->transform.localPosition.y;
    // The rail moves between 0.95 and 1.3 in local height; the small margin allows for rounding at
    // both ends.
    EXPECT_GE(rail, 0.95f - 1e-4f);
    EXPECT_LE(rail, 1.3f + 1e-4f);
    EXPECT_GT(bottler->animator->GetFloat("time"), 0.0f);
}

TEST_F(FactorySceneTest, HiddenLinesStartWhenShown) {
    Open();
    EXPECT_EQ(Line(1), nullptr);
    EXPECT_EQ(Line(2), nullptr);
    Reveal(1);
    ASSERT_NE(Line(1), nullptr);
    EXPECT_EQ(Line(1)->stationList.size(), layout_.Line(1)->stations.size());
    EXPECT_EQ(Line(2), nullptr);
    Run(0.6f);
    EXPECT_TRUE(UIManager::Instance->productPanel->child(1)->activeSelf());
}

TEST_F(FactorySceneTest, ProgressPartsFindWhatTheirContractsRead) {
    Open();
    UIManager& ui = *UIManager::Instance;
    // Drag input with markers that never catch the pointer.
    ASSERT_NE(Controller::Instance, nullptr);
    ASSERT_NE(ui.joystickStart, nullptr);
    ASSERT_NE(ui.joystickEnd, nullptr);
    EXPECT_FALSE(ui.joystickStart->raycastTarget);
    EXPECT_FALSE(ui.joystickEnd->raycastTarget);
    ASSERT_NE(AdManagerScript::Instance, nullptr);
    EXPECT_FALSE(AdManagerScript::Instance->inert());

    // One upgrade category per department after the factory's own, rows for the largest.
    InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
    ASSERT_NE(system, nullptr);
    // Category 0 is the factory's own, so the department at index k belongs to category k + 1.
    // Three departments need four categories.
    ASSERT_EQ(system->upgrades.size(), layout_.office.departments.size() + 1);
    size_t largest = 0;
    for (const auto& c : system->upgrades) largest = std::max(largest, c.upgradeDatas.size());
    GameObject* rows = ui.inGameUpgContainer;
    // One set of rows serves whichever category is open, so there must be at least as many rows as
    // the largest category has upgrades; more rows than that are fine.
    ASSERT_GE(rows->childCount(), static_cast<int>(largest));
    for (int p = 0; p < rows->childCount(); ++p) {
        auto* row = rows->child(p)->GetComponent<IncomeUpgBtScript>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->idx, p);
        ASSERT_TRUE(row->icon && row->text0 && row->text1 && row->progress && row->buyBt);
        GameObject& bt = row->buyBt->gameObject();
        ASSERT_NE(bt.child(1), nullptr);
        EXPECT_NE(LabelUnder(bt.child(0)), nullptr);
    }
    ASSERT_NE(ui.upgradeBt->child(2), nullptr);
    ASSERT_NE(ui.officeButton->child(2), nullptr);

    // Departments by type, each with its sign looks and a tappable building.
    auto& departments = GameScript::Instance->departmentScriptList;
    ASSERT_EQ(departments.size(), layout_.office.departments.size());
    for (size_t k = 0; k < departments.size(); ++k) {
        DepartmentScript* d = departments[k];
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type, static_cast<int>(k) + 1);
        GameObject* bt = d->gameObject().child(0)->child(0);
        ASSERT_NE(ButtonOn(bt), nullptr);
        ASSERT_NE(bt->child(2), nullptr);
        EXPECT_NE(LabelUnder(d->gameObject().child(0)->child(2)), nullptr);
        GameObject* building = d->gameObject().child(1);
        EXPECT_NE(building->GetComponent<BuildingScript>(), nullptr);
        ASSERT_NE(building->GetComponent<BoxCollider>(), nullptr);
        // Unlike the volumes at the end of a line, a building's collider is solid.
        EXPECT_FALSE(building->GetComponent<BoxCollider>()->isTrigger);
        EXPECT_FALSE(building->activeSelf());
    }
    // Only the first department's building is required to have a second child, so the others are
    // not checked for it.
    EXPECT_NE(departments[0]->gameObject().child(1)->child(1), nullptr);

    // Fields open the hidden lines; their signs carry the price and a second button.
    auto& fields = GameScript::Instance->unlockFactroyScriptList;
    ASSERT_EQ(fields.size(), layout_.fields.size());
    for (FactoryUnlockFieldScript* f : fields) {
        // The field's own number decides which line it opens, not its place in the list.
        EXPECT_EQ(f->factory, rt_->Find(LineRootName(f->factoryIdx)));
        ASSERT_NE(ButtonOn(f->button->child(0)), nullptr);
        EXPECT_NE(LabelUnder(f->button->child(0)->child(0)), nullptr);
        EXPECT_NE(ButtonOn(f->button->child(1)), nullptr);
        EXPECT_NE(f->tutorialHand, nullptr);
    }

    std::vector<NewFactoryBtScript*> next;
    rt_->Find("Progress")->GetComponentsInChildren(next, true);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->targetScene, 2);
    EXPECT_NE(LabelUnder(next[0]->gameObject().child(1)), nullptr);
    ASSERT_EQ(next[0]->nextLevelButtons.size(), 1u);
    EXPECT_EQ(next[0]->nextLevelButtons[0]->GetComponent<FactoryChangeScript>()->targetScene, 2);

    // Maker tools: the capture panel waits inactive, the editor behind its tap area.
    GameObject* creative = rt_->Find("CreativePanel");
    ASSERT_NE(creative, nullptr);
    EXPECT_FALSE(creative->activeSelf());
    EXPECT_NE(creative->GetComponent<CreativeScript>(), nullptr);
    ASSERT_NE(SpecialEditorScript::Instance, nullptr);
    GameObject* tap = rt_->Find("EditorTapArea");
    ASSERT_NE(tap, nullptr);
    auto* helper = tap->GetComponent<SpecicalEditorHelperScript>();
    ASSERT_NE(helper, nullptr);
    // The tap area opens the whole editor panel, which is the parent of its first canvas, and the
    // panel must start out hidden.
    EXPECT_EQ(helper->target, SpecialEditorScript::Instance->canv1->gameObject().parent());
    EXPECT_FALSE(helper->target->activeSelf());
    EXPECT_EQ(SpecialEditorScript::Instance->unstableSliders.size(), 2u);
    ASSERT_NE(rt_->Find("Editor"), nullptr);
    EXPECT_NE(rt_->Find("Editor")->GetComponent<EditorScript>(), nullptr);
}

TEST_F(FactorySceneTest, CapturePanelSwitchesTheScenesOwnObjects) {
    Open();
    Reveal(1);
    Reveal(2);
    UIManager& ui = *UIManager::Instance;
    CreativeScript& capture = *rt_->Find("CreativePanel")->GetComponent<CreativeScript>();
    // One row ties together a place in the capture panel's element list, the switch that flips it
    // and the scene object expected there. Index 3 has no row in this table.
    struct Case {
        int element;
        void (CreativeScript::*flip)();
        GameObject* expected;
    };
    const Case cases[] = {
        {0, &CreativeScript::ShowHideMute, ui.settingsBt},
        {1, &CreativeScript::ShowHideIncome, &ui.incomeRateText->gameObject()},
        {2, &CreativeScript::ShowHideMoney, ui.coinText1->gameObject().parent()},
        {4, &CreativeScript::ShowHideRewardedBts, ui.rwButtons[0]->parent()},
        {5, &CreativeScript::ShowHideRewardIncome, ui.rwButtons[0]},
        {6, &CreativeScript::ShowHideRewardSpeed, ui.rwButtons[1]},
        {7, &CreativeScript::ShowHideGround, rt_->Find("Floor")},
    };
    for (const Case& c : cases) {
        GameObject* element = capture.elements[static_cast<size_t>(c.element)];
        // Comparing first and testing for null afterwards matters: if both sides were null the
        // comparison would pass, and the next line stops the test before the object is used.
        ASSERT_EQ(element, c.expected) << "element " << c.element;
        ASSERT_NE(element, nullptr) << "element " << c.element;
        // Each switch is compared with the state before it and flipped twice, so the test works
        // whether an element starts shown or hidden, and leaves it as it was for the next row.
        const bool before = element->activeInHierarchy();
        (capture.*c.flip)();
        EXPECT_NE(element->activeInHierarchy(), before) << "element " << c.element;
        (capture.*c.flip)();
        EXPECT_EQ(element->activeInHierarchy(), before) << "element " << c.element;
    }
    // Both reward buttons hang under one parent, so element 4 hides them together while elements 5
    // and 6 hide them one at a time.
    EXPECT_EQ(ui.rwButtons[1]->parent(), capture.elements[4]) << "one holder for both";

    // Groups that stand once per line or station, switched through their lists.
    ASSERT_EQ(capture.truckList.size(), 3u);
    ASSERT_EQ(capture.spawnBoxList.size(), 3u);
    ASSERT_FALSE(capture.stationNameList.empty());
    for (auto [flip, list] :
         {std::pair{&CreativeScript::ShowHideStationNames, &capture.stationNameList},
          std::pair{&CreativeScript::ShowHideTrucks, &capture.truckList},
          std::pair{&CreativeScript::ShowHideSpawnBox, &capture.spawnBoxList}}) {
        (capture.*flip)();
        for (GameObject* o : *list) EXPECT_FALSE(o->activeSelf()) << o->name;
        (capture.*flip)();
        for (GameObject* o : *list) EXPECT_TRUE(o->activeSelf()) << o->name;
    }

    // Open, the panel's buy-sign switch shows every sign and hides them again.
    ProductionStationScript* station = nullptr;
    // Takes the last station that is not the final one, since a final station has no signs to
    // switch.
    for (ProductionStationScript* s : Line(0)->stationList) {
        if (!s->isFinalStation) station = s;
    }
    ASSERT_NE(station, nullptr);
    capture.gameObject().SetActive(true);
    capture.ShowHideUpgradeBts();
    EXPECT_TRUE(Line(0)->lineCanvas->activeSelf());
    EXPECT_TRUE(station->unlockCanvas->activeSelf());
    EXPECT_TRUE(station->speedCanvas->activeSelf());
    capture.ShowHideUpgradeBts();
    EXPECT_FALSE(Line(0)->lineCanvas->activeSelf());
    EXPECT_FALSE(station->unlockCanvas->activeSelf());
}

TEST_F(FactorySceneTest, TheOpenEditorLeavesTheFloorToTheFingerAndCentresItsSliders) {
    Open();
    SpecialEditorScript& editor = *SpecialEditorScript::Instance;
    GameObject& panel = *editor.canv1->gameObject().parent();
    panel.SetActive(true);
    Run(0.1f);
    const glm::vec2 screen = rt_->screenSize();
    // Walks up from the object itself to the root, so the panel counts as part of the editor too.
    auto inEditor = [&](const GameObject* o) {
        for (; o != nullptr; o = o->parent()) {
            if (o == &panel) return true;
        }
        return false;
    };
    // Looks through all hits and returns the first that belongs to the editor. Other interface
    // elements at the same point, such as the ordinary buttons, are passed over and do not count
    // against the editor.
    auto editorHit = [&](glm::vec2 at) {
        std::vector<RaycastResult> hits;
        rt_->ui().Raycast(at, screen, hits);
        for (const RaycastResult& h : hits) {
            if (inEditor(h.gameObject)) return h.gameObject;
        }
        // The cast is needed because a lambda with a deduced return type must return the same type
        // everywhere, and a bare nullptr has a type of its own.
        return static_cast<GameObject*>(nullptr);
    };
    // Its controls keep to the upper half; the floor below takes drags as usual.
    for (float y : {0.1f, 0.3f, 0.45f}) {
        const GameObject* hit = editorHit({screen.x * 0.5f, screen.y * y});
        EXPECT_EQ(hit, nullptr) << "at " << y << ": " << (hit ? hit->name : "");
    }
    // A copy, so that adding the exit button does not change the editor's own list.
    std::vector<GameObject*> controls = editor.camRotPos;
    controls.push_back(rt_->Find("Exit"));
    for (GameObject* control : controls) {
        ASSERT_NE(control, nullptr);
        Rect r;
        ASSERT_TRUE(UiSystem::ScreenRect(*control, screen, r));
        EXPECT_GE(r.min.y, screen.y * 0.5f) << control->name;
        // The hit at its centre must be the control itself, which shows that no other part of the
        // editor lies over it.
        EXPECT_EQ(editorHit(r.center()), control) << control->name;
    }

    // Every shift slider starts in its middle, which is no change, and says its range.
    CamScrollScript& cam = *rt_->mainCamera()->gameObject().GetComponent<CamScrollScript>();
    // Copied by value, because the slider below writes to the camera's own corner.
    const glm::vec3 p0 = cam.p0;
    for (GameObject* holder : editor.camRotPos) {
        Slider& slider = *holder->GetComponent<Slider>();
        EXPECT_EQ(slider.value, 0.5f) << holder->name;
        GameObject* label = holder->parent()->Find(holder->name + "Label");
        ASSERT_NE(label, nullptr) << holder->name;
        EXPECT_NE(label->GetComponent<Text>()->text.find("| 0 |"), std::string::npos);
    }
    Slider& panX = *editor.camRotPos[0]->GetComponent<Slider>();
    panX.SetValue(1.0f);
    // Full right shifts the corner by +10 and the middle by nothing. Going back to 0.5 has to
    // restore the old value exactly, so the shift is taken from the starting position and does not
    // add up over several moves.
    EXPECT_FLOAT_EQ(cam.p0.x, p0.x + 10.0f);
    panX.SetValue(0.5f);
    EXPECT_FLOAT_EQ(cam.p0.x, p0.x);
    // The field of view starts, and resets, at the scene's own start value.
    EXPECT_EQ(editor.unstableSliders[0]->value, layout_.camera.fieldOfView);
    // Moves the field of view away from the start first, so the reset has something to undo.
    editor.CamFovChange(80.0f);
    editor.ResetToDefaults();
    EXPECT_EQ(rt_->mainCamera()->fieldOfView, layout_.camera.fieldOfView);
}

TEST_F(FactorySceneTest, HudButtonsOpenUpgradesAndGlideToTheOffice) {
    Open();
    UIManager& ui = *UIManager::Instance;
    ui.upgradeBt->SetActive(true);
    Click(ButtonOn(ui.upgradeBt));
    EXPECT_TRUE(ui.inGameUpgradePanel->activeSelf());
    EXPECT_EQ(InGameUpgradeSystem::Instance->activeUpg, 0);
    Click(ButtonOn(ui.inGameCloseBt));

    auto* scroll = rt_->mainCamera()->gameObject().GetComponent<CamScrollScript>();
    ASSERT_NE(scroll->factorySite, nullptr);
    EXPECT_EQ(scroll->factorySite->position(), layout_.office.position);
    ui.officeButton->SetActive(true);
    Click(ButtonOn(ui.officeButton));
    Run(3.0f);
    const glm::vec3 at = rt_->mainCamera()->gameObject().transform.position();
    // The camera only has to arrive close to the office: a glide may still be settling after three
    // seconds, so half a unit of distance is allowed.
    EXPECT_LT(glm::distance(at, layout_.office.position), 0.5f);
}

TEST_F(FactorySceneTest, BuyingAFieldRevealsAndRunsItsLine) {
    Open();
    EXPECT_EQ(Line(1), nullptr);
    GameManager::Instance->addCoin(1.0e7f);
    GameScript::Instance->UpdateButtons();
    Run(0.2f);
    FactoryUnlockFieldScript* field = nullptr;
    for (FactoryUnlockFieldScript* f : GameScript::Instance->unlockFactroyScriptList)
        if (f->factoryIdx == 1) field = f;
    ASSERT_NE(field, nullptr);
    const float before = GameManager::Instance->coinCount;
    Click(ButtonOn(field->button->child(0)));
    EXPECT_TRUE(field->unlocked());
    // The paid price is read after the purchase, so this also relies on the field's price staying
    // the same once it is bought.
    EXPECT_FLOAT_EQ(GameManager::Instance->coinCount,
                    before - static_cast<float>(field->GetPrice()));
    EXPECT_FALSE(field->button->activeSelf());
    Run(0.2f);
    ASSERT_NE(Line(1), nullptr);
    ProductionStationScript* first = Line(1)->stationList[0];
    // The line was shown by the purchase, so its stations have only just started. They need this
    // time to see the balance and enable the sign that is clicked next.
    Run(0.2f);
    Click(first->unlockBt);
    Run(25.0f);
    EXPECT_GT(Line(1)->moneyEarningAnimators[0]->TriggerCount("show2"), 0);
}

TEST_F(FactorySceneTest, StartSceneOpensTheFirstFactory) {
    // The start scene is loaded directly, and within the six steps after it the runtime must have
    // moved on to build index 1 by itself.
    rt_->LoadScene(0);
    Run(0.1f);
    EXPECT_EQ(rt_->activeSceneIndex(), 1);
    ASSERT_NE(Line(0), nullptr);
}

TEST_F(FactorySceneTest, LaterFactoriesRunTheirOwnLinesWithWaysBackAndOn) {
    for (int buildIndex = 2; buildIndex <= 4; ++buildIndex) {
        SCOPED_TRACE(buildIndex);
        Open(buildIndex);
        Run(0.2f);
        ASSERT_NE(GameScript::Instance, nullptr);
        EXPECT_EQ(GameScript::Instance->sceneIdx, buildIndex - 1);
        // Lines are numbered through all factories, three to each. Build index 3 gives first = 6:
        // the list has 9 places, of which only number 6 is filled at the start.
        const int first = 3 * (buildIndex - 1);
        ASSERT_EQ(GameScript::Instance->productionLines.size(), static_cast<size_t>(first + 3));
        // Only this factory's driving line runs from the start; the others wait for fields.
        for (int i = 0; i < first + 3; ++i) EXPECT_EQ(Line(i) != nullptr, i == first) << i;
        EXPECT_EQ(GameScript::Instance->unlockFactroyScriptList.size(), 2u);
        // Its departments stand at their types, after null places for the earlier factories';
        // its categories likewise, after the factory's own.
        const auto& departments = GameScript::Instance->departmentScriptList;
        ASSERT_EQ(departments.size(), static_cast<size_t>(first + 3));
        const auto& categories = InGameUpgradeSystem::Instance->upgrades;
        // One more than the departments, for the factory's own category. With build index 2 there
        // are 7: number 0 is filled, 1 to 3 are empty places for the earlier factory, and 4 to 6
        // belong to this one.
        ASSERT_EQ(categories.size(), static_cast<size_t>(first + 4));
        EXPECT_FALSE(categories[0].upgradeDatas.empty());
        for (int k = 0; k < first + 3; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(departments[k] != nullptr, k >= first);
            EXPECT_EQ(categories[k + 1].upgradeDatas.empty(), k < first);
            if (k >= first) {
                EXPECT_EQ(departments[k]->type, k + 1);
                // Only the first of them leads the player into the office.
                EXPECT_EQ(departments[k]->FirstOfItsFactory(), k == first);
                if (k != first) {
                    EXPECT_FALSE(departments[k]->focusWhenBuyable);
                }
            }
        }

        GameObject* back = rt_->Find("DoorBack");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetComponent<FactoryChangeScript>()->targetScene, buildIndex - 1);
        EXPECT_NE(back->GetComponent<BoxCollider>(), nullptr);
        std::vector<NewFactoryBtScript*> next;
        rt_->Find("Progress")->GetComponentsInChildren(next, true);
        // The last factory has no further one to offer, so the button must be missing there and
        // not merely hidden; the search includes inactive objects.
        ASSERT_EQ(next.size(), buildIndex < 4 ? 1u : 0u);
        if (!next.empty()) {
            EXPECT_EQ(next[0]->targetScene, buildIndex + 1);
        }

        // The driving line earns once its first machine is bought.
        GameManager::Instance->addCoin(1.0e7f);
        GameScript::Instance->UpdateButtons();
        Run(0.2f);
        // Line and station pointers are fetched anew in each round, because opening the next
        // factory replaces the objects of the one before.
        Click(Line(first)->stationList[0]->unlockBt);
        Run(20.0f);
        EXPECT_GT(Line(first)->moneyEarningAnimators[0]->TriggerCount("show2"), 0);
    }
}

TEST_F(FactorySceneTest, BrokenLayoutBuildsNothing) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "fillworks-broken-layout";
    std::filesystem::create_directories(dir / "factories");
    // The file is valid JSON but lacks the lines, so it is the layout check that must fail and not
    // the parser.
    std::ofstream(dir / "factories" / "factory1.json") << R"({"buildIndex": 1, "sceneIdx": 0})";
    // Redirects the asset lookup for the whole process, which is why it is undone before the test
    // ends. The fixture has already read its own layout from the real folder by now.
    setenv("FILLWORKS_ASSETS", dir.c_str(), 1);
    try {
        BuildFactoryScene(*rt_, 0);
        ADD_FAILURE() << "built a factory from a broken file";
    } catch (const LayoutError& e) {
        // The error must name the missing field, so that whoever edits a layout can find the
        // mistake.
        EXPECT_EQ(e.field(), "lines");
    }
    unsetenv("FILLWORKS_ASSETS");
    std::filesystem::remove_all(dir);
    // No scene was opened before, so a count of zero shows that the failure came before any object
    // stayed behind, not halfway through a build.
    EXPECT_EQ(rt_->objectCount(), 0u);
}

}  // namespace
}  // namespace fw::content

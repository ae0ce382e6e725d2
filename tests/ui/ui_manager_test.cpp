// The interface manager: settings at start-up, the toggles, reward popups and the pointer test.
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "core/game_script.h"
#include "core/test_services.h"

namespace fw {
namespace {

// Drives the interface manager inside a simulated game world and checks what it leaves in
// preferences, audio and scene objects. A test calls Build() itself rather than relying on SetUp,
// so it can write preferences first and have start-up read them. Until then ui is null; afterwards
// it points at the manager made by the world. Time moves only when a test steps or runs the world.
// The second fixture adds a message banner to the same set-up.
class UIManagerTest : public ::testing::Test {
protected:
    void Build() {
        world.Build([&] { ui = &world.MakeUi(); });
        world.Step();
    }
    // Which face of a toggle button shows: 0, 1, or -1 when not exactly one.
    static int Face(const GameObject* button) {
        const bool on = button->child(0)->activeSelf();
        const bool off = button->child(1)->activeSelf();
        // Both children shown or both hidden gives -1, so expecting 0 or 1 also proves that the
        // other face is hidden.
        return on == off ? -1 : (on ? 0 : 1);
    }

    test::GameWorld world;
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, FirstStartHasSoundAndHapticsOn) {
    Build();
    EXPECT_EQ(UIManager::Instance, ui);
    EXPECT_FALSE(ui->blockPopup);
    EXPECT_EQ(world.rt().audio().masterVolume, 1.0f);
    EXPECT_TRUE(ui->hapticEnabled);
    EXPECT_EQ(Face(ui->btSound), 0);
    EXPECT_EQ(Face(ui->hapticBt), 0);
}

TEST_F(UIManagerTest, StoredSettingsAreRestored) {
    // Must be written before Build(), because the manager takes its settings from the preferences
    // as it starts.
    world.prefs().SetInt("volume", 0);
    world.prefs().SetInt("haptic", 0);
    Build();
    EXPECT_EQ(world.rt().audio().masterVolume, 0.0f);
    EXPECT_FALSE(ui->hapticEnabled);
    EXPECT_EQ(Face(ui->btSound), 1);
    EXPECT_EQ(Face(ui->hapticBt), 1);
}

TEST_F(UIManagerTest, HapticsAreOnOnlyForExactlyOne) {
    // A stored 2 tells the two rules apart: it is not 1, so haptics are off, yet it is non-zero,
    // so the button shows face 0. With 0 or 1 both rules would agree.
    world.prefs().SetInt("haptic", 2);
    Build();
    EXPECT_FALSE(ui->hapticEnabled);
    // The button's look follows "non-zero", as it always has.
    EXPECT_EQ(Face(ui->hapticBt), 0);
}

TEST_F(UIManagerTest, TogglesFlipStoreAndRefreshTheirLook) {
    Build();
    ui->btSoundClick();
    EXPECT_EQ(world.rt().audio().masterVolume, 0.0f);
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(world.prefs().GetInt("volume", -1), 0);
    EXPECT_EQ(Face(ui->btSound), 1);
    ui->btSoundClick();
    EXPECT_EQ(world.rt().audio().masterVolume, 1.0f);
    EXPECT_EQ(world.prefs().GetInt("volume", -1), 1);
    EXPECT_EQ(Face(ui->btSound), 0);

    ui->hapticBtClick();
    EXPECT_FALSE(ui->hapticEnabled);
    EXPECT_EQ(world.prefs().GetInt("haptic", -1), 0);
    EXPECT_EQ(Face(ui->hapticBt), 1);
    ui->hapticBtClick();
    EXPECT_TRUE(ui->hapticEnabled);
    EXPECT_EQ(Face(ui->hapticBt), 0);
}

TEST_F(UIManagerTest, MutedSceneHandsTheSettingToTheNextScene) {
    // Entry 1 makes a second manager and points ui at it, so the checks after LoadScene(1) read
    // the new scene's button and not the one that was clicked.
    world.rt().SetBuildList({[](Runtime&) {}, [&](Runtime&) { ui = &world.MakeUi(); }});
    Build();
    ui->btSoundClick();
    world.rt().LoadScene(1);
    world.Step();
    EXPECT_EQ(world.rt().audio().masterVolume, 0.0f);
    EXPECT_EQ(Face(ui->btSound), 1);
}

TEST_F(UIManagerTest, RewardPopupCannotBeDismissedInItsFirstThreeSeconds) {
    Build();
    Button* dismiss = ui->rwHideBt->GetComponent<Button>();
    ui->ShowPopup(1);
    EXPECT_TRUE(ui->blockPopup);
    EXPECT_TRUE(ui->rwHideBt->activeSelf());
    EXPECT_TRUE(ui->rwPopUps[1]->activeSelf());
    EXPECT_FALSE(ui->rwPopUps[0]->activeSelf());
    EXPECT_FALSE(dismiss->interactable);
    // 2.9 s and then 0.2 s more bracket the three-second limit: still locked at 2.9, open by 3.1.
    world.RunSeconds(2.9f);
    EXPECT_FALSE(dismiss->interactable);
    world.RunSeconds(0.2f);
    EXPECT_TRUE(dismiss->interactable);

    // Popup 0 is opened by hand, next to popup 1 from ShowPopup, to show that hiding closes both
    // and not just the one shown last.
    ui->rwPopUps[0]->SetActive(true);
    ui->HideRewardPopup();
    EXPECT_FALSE(ui->blockPopup);
    EXPECT_FALSE(ui->rwHideBt->activeSelf());
    EXPECT_FALSE(ui->rwPopUps[0]->activeSelf());
    EXPECT_FALSE(ui->rwPopUps[1]->activeSelf());
}

TEST_F(UIManagerTest, OfflineButtonsCloseThePanel) {
    Build();
    ui->offlienIncomePanel->SetActive(true);
    ui->OfflineIncomeBtClick(false);
    EXPECT_FALSE(ui->offlienIncomePanel->activeSelf());
    // The first click closed the panel, so it is opened again; otherwise the check for true would
    // pass without the click doing anything.
    ui->offlienIncomePanel->SetActive(true);
    ui->OfflineIncomeBtClick(true);
    EXPECT_FALSE(ui->offlienIncomePanel->activeSelf());
}

TEST_F(UIManagerTest, PointerTestLooksOnlyAtTheUiLayer) {
    auto hit = [](int layer) { return RaycastResult{nullptr, layer, 1}; };
    EXPECT_FALSE(UIManager::IsPointerOverUIElement({}));
    EXPECT_FALSE(UIManager::IsPointerOverUIElement({hit(Layers::Default)}));
    // One hit on the UI layer is enough, even when it is not first in the list.
    EXPECT_TRUE(UIManager::IsPointerOverUIElement({hit(Layers::Default), hit(Layers::UI)}));
}

TEST_F(UIManagerTest, PointerOverAHudElementBlocksTheTap) {
    // Without a manager no run's pointer is in reach.
    EXPECT_FALSE(UIManager::IsPointerOverUIElement());
    Build();
    GameObject* panel = nullptr;
    world.Build([&] {
        GameObject& canvas = world.Object("hud");
        canvas.AddComponent<Canvas>();
        panel = &world.Object("panel", &canvas);
        panel->AddComponent<Image>();
    });
    world.Step();
    world.rt().input().PointerMove({540.0f, 960.0f});
    // The panel already lies under the pointer but is not on the UI layer yet. Changing only its
    // layer turns the answer to true, and deactivating it turns it back.
    EXPECT_FALSE(UIManager::IsPointerOverUIElement());
    panel->layer = Layers::UI;
    EXPECT_TRUE(UIManager::IsPointerOverUIElement());
    panel->SetActive(false);
    EXPECT_FALSE(UIManager::IsPointerOverUIElement());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Gives the manager a banner with two texts, an animator and a three-colour palette, all wired up
// inside the build callback before the first step. The colours are pure red, green and blue, so a
// test can tell from a text's colour which index was used.
class MessageBannerTest : public ::testing::Test {
protected:
    void Build() {
        world.Build([&] {
            ui = &world.MakeUi();
            GameObject& banner = world.Object("comboPanel", &ui->gameObject(), false);
            shadow = &world.With<Text>("Shadow", &banner);
            text = &world.With<Text>("Text", &banner);
            banner.AddComponent<Animator>();
            ui->comboPanel = &banner;
            ui->comboColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
        });
        world.Step();
    }

    test::GameWorld world;
    UIManager* ui = nullptr;
    Text* text = nullptr;
    Text* shadow = nullptr;
};

TEST_F(MessageBannerTest, ShowsTheTextInItsColourWithAHalfShadow) {
    Build();
    ui->showComboText("Ad not ready!", 2);
    EXPECT_TRUE(ui->comboPanel->activeSelf());
    EXPECT_EQ(text->text, "Ad not ready!");
    EXPECT_EQ(text->color, Color(0, 0, 1, 1));
    // The shadow halves all four channels, alpha included: blue (0, 0, 1, 1) becomes (0, 0, 0.5,
    // 0.5).
    EXPECT_EQ(shadow->color, Color(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(ui->comboPanel->GetComponent<Animator>()->TriggerCount("show"), 1);
}

TEST_F(MessageBannerTest, AFailingSaveIsSaidOncePerOutage) {
    Build();
    world.prefs().failWrites = true;
    // No test code calls showComboText here; stepping the world with failing writes has to bring
    // up the message.
    world.Step();
    EXPECT_EQ(text->text, "Progress is not being saved!");
    // Emptied by hand so that a repeated message would show up as new text.
    text->text.clear();
    world.Step();
    EXPECT_TRUE(text->text.empty()) << "said again while the same outage lasts";
    world.prefs().failWrites = false;
    // This step with working writes ends the outage; without it the next failure would count as
    // the same one and stay silent.
    world.Step();
    world.prefs().failWrites = true;
    world.Step();
    EXPECT_EQ(text->text, "Progress is not being saved!");
}

TEST_F(MessageBannerTest, NegativeIndexPicksAnyPaletteColourIncludingTheLast) {
    Build();
    std::array<bool, 3> seen{};
    // The pick is random, so it is repeated: with an even choice among three, the chance of
    // missing a given colour in 200 draws is (2/3)^200, practically zero.
    for (int i = 0; i < 200; ++i) {
        ui->showComboText("hi", -1);
        for (size_t c = 0; c < seen.size(); ++c) {
            if (text->color == ui->comboColors[c]) seen[c] = true;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
}  // namespace fw

// The heads-up interface: money and income at the top, boosts on the left, the upgrade, office
// and factory buttons at the bottom, and the popups that open over everything.
#include "content/hud_builder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/preference_store.h"
#include "progression/in_game_upgrade_system.h"
#include "progression/income_upg_bt_script.h"
#include "ui/hud_feedback.h"

namespace fw::content {
namespace {

using namespace palette;

// A two-look toggle: child 0 is the "on" look, child 1 the "off" look.
GameObject& Toggle(UiBuilder& ui, GameObject& parent, std::string_view name, const Place& place,
                   std::string_view label, std::function<void()> onClick) {
    // A click only runs onClick; nothing here swaps the looks, so the code behind the handler has
    // to show one child and hide the other.
    Button& b = ui.ButtonBox(parent, name, place, kPanelLight, std::move(onClick));
    GameObject& o = b.gameObject();
    // Both labels fill the same rectangle, so they would overprint each other if shown together.
    // "Off" starts hidden, and the toggle therefore reads ON until something sets it from the real
    // state.
    ui.Label(o, "On", {{0.5f, 0.5f}, {0, 0}, place.size}, fmt::format("{}: ON", label), 44,
             kDarkText);
    ui.Label(o, "Off", {{0.5f, 0.5f}, {0, 0}, place.size}, fmt::format("{}: OFF", label), 44, kRed)
        .gameObject()
        .SetActive(false);
    return o;
}

// Popup frame: a shade over the screen and a card in the middle.
GameObject& PopupCard(UiBuilder& ui, GameObject& root, std::string_view name, glm::vec2 size,
                      std::string_view title) {
    // The card hangs under the shade, so switching the returned shade on or off shows or hides the
    // whole popup. Callers add their content to the card, not to the shade.
    GameObject& shade = ui.Stretch(root, name);
    shade.AddComponent<Image>().color = kShade;
    Image& card = ui.Panel(shade, "Card", {{0.5f, 0.5f}, {0, 0}, size}, kPanelLight);
    // The title keeps 30 units free at each side: a card 760 wide gets a title 700 wide.
    ui.Label(card.gameObject(), "Title", {{0.5f, 1.0f}, {0, -80}, {size.x - 60, 90}}, title, 64,
             kDarkText);
    shade.SetActive(false);
    return shade;
}

// Works only on what PopupCard returned: it relies on the card being the first child of the shade,
// and it dereferences that child without a check.
GameObject& Card(GameObject& popup) {
    return *popup.child(0);
}

// The rising banner: shown by code, the "show" clip takes it away again.
void AddBannerAnimation(GameObject& panel) {
    auto& anim = panel.AddComponent<Animator>();
    AnimationClip clip;
    clip.name = "show";
    clip.trigger = "show";
    clip.duration = 1.6f;
    AnimationTrack hide;
    // The value holds at 1 until the key at 0.99 and reaches 0 at 1.0. The middle key squeezes the
    // drop into the last hundredth; with the two outer keys alone it could spread over the whole
    // stretch.
    hide.property = AnimationTrack::Property::Active;
    hide.keys = {{0.0f, 1.0f, 0, 0}, {0.99f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}};
    clip.tracks = {hide};
    anim.clips.push_back(std::move(clip));
}

// The office button's call for attention: "officeButton" pulses it until "stop" sets it back.
void AddAttentionAnimation(GameObject& button) {
    auto& anim = button.AddComponent<Animator>();
    AnimationClip pulse;
    pulse.name = "officeButton";
    pulse.trigger = "officeButton";
    pulse.duration = 0.9f;
    pulse.loop = true;
    AnimationTrack grow;
    grow.property = AnimationTrack::Property::Scale;
    grow.keys = {{0.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.12f, 1.12f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    pulse.tracks = {grow};
    AnimationClip stop;
    stop.name = "stop";
    stop.trigger = "stop";
    stop.duration = 0.05f;
    AnimationTrack rest;
    rest.property = AnimationTrack::Property::Scale;
    rest.keys = {{0.0f, 1.0f, 1.0f, 1.0f}};
    stop.tracks = {rest};
    anim.clips = {std::move(pulse), std::move(stop)};
}

// Row p of the upgrade panel, laid out as income_upg_bt_script.h lists it.
void BuildUpgradeRow(UiBuilder& ui, GameObject& rows, int p) {
    const float h = InGameUpgradeSystem::kRowHeight;
    GameObject& row =
        ui.Rect(rows, fmt::format("Row{}", p),
                {{0.5f, 1.0f},
                 {0, -InGameUpgradeSystem::kRowMargin - h * (static_cast<float>(p) + 0.5f)},
                 {860, h - 20}});
    row.AddComponent<Image>().color = Color(0.9f, 0.91f, 0.94f, 1.0f);
    auto& script = row.AddComponent<IncomeUpgBtScript>();
    script.idx = p;
    script.icon = &ui.Panel(row, "Icon", {{0.0f, 0.5f}, {100, 0}, {150, 150}}, kOrange);
    script.text0 =
        &ui.Label(row, "Title", {{0.0f, 1.0f}, {380, -45}, {420, 60}}, "", 44, kDarkText);
    script.text1 = &ui.Label(row, "Effect", {{0.0f, 0.5f}, {380, 0}, {420, 50}}, "", 34, kBlue);
    ui.Panel(row, "BarBg", {{0.0f, 0.0f}, {380, 40}, {420, 26}}, kShade);
    script.progress = &ui.Panel(row, "Bar", {{0.0f, 0.0f}, {380, 40}, {420, 26}}, kGreen);
    script.progress->fillAmount = 0.0f;
    IncomeUpgBtScript* rowScript = &script;
    Button& buy = ui.ButtonBox(row, "Buy", {{1.0f, 0.5f}, {-130, 0}, {220, 140}}, kGreen,
                               [rowScript] { rowScript->Click(); });
    GameObject& price = ui.Rect(buy.gameObject(), "Price", {{0.5f, 0.5f}, {0, 0}, {220, 140}});
    ui.Label(price, "Label", {{0.5f, 0.5f}, {0, 0}, {210, 120}}, "$", 44, kText);
    GameObject& video = ui.Rect(buy.gameObject(), "Video", {{0.5f, 0.5f}, {0, 0}, {220, 140}});
    video.AddComponent<Image>().color = kPurple;
    ui.Label(video, "Label", {{0.5f, 0.5f}, {30, 0}, {140, 120}}, "AD", 48, kGold);
    ui.Panel(video, "Icon", {{0.5f, 0.5f}, {-48, 0}, {60, 60}}, kGold).sprite = "video";
    video.SetActive(false);
    script.buyBt = &buy;
}

// One method per part of the interface, called in the order of the canvas's children; each
// registers its elements on the interface manager.
class HudBuilder {
public:
    HudBuilder(UiBuilder& ui, UIManager& manager, const HudOptions& options)
        : ui_(ui), m_(manager), options_(options), root_(ui.Canvas("HUD")) {}

    GameObject& Build() {
        Money();
        SettingsButton();
        Boosts();
        ProductShortcuts();
        BottomRow();
        BannerStrip();
        // The modal panels come last: drawn over the whole display, each one's shade takes
        // every tap outside its card.
        UpgradePanel();
        RewardOffers();
        OfflineIncome();
        RateUs();
        SettingsPanel();
        AdBreak();
        MessageBanner();
        Joystick();
        return root_;
    }

private:
    // Money and income, top centre.
    void Money() {
        // Right of the boost buttons in the top bar, left of the settings button.
        Image& moneyBg = ui_.Panel(root_, "Money", {{0.5f, 1.0f}, {135, -110}, {500, 150}}, kPanel);
        ui_.Panel(moneyBg.gameObject(), "Coin", {{0.0f, 0.5f}, {80, 10}, {80, 80}}, kGold).sprite =
            "coin";
        m_.coinText1 = &ui_.Label(moneyBg.gameObject(), "CoinText",
                                  {{0.5f, 0.5f}, {50, 14}, {360, 90}}, "0", 76, kText);
        m_.incomeRateText = &ui_.Label(moneyBg.gameObject(), "IncomeRate",
                                       {{0.5f, 0.0f}, {50, 30}, {360, 50}}, "$0 /s", 38, kGold);
        auto& feedback = root_.AddComponent<HudFeedback>();
        feedback.counter = m_.coinText1;
        feedback.purchaseSound = &Sound("purchase", 0.6f);
        feedback.deniedSound = &Sound("no", 0.4f);  // soft: it answers a mistake
        m_.feedback = &feedback;
    }

    AudioSource& Sound(std::string_view clip, float volume) {
        auto& source = root_.AddComponent<AudioSource>();
        source.clip = std::string(clip);
        source.volume = volume;
        return source;
    }

    // Settings, top right; the panel it opens is built with the other modal panels.
    void SettingsButton() {
        m_.settingsBt =
            &ui_.ButtonBox(root_, "SettingsBt", {{1.0f, 1.0f}, {-90, -110}, {120, 120}}, kPanel,
                           [mgr = mgr_] { SetActive(mgr->settingsPanel, true); })
                 .gameObject();
        ui_.Label(*m_.settingsBt, "Icon", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, "=", 70, kText);
    }

    void SettingsPanel() {
        GameObject& settingsPanel = PopupCard(ui_, root_, "SettingsPanel", {760, 1160}, "Settings");
        m_.settingsPanel = &settingsPanel;
        GameObject& card = Card(settingsPanel);
        m_.btSound = &Toggle(ui_, card, "SoundBt", {{0.5f, 1.0f}, {0, -240}, {560, 120}}, "Sound",
                             [mgr = mgr_] { mgr->btSoundClick(); });
        m_.hapticBt = &Toggle(ui_, card, "HapticBt", {{0.5f, 1.0f}, {0, -390}, {560, 120}},
                              "Vibration", [mgr = mgr_] { mgr->hapticBtClick(); });
        m_.privacyBt = &ui_.ButtonBox(card, "PrivacyBt", {{0.5f, 1.0f}, {0, -540}, {560, 120}},
                                      kPanelLight, [mgr = mgr_] { mgr->privacyBtClick(); })
                            .gameObject();
        ui_.Label(*m_.privacyBt, "Label", {{0.5f, 0.5f}, {0, 0}, {560, 120}}, "Privacy", 44, kBlue);
        SaveBackupRows(card);
        GameObject& closeSettings =
            ui_.ButtonBox(card, "Close", {{0.5f, 0.0f}, {0, 110}, {400, 120}}, kBlue,
                          [&settingsPanel] { settingsPanel.SetActive(false); })
                .gameObject();
        ui_.Label(closeSettings, "Label", {{0.5f, 0.5f}, {0, 0}, {400, 120}}, "Close", 48, kText);
    }

    // The player's backup: export and import side by side, how the last one went, a warning
    // while nothing is being saved, and the build's version.
    void SaveBackupRows(GameObject& card) {
        const auto half = [&](std::string_view name, float x, std::string_view label,
                              std::function<void()> onClick) {
            Button& b = ui_.ButtonBox(card, name, {{0.5f, 1.0f}, {x, -690}, {270, 120}}, kBlue,
                                      std::move(onClick));
            ui_.Label(b.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {250, 110}}, label, 38,
                      kText);
        };
        half("ExportSaveBt", -145, "Export save", [mgr = mgr_] { mgr->exportSaveBtClick(); });
        half("ImportSaveBt", 145, "Import save", [mgr = mgr_] { mgr->importSaveBtClick(); });
        m_.saveNoteText =
            &ui_.Label(card, "SaveNote", {{0.5f, 1.0f}, {0, -805}, {700, 90}}, "", 30, kBlue);
        m_.saveStatusLine = &ui_.Label(card, "SaveStatus", {{0.5f, 1.0f}, {0, -885}, {700, 50}},
                                       platform::kSaveFailedMessage, 34, kRed)
                                 .gameObject();
        m_.saveStatusLine->SetActive(false);
        m_.versionText =
            &ui_.Label(card, "Version", {{0.5f, 1.0f}, {0, -950}, {700, 44}}, "", 30, kDarkText);
    }

    // Boosts, in the top bar left of the money: rewarded buttons, and in each one's place while
    // it runs its icon with the time left. Nothing of them reaches down over the floor.
    void Boosts() {
        const char* boostNames[2] = {"x1.5 Income", "x1.5 Speed"};
        const Color boostColors[2] = {kGreen, kPurple};
        const char* boostSprites[2] = {"income", "speed"};
        // One holder for both, so the capture panel can take them out of a shot at once.
        // A point at the top-left corner rather than a full-screen holder: anchored to a corner,
        // it stays inside a notched screen's safe area with the buttons it carries.
        GameObject& rewards = ui_.Rect(root_, "RewardButtons", {{0.0f, 1.0f}, {0, 0}, {0, 0}});
        for (int i = 0; i < 2; ++i) {
            const Place at{
                {0.0f, 1.0f}, {105.0f + 200.0f * static_cast<float>(i), -110}, {190, 150}};
            Button& rw = ui_.ButtonBox(rewards, fmt::format("RewardBt{}", i), at, boostColors[i],
                                       [mgr = mgr_, i] { mgr->RewardBtClick(i); });
            ui_.Label(rw.gameObject(), "Ad", {{0.5f, 1.0f}, {22, -40}, {100, 50}}, "AD", 34, kGold);
            ui_.Panel(rw.gameObject(), "Video", {{0.5f, 1.0f}, {-34, -40}, {44, 44}}, kGold)
                .sprite = "video";
            ui_.Label(rw.gameObject(), "Label", {{0.5f, 0.0f}, {0, 40}, {184, 56}}, boostNames[i],
                      28, kText);
            rw.gameObject().SetActive(false);
            m_.rwButtons.push_back(&rw.gameObject());

            // The boost's icon over its name, the time left in a bar along the bottom.
            Image& icon = ui_.Panel(root_, fmt::format("BoostIcon{}", i), at, kPanel);
            ui_.Panel(icon.gameObject(), "Icon", {{0.5f, 1.0f}, {0, -38}, {56, 56}}, boostColors[i])
                .sprite = boostSprites[i];
            ui_.Label(icon.gameObject(), "Label", {{0.5f, 0.5f}, {0, -10}, {180, 44}},
                      boostNames[i], 30, kText);
            ui_.Panel(icon.gameObject(), "BarBg", {{0.5f, 0.0f}, {0, 26}, {160, 20}}, kShade);
            Image& bar = ui_.Panel(icon.gameObject(), "Bar", {{0.5f, 0.0f}, {0, 26}, {160, 20}},
                                   boostColors[i]);
            icon.gameObject().SetActive(false);
            m_.activeBoostIcons.push_back(&icon.gameObject());
            m_.activeBoostPb.push_back(&bar);
        }
    }

    // Product shortcuts, right side.
    void ProductShortcuts() {
        GameObject& products =
            // A row above the bottom buttons, over the floor beyond the line's shipping end.
            ui_.Rect(root_, "ProductPanel", {{1.0f, 0.0f}, {-240, 440}, {420, 140}});
        m_.productPanel = &products;
        for (int i = 0; i < options_.lineCount; ++i) {
            // Child i belongs to line i; each factory owns three consecutive line numbers, so its
            // shortcuts take the three places of the panel.
            const int place = i % 3;
            Button& b = ui_.ButtonBox(
                products, fmt::format("Product{}", i),
                {{0.0f, 0.5f}, {70.0f + 140.0f * static_cast<float>(place), 0}, {120, 120}}, kPanel,
                [mgr = mgr_, i] { mgr->ProductBtClick(i); });
            ui_.Label(b.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {120, 120}},
                      fmt::format("{}", place + 1), 56, kText);
            b.gameObject().SetActive(false);
        }
    }

    // Bottom row: upgrade, office, change factory.
    void BottomRow() {
        auto bottomButton = [&](std::string_view name, float x, Color color, std::string_view label,
                                std::string_view icon,
                                std::function<void()> onClick) -> GameObject& {
            Button& b = ui_.ButtonBox(root_, name, {{0.5f, 0.0f}, {x, 260}, {260, 200}}, color,
                                      std::move(onClick));
            GameObject& o = b.gameObject();
            ui_.Panel(o, "Icon", {{0.5f, 0.5f}, {0, 30}, {90, 90}}, kPanelLight).sprite = icon;
            ui_.Label(o, "Label", {{0.5f, 0.0f}, {0, 40}, {250, 60}}, label, 38, kText);
            GameObject& badge =
                ui_.Panel(o, "Badge", {{1.0f, 1.0f}, {-20, -20}, {56, 56}}, kRed).gameObject();
            ui_.Label(badge, "Mark", {{0.5f, 0.5f}, {0, 0}, {56, 56}}, "!", 44, kText);
            badge.SetActive(false);
            return o;
        };
        m_.upgradeBt = &bottomButton("UpgradeBt", -320, kOrange, "Upgrades", "upgrades",
                                     [mgr = mgr_] { mgr->UpgBtClick(); });
        m_.upgradeBt->SetActive(false);
        m_.officeButton =
            &bottomButton("OfficeBt", 0, kBlue, "Office", "office", options_.onOffice);
        AddAttentionAnimation(*m_.officeButton);
        m_.officeButton->SetActive(false);

        Button& change =
            ui_.ButtonBox(root_, "ChangeFactoryBt", {{0.5f, 0.0f}, {320, 260}, {260, 200}}, kGreen,
                          [mgr = mgr_] { mgr->ChangeFactoryClick(); });
        m_.changeFactoryBt = &change.gameObject();
        for (int i = 0; i < options_.factoryCount; ++i) {
            // Marker i is shown while factory i is on screen.
            ui_.Label(change.gameObject(), fmt::format("Factory{}", i),
                      {{0.5f, 0.5f}, {0, 30}, {250, 80}}, fmt::format("Factory {}", i + 1), 40,
                      kText)
                .gameObject()
                .SetActive(false);
        }
        ui_.Label(change.gameObject(), "Label", {{0.5f, 0.0f}, {0, 40}, {250, 60}}, "Next >", 36,
                  kGold);
        change.gameObject().SetActive(false);
    }

    // Advert banner strip at the bottom edge.
    void BannerStrip() {
        m_.bannerBg = &ui_.Panel(root_, "BannerBg", {{0.5f, 0.0f}, {0, 75}, {1080, 150}}, kShade)
                           .gameObject();
    }

    // Message banner.
    void MessageBanner() {
        GameObject& combo = ui_.Rect(root_, "ComboPanel", {{0.5f, 0.5f}, {0, 520}, {900, 140}});
        // Shown over the panels too, so it never catches the pointer.
        ui_.Label(combo, "Shadow", {{0.5f, 0.5f}, {4, -4}, {900, 140}}, "", 64, kShade)
            .raycastTarget = false;
        ui_.Label(combo, "Text", {{0.5f, 0.5f}, {0, 0}, {900, 140}}, "", 64, kText).raycastTarget =
            false;
        AddBannerAnimation(combo);
        combo.SetActive(false);
        m_.comboPanel = &combo;
        m_.comboColors = {kGold, kGreen, kRed, kBlue, kPurple};
    }

    // Reward offer popups with their shared dismiss button.
    void RewardOffers() {
        const char* offers[2] = {"Income x1.5", "Speed x1.5"};
        for (int i = 0; i < 2; ++i) {
            GameObject& popup =
                PopupCard(ui_, root_, fmt::format("RewardPopup{}", i), {820, 700}, offers[i]);
            ui_.Label(Card(popup), "Body", {{0.5f, 0.5f}, {0, 60}, {720, 200}},
                      "Watch a short video for a boost!", 42, kDarkText);
            Button& watch =
                ui_.ButtonBox(Card(popup), "Watch", {{0.5f, 0.0f}, {0, 150}, {520, 140}}, kGreen,
                              [mgr = mgr_, i] { mgr->RewardBtClickPopUp(i); });
            ui_.Label(watch.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, "Watch", 54,
                      kText);
            m_.rwPopUps.push_back(&popup);
        }
        Button& hide = ui_.ButtonBox(root_, "RewardHideBt", {{0.5f, 0.5f}, {0, -480}, {420, 110}},
                                     kPanel, [mgr = mgr_] { mgr->HideRewardPopup(); });
        ui_.Label(hide.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {420, 110}}, "No, thanks", 42,
                  kText);
        hide.gameObject().SetActive(false);
        m_.rwHideBt = &hide.gameObject();
    }

    // Offline income.
    void OfflineIncome() {
        GameObject& offline =
            PopupCard(ui_, root_, "OfflineIncomePanel", {860, 760}, "Welcome back!");
        m_.offlienIncomePanel = &offline;
        m_.offlieIncomeText = &ui_.Label(Card(offline), "Amount",
                                         {{0.5f, 0.5f}, {0, 80}, {700, 140}}, "$0", 96, kGreen);
        Button& collect =
            ui_.ButtonBox(Card(offline), "Collect", {{0.5f, 0.0f}, {-200, 150}, {340, 140}}, kBlue,
                          [mgr = mgr_] { mgr->OfflineIncomeBtClick(false); });
        ui_.Label(collect.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {340, 140}}, "Collect", 48,
                  kText);
        Button& twice =
            ui_.ButtonBox(Card(offline), "Collect2x", {{0.5f, 0.0f}, {200, 150}, {340, 140}},
                          kGreen, [mgr = mgr_] { mgr->OfflineIncomeBtClick(true); });
        ui_.Label(twice.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {340, 140}}, "x2 (AD)", 48,
                  kText);
    }

    // Rate us.
    void RateUs() {
        GameObject& rate =
            PopupCard(ui_, root_, "RateUsPanel", {820, 640}, "Enjoying the factory?");
        m_.rateUsPanel = &rate;
        ui_.Label(Card(rate), "Hint", {{0.5f, 0.5f}, {0, 60}, {740, 80}},
                  "A rating helps our small team a lot.", 40, kDarkText);
        // Rating closes the panel and releases the popup lock, as "Later" does.
        Button& rateBt = ui_.ButtonBox(Card(rate), "Rate", {{0.5f, 0.0f}, {-190, 140}, {320, 130}},
                                       kGold, [mgr = mgr_, &rate] {
                                           mgr->RateUsPanelClick();
                                           rate.SetActive(false);
                                           mgr->BlockPopup(false);
                                       });
        ui_.Label(rateBt.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {320, 130}}, "Rate us", 46,
                  kDarkText);
        Button& later = ui_.ButtonBox(Card(rate), "Later", {{0.5f, 0.0f}, {190, 140}, {320, 130}},
                                      kPanel, [mgr = mgr_, &rate] {
                                          rate.SetActive(false);
                                          mgr->BlockPopup(false);
                                      });
        ui_.Label(later.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {320, 130}}, "Later", 46,
                  kText);
    }

    // Ad-break notice.
    void AdBreak() {
        GameObject& adBreak = PopupCard(ui_, root_, "AdBreakPanel", {700, 300}, "Ad break...");
        m_.adBreakPanel = &adBreak;
        ui_.Label(Card(adBreak), "Hint", {{0.5f, 0.5f}, {0, -50}, {640, 80}},
                  "Your factory keeps running.", 40, kDarkText);
    }

    // In-game upgrade panel (rows come from the upgrade system).
    void UpgradePanel() {
        GameObject& panels = ui_.Stretch(root_, "InGamePanels");
        m_.inGamePanels = &panels;
        // As tall as its rows need (header above, a margin below), so two rows do not sit in
        // an empty card; a long category still stops short of the screen's edges.
        const float rowsHeight =
            static_cast<float>(options_.upgradeRows) * InGameUpgradeSystem::kRowHeight +
            InGameUpgradeSystem::kRowMargin;
        const float height = std::clamp(180.0f + rowsHeight + 40.0f, 640.0f, 1400.0f);
        GameObject& upgradePanel = PopupCard(ui_, panels, "InGameUpgradePanel", {940, height}, "");
        upgradePanel.SetActive(false);
        m_.inGameUpgradePanel = &upgradePanel;
        Image& header =
            ui_.Panel(Card(upgradePanel), "Header", {{0.5f, 1.0f}, {0, -80}, {940, 160}}, kOrange);
        ui_.Label(header.gameObject(), "Title", {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "Upgrades", 60,
                  kText);
        m_.inGameUpgHeader = &header.gameObject();
        // Hung from its top edge under the header, so the rows stack downwards whatever their
        // count.
        GameObject& rows =
            ui_.Rect(Card(upgradePanel), "Rows", {{0.5f, 1.0f}, {0, -180}, {880, rowsHeight}});
        rows.GetComponent<RectTransform>()->pivot = glm::vec2(0.5f, 1.0f);
        m_.inGameUpgContainer = &rows;
        for (int p = 0; p < options_.upgradeRows; ++p) BuildUpgradeRow(ui_, rows, p);
        Button& closeUpg =
            ui_.ButtonBox(Card(upgradePanel), "Close", {{1.0f, 1.0f}, {-60, -60}, {100, 100}}, kRed,
                          [mgr = mgr_, &upgradePanel] {
                              upgradePanel.SetActive(false);
                              mgr->BlockPopup(false);
                          });
        ui_.Label(closeUpg.gameObject(), "X", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, "X", 56, kText);
        m_.inGameCloseBt = &closeUpg.gameObject();
    }

    // Drag joystick: drawn over everything but never catches the pointer.
    void Joystick() {
        for (Image** marker : {&m_.joystickStart, &m_.joystickEnd}) {
            const bool start = marker == &m_.joystickStart;
            Image& img = ui_.Panel(root_, start ? "JoystickStart" : "JoystickEnd",
                                   {{0.0f, 0.0f}, {0, 0}, start ? glm::vec2(180) : glm::vec2(90)},
                                   start ? kShade : kPanelLight);
            img.raycastTarget = false;
            img.SetEnabled(false);
            *marker = &img;
        }
    }

    UiBuilder& ui_;
    UIManager& m_;
    UIManager* mgr_ = &m_;  // captured by the click handlers, which outlive this builder
    const HudOptions& options_;
    GameObject& root_;
};

}  // namespace

GameObject& BuildHud(UiBuilder& ui, UIManager& manager, const HudOptions& options) {
    return HudBuilder(ui, manager, options).Build();
}

}  // namespace fw::content

// The heads-up interface: money and income at the top, boosts on the left, the upgrade, office
// and factory buttons at the bottom, and the popups that open over everything.
#include "content/hud_builder.h"

#include <fmt/format.h>

#include "progression/in_game_upgrade_system.h"
#include "progression/income_upg_bt_script.h"

namespace fw::content {
namespace {

using namespace palette;

// A two-look toggle: child 0 is the "on" look, child 1 the "off" look.
GameObject& Toggle(UiBuilder& ui, GameObject& parent, std::string_view name, const Place& place,
                   std::string_view label, std::function<void()> onClick) {
    Button& b = ui.ButtonBox(parent, name, place, kPanelLight, std::move(onClick));
    GameObject& o = b.gameObject();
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
    GameObject& shade = ui.Stretch(root, name);
    shade.AddComponent<Image>().color = kShade;
    Image& card = ui.Panel(shade, "Card", {{0.5f, 0.5f}, {0, 0}, size}, kPanelLight);
    ui.Label(card.gameObject(), "Title", {{0.5f, 1.0f}, {0, -80}, {size.x - 60, 90}}, title, 64,
             kDarkText);
    shade.SetActive(false);
    return shade;
}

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
    hide.property = AnimationTrack::Property::Active;
    hide.keys = {{0.0f, 1.0f, 0, 0}, {0.99f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}};
    clip.tracks = {hide};
    anim.clips.push_back(std::move(clip));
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

}  // namespace

GameObject& BuildHud(UiBuilder& ui, UIManager& m, const HudOptions& options) {
    GameObject& root = ui.Canvas("HUD");
    UIManager* mgr = &m;

    // --- money and income, top centre ---
    Image& moneyBg = ui.Panel(root, "Money", {{0.5f, 1.0f}, {0, -110}, {560, 150}}, kPanel);
    ui.Panel(moneyBg.gameObject(), "Coin", {{0.0f, 0.5f}, {80, 10}, {80, 80}}, kGold).sprite =
        "coin";
    m.coinText1 = &ui.Label(moneyBg.gameObject(), "CoinText", {{0.5f, 0.5f}, {40, 14}, {400, 90}},
                            "0", 76, kText);
    m.incomeRateText = &ui.Label(moneyBg.gameObject(), "IncomeRate",
                                 {{0.5f, 0.0f}, {40, 30}, {400, 50}}, "$0 /s", 38, kGold);

    // --- settings, top right ---
    GameObject& settingsPanel = PopupCard(ui, root, "SettingsPanel", {760, 820}, "Settings");
    m.settingsPanel = &settingsPanel;
    m.settingsBt = &ui.ButtonBox(root, "SettingsBt", {{1.0f, 1.0f}, {-90, -110}, {120, 120}},
                                 kPanel, [&settingsPanel] { settingsPanel.SetActive(true); })
                        .gameObject();
    ui.Label(*m.settingsBt, "Icon", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, "=", 70, kText);
    GameObject& card = Card(settingsPanel);
    m.btSound = &Toggle(ui, card, "SoundBt", {{0.5f, 1.0f}, {0, -240}, {560, 120}}, "Sound",
                        [mgr] { mgr->btSoundClick(); });
    m.hapticBt = &Toggle(ui, card, "HapticBt", {{0.5f, 1.0f}, {0, -390}, {560, 120}}, "Vibration",
                         [mgr] { mgr->hapticBtClick(); });
    m.privacyBt =
        &ui.ButtonBox(card, "PrivacyBt", {{0.5f, 1.0f}, {0, -540}, {560, 120}}, kPanelLight, [mgr] {
               mgr->privacyBtClick();
           }).gameObject();
    ui.Label(*m.privacyBt, "Label", {{0.5f, 0.5f}, {0, 0}, {560, 120}}, "Privacy", 44, kBlue);
    GameObject& closeSettings =
        ui.ButtonBox(card, "Close", {{0.5f, 0.0f}, {0, 110}, {400, 120}}, kBlue, [&settingsPanel] {
              settingsPanel.SetActive(false);
          }).gameObject();
    ui.Label(closeSettings, "Label", {{0.5f, 0.5f}, {0, 0}, {400, 120}}, "Close", 48, kText);

    // --- boosts, left side: rewarded buttons, running icons with their bars ---
    const char* boostNames[2] = {"x1.5 Income", "x1.5 Speed"};
    const Color boostColors[2] = {kGreen, kPurple};
    const char* boostSprites[2] = {"income", "speed"};
    for (int i = 0; i < 2; ++i) {
        const float y = -330.0f - 190.0f * static_cast<float>(i);
        Button& rw =
            ui.ButtonBox(root, fmt::format("RewardBt{}", i), {{0.0f, 1.0f}, {130, y}, {220, 160}},
                         boostColors[i], [mgr, i] { mgr->RewardBtClick(i); });
        ui.Label(rw.gameObject(), "Ad", {{0.5f, 1.0f}, {18, -40}, {120, 50}}, "AD", 34, kGold);
        ui.Panel(rw.gameObject(), "Video", {{0.5f, 1.0f}, {-34, -40}, {44, 44}}, kGold).sprite =
            "video";
        ui.Label(rw.gameObject(), "Label", {{0.5f, 0.5f}, {0, -12}, {210, 60}}, boostNames[i], 34,
                 kText);
        rw.gameObject().SetActive(false);
        m.rwButtons.push_back(&rw.gameObject());

        // The boost's icon on the left, its name over the time left on the right.
        Image& icon = ui.Panel(root, fmt::format("BoostIcon{}", i),
                               {{0.0f, 1.0f}, {410, y}, {300, 110}}, kPanel);
        ui.Label(icon.gameObject(), "Label", {{0.5f, 1.0f}, {32, -34}, {224, 50}}, boostNames[i],
                 32, kText);
        ui.Panel(icon.gameObject(), "BarBg", {{0.5f, 0.0f}, {32, 30}, {210, 24}}, kShade);
        Image& bar =
            ui.Panel(icon.gameObject(), "Bar", {{0.5f, 0.0f}, {32, 30}, {210, 24}}, boostColors[i]);
        ui.Panel(icon.gameObject(), "Icon", {{0.0f, 0.5f}, {46, 0}, {68, 68}}, boostColors[i])
            .sprite = boostSprites[i];
        icon.gameObject().SetActive(false);
        m.activeBoostIcons.push_back(&icon.gameObject());
        m.activeBoostPb.push_back(&bar);
    }

    // --- product shortcuts, right side ---
    GameObject& products = ui.Rect(root, "ProductPanel", {{1.0f, 0.5f}, {-90, 200}, {140, 600}});
    m.productPanel = &products;
    for (int i = 0; i < options.lineCount; ++i) {
        // Child i belongs to line i; each factory owns three consecutive line numbers, so its
        // shortcuts take the three places of the panel.
        const int place = i % 3;
        Button& b = ui.ButtonBox(
            products, fmt::format("Product{}", i),
            {{0.5f, 1.0f}, {0, -70.0f - 150.0f * static_cast<float>(place)}, {120, 120}}, kPanel,
            [mgr, i] { mgr->ProductBtClick(i); });
        ui.Label(b.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {120, 120}},
                 fmt::format("{}", place + 1), 56, kText);
        b.gameObject().SetActive(false);
    }

    // --- bottom row: upgrade, office, change factory ---
    auto bottomButton = [&](std::string_view name, float x, Color color, std::string_view label,
                            std::string_view icon, std::function<void()> onClick) -> GameObject& {
        Button& b = ui.ButtonBox(root, name, {{0.5f, 0.0f}, {x, 260}, {260, 200}}, color,
                                 std::move(onClick));
        GameObject& o = b.gameObject();
        ui.Panel(o, "Icon", {{0.5f, 0.5f}, {0, 30}, {90, 90}}, kPanelLight).sprite = icon;
        ui.Label(o, "Label", {{0.5f, 0.0f}, {0, 40}, {250, 60}}, label, 38, kText);
        GameObject& badge =
            ui.Panel(o, "Badge", {{1.0f, 1.0f}, {-20, -20}, {56, 56}}, kRed).gameObject();
        ui.Label(badge, "Mark", {{0.5f, 0.5f}, {0, 0}, {56, 56}}, "!", 44, kText);
        badge.SetActive(false);
        return o;
    };
    m.upgradeBt = &bottomButton("UpgradeBt", -320, kOrange, "Upgrades", "upgrades",
                                [mgr] { mgr->UpgBtClick(); });
    m.upgradeBt->SetActive(false);
    m.officeButton = &bottomButton("OfficeBt", 0, kBlue, "Office", "office", options.onOffice);
    m.officeButton->AddComponent<Animator>();
    m.officeButton->SetActive(false);

    Button& change = ui.ButtonBox(root, "ChangeFactoryBt", {{0.5f, 0.0f}, {320, 260}, {260, 200}},
                                  kGreen, [mgr] { mgr->ChangeFactoryClick(); });
    m.changeFactoryBt = &change.gameObject();
    for (int i = 0; i < options.factoryCount; ++i) {
        // Marker i is shown while factory i is on screen.
        ui.Label(change.gameObject(), fmt::format("Factory{}", i),
                 {{0.5f, 0.5f}, {0, 30}, {250, 80}}, fmt::format("Factory {}", i + 1), 40, kText)
            .gameObject()
            .SetActive(false);
    }
    ui.Label(change.gameObject(), "Label", {{0.5f, 0.0f}, {0, 40}, {250, 60}}, "Next >", 36, kGold);
    change.gameObject().SetActive(false);

    // --- advert banner strip at the bottom edge ---
    m.bannerBg =
        &ui.Panel(root, "BannerBg", {{0.5f, 0.0f}, {0, 75}, {1080, 150}}, kShade).gameObject();

    // --- message banner ---
    GameObject& combo = ui.Rect(root, "ComboPanel", {{0.5f, 0.5f}, {0, 520}, {900, 140}});
    ui.Label(combo, "Shadow", {{0.5f, 0.5f}, {4, -4}, {900, 140}}, "", 64, kShade);
    ui.Label(combo, "Text", {{0.5f, 0.5f}, {0, 0}, {900, 140}}, "", 64, kText);
    AddBannerAnimation(combo);
    combo.SetActive(false);
    m.comboPanel = &combo;
    m.comboColors = {kGold, kGreen, kRed, kBlue, kPurple};

    // --- reward offer popups with their shared dismiss button ---
    const char* offers[2] = {"Income x1.5", "Speed x1.5"};
    for (int i = 0; i < 2; ++i) {
        GameObject& popup =
            PopupCard(ui, root, fmt::format("RewardPopup{}", i), {820, 700}, offers[i]);
        ui.Label(Card(popup), "Body", {{0.5f, 0.5f}, {0, 60}, {720, 200}},
                 "Watch a short video for a boost!", 42, kDarkText);
        Button& watch = ui.ButtonBox(Card(popup), "Watch", {{0.5f, 0.0f}, {0, 150}, {520, 140}},
                                     kGreen, [mgr, i] { mgr->RewardBtClickPopUp(i); });
        ui.Label(watch.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, "Watch", 54,
                 kText);
        m.rwPopUps.push_back(&popup);
    }
    Button& hide = ui.ButtonBox(root, "RewardHideBt", {{0.5f, 0.5f}, {0, -480}, {420, 110}}, kPanel,
                                [mgr] { mgr->HideRewardPopup(); });
    ui.Label(hide.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {420, 110}}, "No, thanks", 42,
             kText);
    hide.gameObject().SetActive(false);
    m.rwHideBt = &hide.gameObject();

    // --- offline income ---
    GameObject& offline = PopupCard(ui, root, "OfflineIncomePanel", {860, 760}, "Welcome back!");
    m.offlienIncomePanel = &offline;
    m.offlieIncomeText =
        &ui.Label(Card(offline), "Amount", {{0.5f, 0.5f}, {0, 80}, {700, 140}}, "$0", 96, kGreen);
    Button& collect =
        ui.ButtonBox(Card(offline), "Collect", {{0.5f, 0.0f}, {-200, 150}, {340, 140}}, kBlue,
                     [mgr] { mgr->OfflineIncomeBtClick(false); });
    ui.Label(collect.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {340, 140}}, "Collect", 48,
             kText);
    Button& twice = ui.ButtonBox(Card(offline), "Collect2x", {{0.5f, 0.0f}, {200, 150}, {340, 140}},
                                 kGreen, [mgr] { mgr->OfflineIncomeBtClick(true); });
    ui.Label(twice.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {340, 140}}, "x2 (AD)", 48, kText);

    // --- rate us ---
    GameObject& rate = PopupCard(ui, root, "RateUsPanel", {820, 640}, "Enjoying the factory?");
    m.rateUsPanel = &rate;
    ui.Label(Card(rate), "Hint", {{0.5f, 0.5f}, {0, 60}, {740, 80}},
             "A rating helps our small team a lot.", 40, kDarkText);
    Button& rateBt = ui.ButtonBox(Card(rate), "Rate", {{0.5f, 0.0f}, {-190, 140}, {320, 130}},
                                  kGold, [mgr] { mgr->RateUsPanelClick(); });
    ui.Label(rateBt.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {320, 130}}, "Rate us", 46,
             kDarkText);
    Button& later = ui.ButtonBox(Card(rate), "Later", {{0.5f, 0.0f}, {190, 140}, {320, 130}},
                                 kPanel, [mgr, &rate] {
                                     rate.SetActive(false);
                                     mgr->BlockPopup(false);
                                 });
    ui.Label(later.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {320, 130}}, "Later", 46, kText);

    // --- ad-break notice ---
    GameObject& adBreak = PopupCard(ui, root, "AdBreakPanel", {700, 300}, "Ad break...");
    m.adBreakPanel = &adBreak;
    ui.Label(Card(adBreak), "Hint", {{0.5f, 0.5f}, {0, -50}, {640, 80}},
             "Your factory keeps running.", 40, kDarkText);

    // --- in-game upgrade panel (rows come from the upgrade system) ---
    GameObject& panels = ui.Stretch(root, "InGamePanels");
    m.inGamePanels = &panels;
    GameObject& upgradePanel = PopupCard(ui, panels, "InGameUpgradePanel", {940, 1400}, "");
    upgradePanel.SetActive(false);
    m.inGameUpgradePanel = &upgradePanel;
    Image& header =
        ui.Panel(Card(upgradePanel), "Header", {{0.5f, 1.0f}, {0, -80}, {940, 160}}, kOrange);
    ui.Label(header.gameObject(), "Title", {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "Upgrades", 60,
             kText);
    m.inGameUpgHeader = &header.gameObject();
    // Hung from its top edge under the header, so the rows stack downwards whatever their count.
    GameObject& rows = ui.Rect(Card(upgradePanel), "Rows", {{0.5f, 1.0f}, {0, -180}, {880, 1100}});
    rows.GetComponent<RectTransform>()->pivot = glm::vec2(0.5f, 1.0f);
    m.inGameUpgContainer = &rows;
    for (int p = 0; p < options.upgradeRows; ++p) BuildUpgradeRow(ui, rows, p);
    Button& closeUpg =
        ui.ButtonBox(Card(upgradePanel), "Close", {{1.0f, 1.0f}, {-60, -60}, {100, 100}}, kRed,
                     [mgr, &upgradePanel] {
                         upgradePanel.SetActive(false);
                         mgr->BlockPopup(false);
                     });
    ui.Label(closeUpg.gameObject(), "X", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, "X", 56, kText);
    m.inGameCloseBt = &closeUpg.gameObject();

    // --- drag joystick: drawn over everything but never catches the pointer ---
    for (Image** marker : {&m.joystickStart, &m.joystickEnd}) {
        const bool start = marker == &m.joystickStart;
        Image& img = ui.Panel(root, start ? "JoystickStart" : "JoystickEnd",
                              {{0.0f, 0.0f}, {0, 0}, start ? glm::vec2(180) : glm::vec2(90)},
                              start ? kShade : kPanelLight);
        img.raycastTarget = false;
        img.SetEnabled(false);
        *marker = &img;
    }

    return root;
}

}  // namespace fw::content

// New-factory button: the one-time purchase of a further factory and its restore.
#include "progression/new_factory_bt_script.h"

#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/price_rule.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_common.h"
#include "ui/ui_manager.h"

namespace fw {

// Sells a factory once per targetScene. The saved flag decides at Start whether the button shows
// its price or reveals the ways in and hides itself. BtClick pays first, then stores the flag and
// does the same reveal; once unlocked, it switches factory instead of charging.
void NewFactoryBtScript::Start() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    if (prefs != nullptr && prefs->GetInt(keys::Factory(targetScene), 0) == 1) {
        unlocked = true;
        ShowWaysIn();
        gameObject().SetActive(false);
        return;
    }
    if (Text* label = production::LabelOf(gameObject().child(1)))
        label->text =
            SuffixPriceText(static_cast<float>(GetPrice()), DeviceNumberFormat(runtime()));
    for (GameObject* way : nextLevelButtons) SetActive(way, false);
}

int NewFactoryBtScript::GetPrice() const {
    return OneTimePriceOf(production::PriceMultiply(), unlockPrice);
}

void NewFactoryBtScript::BtClick() {
    if (unlocked) {
        if (GameScript* gs = GameScript::Instance) gs->ChangeFactory(true);
        return;
    }
    // A refused payment leaves everything as it was, because the flag, the ways in and the event
    // all come after it.
    if (!GameManager::TryPay(GetPrice())) return;
    // Without a store the purchase still counts in memory, until this component is gone.
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        prefs->SetInt(keys::Factory(targetScene), 1);
    unlocked = true;
    ShowWaysIn();
    if (GameScript* gs = GameScript::Instance) gs->NewFactoryEvent();
    gameObject().SetActive(false);
}

void NewFactoryBtScript::ShowWaysIn() {
    for (GameObject* way : nextLevelButtons) SetActive(way, true);
    if (UIManager* ui = UIManager::Instance) SetActive(ui->changeFactoryBt, true);
}

}  // namespace fw

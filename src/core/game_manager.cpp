// Wallet operations; every change of the balance is stored at once (committed at frame end).
#include "core/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "core/scene_links.h"
#include "engine/runtime.h"

namespace fw {
namespace {

constexpr float kMaxBalance = std::numeric_limits<float>::max();
constexpr int kMaxKeys = 3;

// The store of the wallet's runtime: the int helpers are static, the store is the run's.
platform::PreferenceStore* Prefs() {
    const GameManager* wallet = GameManager::Instance;
    return wallet != nullptr ? wallet->runtime().services().prefs : nullptr;
}

}  // namespace

WalletLedger& Ledger(Runtime& runtime) {
    return runtime.RunState<WalletLedger>();
}

void GameManager::Awake() {
    Instance = this;
}

// Clears the pointer only if it is still this wallet, so a successor that has already registered
// keeps its place.
void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        // The balance never drops below 0 and never leaves the float range, so anything else
        // was not written by play.
        coinCount = RestoredAmount(prefs, keys::kCoinCount, 0.0f, 0.0f, kMaxBalance);
        keyCount = RestoredLevel(prefs, keys::kKeyCount, 0, 0, kMaxKeys);
    }
    updateCoinUI();
}

void GameManager::addCoin(float amount, Transform* /*target*/) {
    // A non-finite amount would stay in the balance for good (and be saved).
    if (!std::isfinite(amount)) {
        spdlog::warn("wallet: a non-finite amount ({}) is ignored", amount);
        return;
    }
    const float before = coinCount;
    const float next = coinCount + amount;
    // Written so that NaN ends at 0; a sum past the float range stops at its top.
    coinCount = next >= 0.0f ? std::min(next, kMaxBalance) : 0.0f;
    const double moved = static_cast<double>(coinCount) - before;
    WalletLedger& ledger = Ledger(runtime());
    (moved >= 0.0 ? ledger.earned : ledger.spent) += moved >= 0.0 ? moved : -moved;
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        prefs->SetFloat(keys::kCoinCount, coinCount);
    }
    updateCoinUI();
}

float GameManager::Coins() {
    const GameManager* wallet = Instance;
    return wallet != nullptr ? wallet->coinCount : 0.0f;
}

bool GameManager::TryPay(int price) {
    GameManager* wallet = Instance;
    if (wallet == nullptr || wallet->coinCount < static_cast<float>(price)) return false;
    const float before = wallet->coinCount;
    wallet->addCoin(-static_cast<float>(price));
    // Every purchase pays here, so this is where the display hears of one.
    if (wallet->hud != nullptr) wallet->hud->ShowPurchase(before, wallet->coinCount);
    return true;
}

void GameManager::updateCoinUI() {
    if (hud == nullptr) return;
    // Formatted on the stack: the balance changes with every payout.
    CounterChars buf;
    hud->ShowCoins(CounterText(coinCount, DeviceNumberFormat(runtime()), buf));
}

void GameManager::CalcIncomeRate() {
    if (lastRate == 0.0f) return;
    incomeRate = lastRate * 0.5f;

    GameScript* gs = GameScript::Instance;
    auto& incomes = SceneHelperScript::sceneIncomes;
    const int idx = gs != nullptr ? gs->sceneIdx : -1;
    const bool known = idx >= 0 && idx < SceneHelperScript::kFactoryCount;

    float others = known ? -incomes[idx] : 0.0f;
    for (float v : incomes) others += v;
    if (!known) others = 0.0f;

    if (hud != nullptr)
        hud->ShowIncome(IncomeText(others + incomeRate, DeviceNumberFormat(runtime())));

    platform::PreferenceStore* prefs = runtime().services().prefs;
    if (known && prefs != nullptr) {
        const std::string key = keys::SceneInc(idx);
        const float stored = prefs->GetFloat(key, 0);
        const bool boosted = gs->activeBoost[0] || gs->activeBoost[1];
        if (incomeRate > stored && !boosted &&
            incomeRate < SceneHelperScript::sceneIncomeLimits[idx]) {
            prefs->SetFloat(key, incomeRate);
            incomes[idx] = incomeRate;
        }
    }
    lastRate = 0.0f;
}

void GameManager::addKey() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    const int stored = prefs != nullptr ? prefs->GetInt(keys::kKeyCount, 0) : keyCount;
    // Computed in 64 bits so a stored INT_MAX cannot overflow before the clamp.
    keyCount = static_cast<int>(
        std::clamp(static_cast<long long>(stored) + 1, 0LL, static_cast<long long>(kMaxKeys)));
    if (prefs != nullptr) {
        prefs->SetInt(keys::kKeyCount, keyCount);
        prefs->Save();
    }
}

void GameManager::useKeys() {
    keyCount = 0;
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        prefs->SetInt(keys::kKeyCount, 0);
        prefs->Save();
    }
}

void GameManager::setPref(std::string_view key, int val) {
    if (platform::PreferenceStore* prefs = Prefs()) {
        prefs->SetInt(key, val);
        prefs->Save();
    }
}

int GameManager::getPref(std::string_view key) {
    platform::PreferenceStore* prefs = Prefs();
    return prefs != nullptr ? prefs->GetInt(key, 0) : 0;
}

}  // namespace fw

// The wallet: balance and its display, income measurement and records, keys, int preferences.
#include "core/game_manager.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "content/factory_links.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/scene_helper_script.h"
#include "core/test_services.h"

namespace fw {
namespace {

// Drives the wallet in a small scene and checks it in three places: its fields, the preference
// store and the label texts. Build creates the interface, the controller and the wallet on one
// object, links them and runs one step, so preferences a test needs at start-up have to be written
// before it. Later calls act on the live wallet. Tests that write coinCount or lastRate directly
// do so to reach the display or the measurement without going through addCoin.
class GameManagerTest : public ::testing::Test {
protected:
    // A factory scene with the wallet, the game controller and the interface labels.
    void Build(int sceneIdx = 0) {
        world.Build([&] {
            ui = &world.MakeUi();
            GameObject& o = world.Object("game");
            gs = &o.AddComponent<GameScript>();
            // Set inside the builder, so the index is in place before the first step runs.
            gs->sceneIdx = sceneIdx;
            wallet = &o.AddComponent<GameManager>();
            content::BindFactoryLinks(gs, wallet);
        });
        world.Step();
    }
    const std::string& coinText() const { return ui->coinText1->text; }
    const std::string& incomeText() const { return ui->incomeRateText->text; }

    test::GameWorld world;
    UIManager* ui = nullptr;
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
};

TEST_F(GameManagerTest, StartReadsTheStoredBalanceAndShowsIt) {
    // Has to come before Build, since the balance and keys are read from the store during
    // start-up.
    world.prefs().SetFloat("coinCount", 1500.0f);
    world.prefs().SetInt("keyCount", 2);
    Build();
    EXPECT_EQ(GameManager::Instance, wallet);
    EXPECT_FLOAT_EQ(wallet->coinCount, 1500.0f);
    EXPECT_EQ(wallet->keyCount, 2);
    EXPECT_EQ(coinText(), "1.5K");
}

TEST_F(GameManagerTest, MoneyDisplayUsesStrictBoundsAndWholeCoinsBelowThem) {
    Build();
    // A suffix starts strictly above its bound: 1000 stays "1000" while 1000.5 turns into "1K",
    // and 1000000 is still "1000K". Below that the fraction is cut, so 999.99 gives "999". With a
    // suffix one decimal is rounded, half going up: 1250000 is 1.25 million and shows "1.3M". A
    // zero decimal is dropped.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},        {999.99f, "999"},     {1000.0f, "1000"},
        {1000.5f, "1K"},    {1500.0f, "1.5K"},    {1000000.0f, "1000K"},
        {1000001.0f, "1M"}, {2345678.0f, "2.3M"}, {1250000.0f, "1.3M"},
    };
    for (const auto& [balance, expected] : cases) {
        wallet->coinCount = balance;
        wallet->updateCoinUI();
        EXPECT_EQ(coinText(), expected) << "balance " << balance;
    }
    // The device format supplies the decimal separator, and the next refresh picks it up without a
    // new scene.
    SetDeviceNumberFormat(world.rt(), NumberFormat(","));
    wallet->coinCount = 1500.0f;
    wallet->updateCoinUI();
    EXPECT_EQ(coinText(), "1,5K");
}

TEST_F(GameManagerTest, DamagedStoredBalanceReadsAsZero) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored, loaded;
    };
    // 3.0e38 lies below the float maximum of about 3.4e38, so it is a valid balance and must
    // survive loading. The other four fall back to zero.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {kInf, 0.0f},
                          {-kInf, 0.0f},
                          {-5.0f, 0.0f},
                          {3.0e38f, 3.0e38f}};
    for (const Case& c : cases) {
        // Each case needs its own world because the stored values are read once, at the wallet's
        // start-up.
        test::GameWorld fresh;
        fresh.prefs().SetFloat("coinCount", c.stored);
        fresh.prefs().SetInt("keyCount", 2147483647);
        GameManager* w = nullptr;
        fresh.Build([&] { w = &fresh.Object("game").AddComponent<GameManager>(); });
        fresh.Step();
        EXPECT_EQ(w->coinCount, c.loaded) << "stored " << c.stored;
        // The largest int is cut to the limit of three keys while loading, so a later increment
        // cannot overflow.
        EXPECT_EQ(w->keyCount, 3);
    }
}

TEST_F(GameManagerTest, NonFiniteAmountsNeverReachTheWallet) {
    world.prefs().SetFloat("coinCount", 200.0f);
    Build();
    for (float amount :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // A single NaN or infinity added to the balance would stick to it through all later sums,
        // so the amount has to be dropped before the addition.
        wallet->addCoin(amount);
        EXPECT_EQ(wallet->coinCount, 200.0f) << "amount " << amount;
    }
    // The stored copy is checked too, since a bad value written there would come back at the next
    // start.
    EXPECT_EQ(world.prefs().GetFloat("coinCount", -1.0f), 200.0f);
    // A sum past the float range stops at its top, and stays affordable arithmetic.
    wallet->addCoin(3.0e38f);
    // The first deposit gives about 3.0e38, the 200 being lost in rounding. The second would make
    // 6.0e38, beyond the float range, so the balance stops at the maximum instead of becoming
    // infinity.
    wallet->addCoin(3.0e38f);
    EXPECT_EQ(wallet->coinCount, std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(world.prefs().GetFloat("coinCount", 0.0f)));
    EXPECT_EQ(coinText().find("Inf"), std::string::npos) << coinText();
    // Neighbouring floats at this size lie about 2e31 apart, so taking off 1000 need not change
    // the balance. What counts is that the payment succeeds and the result stays finite.
    EXPECT_TRUE(GameManager::TryPay(1000));
    EXPECT_TRUE(std::isfinite(wallet->coinCount));
}

TEST_F(GameManagerTest, CounterTextIsDefinedForAnyBalance) {
    Build();
    // These balances are written straight into the field, past the checks in addCoin, so the text
    // routine has to cope alone. NaN and negatives show "0". Positive infinity is shown as the
    // float maximum divided by a million, with seven significant digits.
    const std::pair<float, std::string> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {-std::numeric_limits<float>::infinity(), "0"},
        {-1.0e9f, "0"},
        {std::numeric_limits<float>::infinity(), "340282300000000000000000000000000M"},
    };
    for (const auto& [balance, expected] : cases) {
        wallet->coinCount = balance;
        wallet->updateCoinUI();
        EXPECT_EQ(coinText(), expected) << "balance " << balance;
    }
}

TEST_F(GameManagerTest, WithdrawalBeyondTheBalanceLeavesZeroAndStoresIt) {
    world.prefs().SetFloat("coinCount", 200.0f);
    Build();
    // 200 - 500 would be -300; the balance stops at zero, in the field and in the store.
    wallet->addCoin(-500.0f);
    EXPECT_EQ(wallet->coinCount, 0.0f);
    EXPECT_EQ(world.prefs().GetFloat("coinCount", -1.0f), 0.0f);
    EXPECT_EQ(coinText(), "0");
    // The shortfall is not carried over as a debt: the deposit counts from zero and gives 1234,
    // not 934.
    wallet->addCoin(1234.0f);
    EXPECT_EQ(world.prefs().GetFloat("coinCount", -1.0f), 1234.0f);
    EXPECT_EQ(coinText(), "1.2K");
}

// One measurement with its starting record and the outcome. The recorded flag tells whether the
// new rate has to replace the stored one.
struct RecordCase {
    const char* name;
    int sceneIdx;
    float stored;    // "scene_inc" + index before the measurement
    float lastRate;  // credited since the last measurement
    int boost;       // -1: none
    bool recorded;
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter,
// which would otherwise appear as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class IncomeRecordTest : public GameManagerTest,
                         public ::testing::WithParamInterface<RecordCase> {};

// A rate becomes the factory's record when it beats the old one, no boost is running and it is
// below 30000. The displayed rate is updated in every case, so a refused record must not hold back
// the label.
TEST_P(IncomeRecordTest, RecordsOnlyNewUnboostedRatesBelowTheCap) {
    const RecordCase& c = GetParam();
    const std::string key = "scene_inc" + std::to_string(c.sceneIdx);
    world.prefs().SetFloat(key, c.stored);
    Build(c.sceneIdx);
    // Written after Build, so the sums below rest on these numbers whatever start-up left in the
    // static array. The measured factory's slot then gets the same record as the store.
    SceneHelperScript::sceneIncomes = {10.0f, 20.0f, 30.0f, 0.0f};
    SceneHelperScript::sceneIncomes[c.sceneIdx] = c.stored;
    // The measured factory is left out, because its live rate takes the place of its record. For
    // scene 1 the others give 10 + 30 + 0 = 40, and a rate of 100 makes the label show 140.
    float others = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (i != c.sceneIdx) others += SceneHelperScript::sceneIncomes[i];
    }
    if (c.boost >= 0) gs->ActivateBoost(c.boost);

    // Set directly so that the measured credit is exact and the balance stays out of it.
    wallet->lastRate = c.lastRate;
    wallet->CalcIncomeRate();

    // The rate is half of the credited sum: 200 credited gives 100.
    const float rate = c.lastRate * 0.5f;
    EXPECT_FLOAT_EQ(wallet->incomeRate, rate);
    // The credit is consumed by the measurement; left standing, it would be counted again in the
    // next one.
    EXPECT_EQ(wallet->lastRate, 0.0f);
    // The display shows the live rate plus the other factories' records, whatever is recorded.
    EXPECT_EQ(incomeText(), IncomeText(others + rate, NumberFormat()));
    // A record lives in both the store and the static array, and the two must agree whether or not
    // it was replaced.
    const float expected = c.recorded ? rate : c.stored;
    EXPECT_FLOAT_EQ(world.prefs().GetFloat(key, -1.0f), expected);
    EXPECT_FLOAT_EQ(SceneHelperScript::sceneIncomes[c.sceneIdx], expected);
}

// Each refused row isolates one reason. The boost rows reuse the 100 against 15 that NewBest
// accepts, so the boost alone blocks them. EqualToBest measures exactly 100 and needs to be
// strictly higher. The cap rows start from a record of 0: 60000 gives 30000 and is refused, 59998
// gives 29999 and is kept.
INSTANTIATE_TEST_SUITE_P(Rules, IncomeRecordTest,
                         ::testing::Values(RecordCase{"NewBest", 1, 15.0f, 200.0f, -1, true},
                                           RecordCase{"NotABest", 1, 150.0f, 200.0f, -1, false},
                                           RecordCase{"EqualToBest", 1, 100.0f, 200.0f, -1, false},
                                           RecordCase{"IncomeBoost", 1, 15.0f, 200.0f, 0, false},
                                           RecordCase{"SpeedBoost", 2, 15.0f, 200.0f, 1, false},
                                           RecordCase{"AtCap", 0, 0.0f, 60000.0f, -1, false},
                                           RecordCase{"AboveCap", 0, 0.0f, 80000.0f, -1, false},
                                           RecordCase{"JustBelowCap", 0, 0.0f, 59998.0f, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, NothingCreditedKeepsTheIncomeDisplay) {
    Build(1);
    // Marker values that no calculation here would produce, so an unwanted refresh shows up.
    ui->incomeRateText->text = "$7 /s";
    wallet->incomeRate = 3.0f;
    wallet->CalcIncomeRate();
    EXPECT_EQ(incomeText(), "$7 /s");
    EXPECT_EQ(wallet->incomeRate, 3.0f);
    // Not even a zero record may be written, so the key has to stay absent.
    EXPECT_FALSE(world.prefs().HasKey("scene_inc1"));
}

TEST_F(GameManagerTest, KeysClampAtThreeAndEachChangeIsFlushed) {
    Build();
    const int saves = world.prefs().saveCount;
    for (int i = 0; i < 4; ++i) wallet->addKey();
    EXPECT_EQ(wallet->keyCount, 3);
    EXPECT_EQ(world.prefs().GetInt("keyCount", -1), 3);
    // The fourth call changes nothing, as the count is already three, yet it flushes as well: four
    // calls, four saves.
    EXPECT_EQ(world.prefs().saveCount, saves + 4);
    wallet->useKeys();
    EXPECT_EQ(wallet->keyCount, 0);
    EXPECT_EQ(world.prefs().GetInt("keyCount", -1), 0);
    EXPECT_EQ(world.prefs().saveCount, saves + 5);
}

TEST_F(GameManagerTest, AddKeyCountsFromTheStoredValue) {
    Build();
    // Changed behind the wallet's back after start-up. The next addKey takes -5 from the store,
    // adds one and clamps -4 to 0; counting from the field would have given 1.
    world.prefs().SetInt("keyCount", -5);
    wallet->addKey();
    EXPECT_EQ(wallet->keyCount, 0);
}

TEST_F(GameManagerTest, IntPreferenceHelpersUseTheWalletsStore) {
    // Without a wallet there is no run to reach: nothing is read or written.
    world.prefs().SetInt("_bonus", 4);
    // The helpers are static and reach the store through the wallet instance, which does not exist
    // before Build. The write is dropped and the read gives 0, though the store holds 4.
    GameManager::setPref("_bonus", 2);
    EXPECT_EQ(GameManager::getPref("_bonus"), 0);
    EXPECT_EQ(world.prefs().GetInt("_bonus", 0), 4);

    Build();
    const int saves = world.prefs().saveCount;
    EXPECT_EQ(GameManager::getPref("_bonus"), 4);
    // Unlike the key count, a plain preference is not clamped, so a negative value comes back as
    // it was set.
    GameManager::setPref("_bonus", -1);
    EXPECT_EQ(GameManager::getPref("_bonus"), -1);
    EXPECT_EQ(world.prefs().saveCount, saves + 1);
}

}  // namespace
}  // namespace fw

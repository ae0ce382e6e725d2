// The headless simulator end to end: a fresh game earns from its first line and the autoplayer
// spends it; a second run on the same folder resumes with the same purchases; runs repeat
// exactly for a seed.
#include "sim/simulator.h"

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace fw::sim {
namespace {

class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("fillworks-sim-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    ~SimulatorTest() override { std::filesystem::remove_all(dir_); }

    static SimOptions Autoplay(double seconds) {
        SimOptions o;
        o.seconds = seconds;
        o.autoplay = Profile::Greedy;
        return o;
    }

    std::filesystem::path dir_;

    // The analytics lines of the run in dir_, as text.
    std::string Analytics() const { return platform::testing::ReadFile(dir_ / "analytics.jsonl"); }
    static int CountOf(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(SimulatorTest, FreshGameEarnsSpendsAndResumes) {
    SimOptions first = Autoplay(150.0);
    first.dataDir = dir_;
    const SimReport a = RunSimulation(first);

    // Money came from the line, beyond the 50 coins a new player starts with.
    EXPECT_GT(a.itemsPaid, 0);
    EXPECT_GT(a.earned, 50.0);
    ASSERT_FALSE(a.purchases.empty());
    EXPECT_LE(a.purchases.front().t, 15.0) << "a new player must find something to buy at once";
    EXPECT_EQ(a.purchases.front().kind, "station");
    const double prices =
        std::accumulate(a.purchases.begin(), a.purchases.end(), 0.0,
                        [](double s, const PurchaseRecord& p) { return s + p.price; });
    EXPECT_DOUBLE_EQ(a.spent, prices);
    EXPECT_NEAR(a.balance, a.earned - a.spent, 1.0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.db"));

    // The same folder again, without buying: every purchase is back, and no second gift.
    SimOptions again;
    again.seconds = 1.0;
    again.dataDir = dir_;
    const SimReport b = RunSimulation(again);
    EXPECT_EQ(b.levels, a.levels);
    EXPECT_TRUE(b.purchases.empty());
    EXPECT_EQ(b.earned, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(b.balance), static_cast<float>(a.balance));
    EXPECT_EQ(b.level, a.level);
}

TEST_F(SimulatorTest, RunsRepeatForASeed) {
    SimOptions o = Autoplay(90.0);
    o.seed = 3;
    const SimReport a = RunSimulation(o);
    const SimReport b = RunSimulation(o);
    ASSERT_EQ(a.purchases.size(), b.purchases.size());
    for (size_t i = 0; i < a.purchases.size(); ++i) {
        EXPECT_EQ(a.purchases[i].what, b.purchases[i].what);
        EXPECT_EQ(a.purchases[i].t, b.purchases[i].t);
        EXPECT_EQ(a.purchases[i].price, b.purchases[i].price);
    }
    EXPECT_EQ(a.balance, b.balance);
    EXPECT_EQ(a.itemsPaid, b.itemsPaid);
    // The ledger is the run's: the second run starts from nothing without a reset.
    EXPECT_GT(a.earned, 0.0);
    EXPECT_EQ(a.earned, b.earned);
    EXPECT_EQ(a.spent, b.spent);
    EXPECT_EQ(a.frames, 90 * 60);
}

// The same stretch of play at four frame lengths: the same purchases, each in the same second of
// the player's clock or the next (the player shops once a second, and the frames are not cut
// there), and the same earnings within 0.1 %, through boosts, adverts and line-speed purchases.
TEST_F(SimulatorTest, AutoplayDoesNotDependOnTheFrameLength) {
    std::vector<SimReport> runs;
    for (double step : {1.0 / 30, 1.0 / 60, 1.0 / 120, 1.0 / 144}) {
        SimOptions o = Autoplay(500.0);
        o.step = static_cast<float>(step);
        runs.push_back(RunSimulation(o));
    }
    const SimReport& ref = runs[1];
    ASSERT_GT(ref.purchases.size(), 30u);
    for (const SimReport& r : runs) {
        ASSERT_EQ(r.purchases.size(), ref.purchases.size());
        for (size_t i = 0; i < r.purchases.size(); ++i) {
            EXPECT_EQ(r.purchases[i].what, ref.purchases[i].what) << i;
            EXPECT_NEAR(r.purchases[i].t, ref.purchases[i].t, 1.01) << i;
        }
        EXPECT_NEAR(r.earned, ref.earned, 1e-3 * ref.earned);
    }
}

TEST_F(SimulatorTest, JsonReportCarriesEveryField) {
    SimReport r;
    r.purchases.push_back({1.0, "station", "line 0 Bottler", 15});
    r.levels.emplace_back("line0.lanes", 1);
    const auto j = nlohmann::json::parse(ReportJson(r));
    for (const char* key : {"simSeconds", "frames", "wallSeconds", "balance", "incomeRate", "level",
                            "itemsPaid", "earned", "spent", "purchases", "levels"})
        EXPECT_TRUE(j.contains(key)) << key;
    const auto& p = j["purchases"].at(0);
    EXPECT_EQ(p["kind"], "station");
    EXPECT_EQ(p["what"], "line 0 Bottler");
    EXPECT_EQ(p["price"], 15);
    EXPECT_EQ(p["t"], 1.0);
    EXPECT_EQ(j["levels"]["line0.lanes"], 1);
    // Steps not reached are null; the lists are empty, not absent.
    const auto& m = j["milestones"];
    EXPECT_TRUE(m["factory2"].is_null());
    EXPECT_TRUE(m["firstPurchase"].is_null());
    EXPECT_EQ(m["lineFields"], nlohmann::json::array());

    r.milestones.firstPurchase = 1.0;
    r.milestones.factory[0] = 2400.0;
    r.milestones.departments = {300.0, 900.0};
    r.milestones.longestWaitFirstHour = 42.0;
    const auto k = nlohmann::json::parse(ReportJson(r))["milestones"];
    EXPECT_EQ(k["firstPurchase"], 1.0);
    EXPECT_EQ(k["factory2"], 2400.0);
    EXPECT_TRUE(k["factory3"].is_null());
    EXPECT_EQ(k["departments"], (nlohmann::json{300.0, 900.0}));
    EXPECT_EQ(k["longestWaitFirstHour"], 42.0);
}

TEST_F(SimulatorTest, ClockMovesWithTheRunAndTimeAwayBringsTheOfflineOffer) {
    SimOptions first = Autoplay(420.0);
    first.dataDir = dir_;
    const SimReport a = RunSimulation(first);
    EXPECT_GT(a.videosStarted, 0);
    EXPECT_GT(a.gameSeconds, a.simSeconds) << "boosts and upgrades make game time run faster";
    ASSERT_FALSE(a.purchases.empty());
    EXPECT_LE(a.purchases.back().t, 420.0);
    EXPECT_GE(a.purchases.back().gameT, a.purchases.back().t);
    const std::string log = Analytics();
    // The analytics lines carry the simulated clock: the last one stands minutes after the first.
    const auto stamp = [&log](size_t at) {
        const size_t t = log.find("\"time\":\"", at) + 8;
        return std::stoi(log.substr(t + 11, 2)) * 60 + std::stoi(log.substr(t + 14, 2));
    };
    const int minutes = (stamp(log.rfind("{\"kind\"")) - stamp(0) + 24 * 60) % (24 * 60);
    EXPECT_GE(minutes, 6);
    EXPECT_LE(minutes, 8);
    EXPECT_EQ(CountOf(log, "ad_not_ready"), 0) << "no tap while a video plays";

    // Straight after: no hour has passed, no offer. Three hours away: the offer, taken.
    SimOptions back;
    back.seconds = 20.0;
    back.autoplay = Profile::Casual;
    back.dataDir = dir_;
    EXPECT_EQ(RunSimulation(back).offlineOffersTaken, 0);
    back.awayHours = 3.0;
    const SimReport c = RunSimulation(back);
    EXPECT_EQ(c.offlineOffersTaken, 1);
    EXPECT_GT(c.earned, 0.0);
}

TEST_F(SimulatorTest, ProfilesShopWithAndWithoutVideos) {
    SimOptions noAds = Autoplay(120.0);
    noAds.autoplay = Profile::NoAds;
    noAds.dataDir = dir_;
    const SimReport a = RunSimulation(noAds);
    EXPECT_FALSE(a.purchases.empty());
    EXPECT_EQ(a.videosStarted, 0);
    EXPECT_EQ(CountOf(Analytics(), "_clicked"), 0) << "not even through an upgrade row";
    EXPECT_NEAR(a.gameSeconds, a.simSeconds, 0.01) << "no boost, no speed upgrade yet";

    // Casual: ten minutes, then the rest of the eight hours away, then a short second start.
    SimOptions casual = Autoplay(8 * 3600.0 + 60.0);
    casual.autoplay = Profile::Casual;
    const SimReport c = RunSimulation(casual);
    EXPECT_EQ(c.sessions, 2);
    EXPECT_NEAR(c.playedSeconds, 660.0, 0.1);
    EXPECT_NEAR(c.simSeconds, 8 * 3600.0 + 60.0, 0.1);
    EXPECT_EQ(c.offlineOffersTaken, 1);
    EXPECT_EQ(c.videosStarted, 0);
    ASSERT_FALSE(c.purchases.empty());
    EXPECT_GT(c.purchases.back().t, 8 * 3600.0) << "the second session's purchases";
}

TEST(SimProfileTest, NamesRoundTrip) {
    for (Profile p : {Profile::Off, Profile::Greedy, Profile::NoAds, Profile::Casual})
        EXPECT_EQ(ParseProfile(ProfileName(p)), p);
    EXPECT_FALSE(ParseProfile("maybe"));
}

}  // namespace
}  // namespace fw::sim

// Fixed-step headless run with an optional progress bar and a report at the end.
#include "sim/simulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/scene_helper_script.h"
#include "engine/render.h"
#include "platform/utc_time.h"
#include "production/production_line_script.h"
#include "progression/new_factory_bt_script.h"
#include "sim/autoplayer.h"
#include "sim/game_session.h"
#include "sim/payout_counter.h"

namespace fw::sim {
namespace {

// Steps the game without a window, lets an autoplayer shop about once a simulated second, and
// turns the outcome into a SimReport with JSON and text renderings. RunSimulation picks the save
// folder, builds one Run and calls Session, repeatedly with Away in between for the Casual
// profile. Within a session each frame advances the clocks, and Shop and TakeSample run when their
// next due time is reached. Run holds references to the options and the report, so both must
// outlive it. The wait milestones are worked out from the collected waits once the Run is gone.
constexpr double kCasualSession = 600.0;
// Measured from one session's start to the next, so a 600 s session is followed by 28800 - 600 =
// 28200 s away.
constexpr double kCasualPeriod = 8.0 * 3600.0;  // three sessions a day
constexpr double kSixHours = 6.0 * 3600.0;
constexpr int kFactories = SceneHelperScript::kFactoryCount;

// A private folder for a run that must not touch the player's save.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X's, so it needs a mutable buffer. On failure it
        // returns null and path_ stays empty, which the destructor takes as nothing to remove.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fillworks-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failed deletion there instead of throwing, and
        // an exception leaving a destructor would end the program.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The carriage return redraws the bar over the previous one, so the caller adds the final newline.
// A total of zero counts as complete; 30 of 120 gives f = 0.25, hence 10 marks, 30 dots and 25%.
void DrawProgress(double done, double total) {
    const int width = 40;
    const double f = total > 0 ? std::min(done / total, 1.0) : 1.0;
    const int filled = static_cast<int>(f * width);
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), static_cast<int>(f * 100));
    std::fflush(stderr);
}

// Items paid in the scene on screen, counted by the earnings pop-up each one shows at the end of
// its lane.
long long PaidInScene() {
    // The sum covers the current scene's lines and no others, which is why Session hands it to
    // PayoutCounter together with the scene load count. With no scene it is 0.
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return 0;
    long long n = 0;
    for (const ProductionLineScript* line : gs->productionLines) {
        if (line == nullptr) continue;
        for (const Animator* popup : line->moneyEarningAnimators) {
            if (popup != nullptr) n += popup->TriggerCount("show2");
        }
    }
    return n;
}

// The simulated clock of a save folder goes on from where the last run on it stopped (a run of
// a day must not leave the next one starting in its past), and never lags the real clock.
const char* kClockFile = "sim-clock";

double StartingClock(const std::filesystem::path& dir) {
    double saved = 0.0;
    std::ifstream in(dir / kClockFile);
    // When the file cannot be opened the extraction leaves the variable alone, and when the text
    // is no number the value is useless. Either way 0 lets the real clock win the max below.
    if (!(in >> saved)) saved = 0.0;
    return std::max(platform::SystemUtcNowSeconds(), saved);
}

void SaveClock(const std::filesystem::path& dir, double utc) {
    std::ofstream out(dir / kClockFile, std::ios::trunc);
    out << fmt::format("{:.3f}\n", utc);
}

double Millis(double t) {
    // The float frame times leave a trail of digits.
    return std::round(t * 1000.0) / 1000.0;
}

// One run: the player's and the game's clocks, the shop and what it saw, over one or more
// starts of the app.
class Run {
public:
    // awayHours shifts the UTC clock alone; the player's clock still starts at 0. The sampling
    // interval keeps the series near 1500 points at most: a 60 s run samples each second, an 86400
    // s run every 57.6 s.
    Run(const SimOptions& options, const std::filesystem::path& dir, SimReport& report)
        : options_(options), report_(report) {
        session_.dataDir = dir;
        session_.remoteConfig = options.remoteConfig;
        session_.seed = options.seed;
        session_.simulatedClock = true;
        utc_ = StartingClock(dir) + options.awayHours * 3600.0;
        sampleEvery_ = std::max(1.0, options.seconds / 1500.0);
        player_.SetWatchVideos(options.autoplay == Profile::Greedy);
    }

    double playerT() const { return playerT_; }
    bool finished() const { return stop_; }
    double utc() const { return utc_; }

    // One start of the app for `seconds` of the player's clock.
    void Session(double seconds, bool last) {
        // The GameSession lives for this call, so a new start of the app is a new object, while
        // the clocks, the autoplayer and the shopping state carry over in Run.
        GameSession game(session_);
        if (game.host().prefsOutcome == platform::PreferenceOpenOutcome::InUse) {
            report_.saveInUse = report_.saveFailed = true;  // the store has said so on stderr
            stop_ = true;
            return;
        }
        // TakeSample reads the running ledger through this pointer. It is cleared below as soon as
        // the ledger has been added to the totals.
        game_ = &game;
        ++report_.sessions;
        // Every ten simulated seconds (about a hundred times a second of real time): a run at a
        // thousand times real time would otherwise spend much of its time committing; quitting
        // still saves everything.
        game.runtime().SetCommitEveryFrames(
            std::max(1, static_cast<int>(std::lround(10.0 / static_cast<double>(options_.step)))));
        // Set ahead of Start, so that a start reading this clock sees the simulated time,
        // including hours spent away.
        if (game.host().manualClock != nullptr) game.host().manualClock->Set(utc_);
        game.Start();
        // Rounded, not truncated: the float nearest 1/60 is slightly too large, so 60 s divided by
        // it gives just under 3600 and truncation would lose a frame.
        const long long frames =
            static_cast<long long>(std::llround(seconds / static_cast<double>(options_.step)));
        // At least 1, because it is the divisor of the modulo below and a run of under 100 frames
        // would make it 0.
        const long long progressEvery = std::max<long long>(frames / 100, 1);
        const double start = playerT_;
        PayoutCounter payouts;
        // Each session works on its own copy, so it begins with the script as the options hold it.
        InputScript input = options_.input;
        SoundWindows sounds(seconds);
        for (long long f = 0; f < frames && !stop_; ++f) {
            // Input goes in before the step, so the frame about to run can see it.
            input.Apply(game.runtime().time().frameCount, game.runtime().input());
            game.Step(options_.step);
            if (options_.soundStats) sounds.Sample(game.runtime());
            ++report_.frames;
            const double dt = static_cast<double>(game.runtime().time().deltaTime);
            utc_ += dt;
            if (game.host().manualClock != nullptr) game.host().manualClock->Set(utc_);
            // Computed from the session's start and the number of frames done instead of summed,
            // so rounding errors do not pile up over a long run.
            playerT_ = start + static_cast<double>(f + 1) * options_.step;
            GameScript* gs = GameScript::Instance;
            // Game time runs at the scene's current speed: a 0.5 s frame at speed 2 adds 1 s.
            // Without a scene the factor is 1.
            gameT_ += dt * (gs != nullptr ? gs->GetGameSpeed() : 1.0f);
            if (playerT_ >= nextShop_) {
                // Moving on by a fixed second keeps the rounds on whole seconds, whatever frame
                // they fall in.
                nextShop_ += 1.0;
                // Payouts are sampled before Shop, since Shop may send the player to another
                // factory and the count belongs to the scene being left.
                payouts.Sample(game.runtime().sceneLoadCount(), PaidInScene());
                Shop();
            }
            if (playerT_ >= nextSample_) TakeSample();
            if (options_.progress && f % progressEvery == 0)
                DrawProgress(playerT_, options_.seconds);
        }
        // Catches items paid after the last whole second.
        payouts.Sample(game.runtime().sceneLoadCount(), PaidInScene());
        report_.itemsPaid += payouts.total();
        report_.playedSeconds += playerT_ - start;
        if (options_.soundStats) {
            sounds.Finish(game.runtime());
            report_.sounds = sounds.windows();
        }
        // Finish reads the live wallet and scene, so it has to come before Quit.
        if (last || stop_) Finish();
        game.Quit();
        // The ledger ends with the session's runtime; the run's totals span its sessions.
        const WalletLedger& ledger = Ledger(game.runtime());
        earnedBefore_ += ledger.earned;
        spentBefore_ += ledger.spent;
        game_ = nullptr;
        game.host().prefs->Save();
        if (!game.host().prefs->IsSaving()) report_.saveFailed = true;
    }

    double earned() const { return earnedBefore_; }
    double spent() const { return spentBefore_; }

    // The app stays closed; only the clocks move.
    void Away(double seconds) {
        // Must precede the clock change: CloseWait ends the wait at playerT_, which would
        // otherwise include the hours away.
        CloseWait();  // waiting while the app is closed is no wait
        playerT_ += seconds;
        utc_ += seconds;
        // Without this jump nextShop_ would lag by the whole absence, and since it gains one
        // second per round, 28200 s away would mean a shopping round in each of the next 28200
        // frames.
        nextShop_ = std::ceil(playerT_);
        nextSample_ = playerT_;
    }

private:
    // One shopping round: measure income, note the balance, take offers, buy at most one thing,
    // then decide where to play next. The balance is noted before any money is spent.
    void Shop() {
        GameManager* wallet = GameManager::Instance;
        GameScript* gs = GameScript::Instance;
        if (options_.autoplay == Profile::Off || wallet == nullptr || gs == nullptr) return;
        const double t = Millis(playerT_);
        // Read before anything is bought, so a purchase that moves the player is still booked to
        // the factory where it was made.
        const int scene = gs->sceneIdx;
        const bool boosted = gs->activeBoost[0] || gs->activeBoost[1];
        if (boosted) lastBoost_ = t;
        // The measurement covers two units of game time: wait until it holds no boosted stroke.
        // One measurement swings with how many items its window caught; a minute's mean does
        // not.
        if (scene != lastScene_) rateCount_ = 0;
        lastScene_ = scene;
        if (!boosted && t - lastBoost_ > 3.0 && scene >= 0 && scene < kFactories) {
            // A ring of 60 slots: the 61st measurement overwrites the first. No mean is taken
            // until 60 rounds in a row were free of boosts, after which it slides along with each
            // round.
            rates_[rateCount_++ % rates_.size()] = wallet->incomeRate;
            if (rateCount_ >= rates_.size()) {
                double sum = 0.0;
                for (float r : rates_) sum += r;
                report_.topIncome[scene] =
                    std::max(report_.topIncome[scene], sum / static_cast<double>(rates_.size()));
            }
        } else {
            // A boost, or the 3 s after one, discards the measurements so far, and the minute
            // starts again.
            rateCount_ = 0;
        }
        if (!report_.milestones.allBought)
            report_.maxBalanceWhileLeft =
                std::max(report_.maxBalanceWhileLeft, static_cast<double>(wallet->coinCount));
        if (options_.autoplay == Profile::Casual && player_.TakeOfflineOffer())
            ++report_.offlineOffersTaken;
        if (options_.autoplay == Profile::Greedy)
            report_.videosStarted += player_.WatchOfferedVideos();

        Purchase bought;
        const bool didBuy = player_.BuyCheapest(wallet->coinCount, bought);
        const bool nothingLeft = player_.offersSeen() == 0;
        if (!report_.milestones.allBought) {
            // A wait opens in the first round with nothing affordable and closes in the first with
            // something. Nothing at 10, 11 and 12 s but something at 13 s is a wait from 10 with
            // length 3. Once everything is bought no wait opens, or the idle end of the run would
            // count as one.
            if (player_.anyAffordable()) {
                CloseWait();
            } else if (!waitStart_) {
                waitStart_ = t;
            }
        }
        if (didBuy) Record(bought, scene, t);
        FollowProgress(scene, nothingLeft, t);
    }

    void Record(const Purchase& bought, int scene, double t) {
        report_.purchases.push_back({t, KindName(bought.kind), Autoplayer::Describe(bought),
                                     bought.price, Millis(gameT_), scene});
        Milestones& m = report_.milestones;
        if (!m.firstPurchase) m.firstPurchase = t;
        using K = Purchase::Kind;
        if (bought.kind == K::Field) m.lineFields.push_back(t);
        if (bought.kind == K::Department) m.departments.push_back(t);
        if (bought.kind == K::Factory) {
            // Target scenes 2, 3 and 4 land in slots 0, 1 and 2, which the JSON names factory2 to
            // factory4. The first purchase time is kept.
            const int idx = bought.factory->targetScene - 2;
            if (idx >= 0 && idx < 3 && !m.factory[idx]) m.factory[idx] = t;
            // The player moves as soon as the factory is bought, without using up what is left in
            // the present one.
            player_.EnterBoughtFactory();
        }
    }

    // A factory with nothing left (for a few seconds, so a scene still setting up its signs
    // does not count) is done; the player then goes where something is left.
    void FollowProgress(int scene, bool nothingLeft, double t) {
        if (scene < 0 || scene >= kFactories) return;
        // Counts shopping rounds in a row, about a second apart. One round with something on offer
        // sets it back to 0, but a factory once marked done stays done.
        emptyStreak_ = nothingLeft ? emptyStreak_ + 1 : 0;
        if (emptyStreak_ >= 3) done_[static_cast<size_t>(scene)] = true;
        if (!done_[static_cast<size_t>(scene)]) return;
        if (std::all_of(done_.begin(), done_.end(), [](bool d) { return d; })) {
            if (!report_.milestones.allBought) {
                report_.milestones.allBought = t;
                CloseWait();
                lastMove_ = t;
            }
            // A factory left with something unbought never showed its top income: a run that
            // stops here first looks in on each factory for a minute and a half.
            if (options_.untilAllBought && t - lastMove_ >= 90.0) {
                if (++tourMoves_ > kFactories) {
                    stop_ = true;
                } else {
                    lastMove_ = t;
                    player_.GoToNextFactory();
                }
            }
            return;
        }
        // The next factory has to show three empty rounds of its own before it counts as done.
        emptyStreak_ = 0;
        player_.GoToNextFactory();
    }

    // Does nothing when no wait is open, so callers need not check. A wait of zero length is
    // dropped.
    void CloseWait() {
        if (!waitStart_) return;
        const double end = Millis(playerT_);
        if (end > *waitStart_) report_.waits.push_back({*waitStart_, end - *waitStart_});
        waitStart_.reset();
    }

    void TakeSample() {
        // The ended sessions' total plus the running ledger gives one rising figure across app
        // starts.
        const double earned =
            earnedBefore_ + (game_ != nullptr ? Ledger(game_->runtime()).earned : 0.0);
        Sample s;
        s.t = Millis(playerT_);
        s.gameT = Millis(gameT_);
        s.balance = GameManager::Instance != nullptr ? GameManager::Instance->coinCount : 0.0;
        // Earnings since the last sample over the time between: 500 then 650, 5 s apart, gives 30
        // per second. The first sample after Away is averaged over the closed hours too. The check
        // avoids dividing by zero.
        s.incomePerSecond =
            s.t > lastSampleT_ ? (earned - lastEarned_) / (s.t - lastSampleT_) : 0.0;
        s.factory = GameScript::Instance != nullptr ? GameScript::Instance->sceneIdx : 0;
        report_.series.push_back(s);
        lastEarned_ = earned;
        lastSampleT_ = s.t;
        // Counted from the actual sample time, so the spacing may exceed sampleEvery_ by up to a
        // frame.
        nextSample_ = playerT_ + sampleEvery_;
    }

    void Finish() {
        // A wait still open when the run ends is counted up to this moment.
        CloseWait();
        report_.levels = PurchaseLevels();
        if (GameManager* wallet = GameManager::Instance) {
            report_.balance = wallet->coinCount;
            report_.incomeRate = wallet->incomeRate;
        }
        if (GameScript* controller = GameScript::Instance) report_.level = controller->level;
        for (size_t i = 0; i < kFactories; ++i) {
            report_.recordedIncome[i] = SceneHelperScript::sceneIncomes[i];
            report_.incomeCap[i] = SceneHelperScript::sceneIncomeLimits[i];
        }
        // For Casual, RunSimulation replaces this after the closing stretch away.
        report_.simSeconds = playerT_;
        report_.gameSeconds = Millis(gameT_);
    }

    const SimOptions& options_;
    SimReport& report_;
    SessionOptions session_;
    GameSession* game_ = nullptr;  // the running session's
    double earnedBefore_ = 0.0;    // by the sessions that ended
    double spentBefore_ = 0.0;
    Autoplayer player_;
    // utc_ and playerT_ advance both in sessions and in Away; gameT_ advances in sessions alone,
    // scaled by game speed.
    double utc_ = 0.0;
    double playerT_ = 0.0;
    double gameT_ = 0.0;
    double nextShop_ = 1.0;
    double nextSample_ = 0.0;
    double sampleEvery_ = 1.0;
    double lastEarned_ = 0.0;
    double lastSampleT_ = 0.0;
    // Far enough in the past for the 3 s check to pass from the first round.
    double lastBoost_ = -1.0e9;
    // Holds a value exactly while a wait is open.
    std::optional<double> waitStart_;
    std::array<bool, kFactories> done_{};
    // One slot per shopping round, so a full ring is about a minute.
    std::array<float, 60> rates_{};
    size_t rateCount_ = 0;
    int lastScene_ = -1;
    double lastMove_ = 0.0;
    int tourMoves_ = 0;
    int emptyStreak_ = 0;
    bool stop_ = false;
};

// Each wait is cut to the range from..to before comparing. One starting at 3500 s and lasting 300
// s counts 100 s towards the first hour. A wait outside the range gives a negative length, which
// loses to the initial 0.
double LongestWait(const std::vector<Wait>& waits, double from, double to) {
    double longest = 0.0;
    for (const Wait& w : waits) {
        const double a = std::max(w.start, from);
        const double b = std::min(w.start + w.length, to);
        longest = std::max(longest, b - a);
    }
    return longest;
}

}  // namespace

const char* ProfileName(Profile profile) {
    for (const ProfileEntry& e : kProfiles)
        if (e.profile == profile) return e.name;
    return "?";
}

// The match is exact, including case; an unknown name gives nullopt, leaving the error to the
// caller.
std::optional<Profile> ParseProfile(const std::string& name) {
    for (const ProfileEntry& e : kProfiles)
        if (name == e.name) return e.profile;
    return std::nullopt;
}

std::vector<std::string> PlayingProfileNames() {
    std::vector<std::string> names;
    for (const ProfileEntry& e : kProfiles)
        if (e.profile != Profile::Off) names.emplace_back(e.name);
    return names;
}

SimReport RunSimulation(const SimOptions& options) {
    // Declared before the Run so that the folder outlives it; it is deleted on return. It is made
    // even when a dataDir is given, but then stays unused.
    TempDir temp;
    const std::filesystem::path dir = options.dataDir.empty() ? temp.path() : options.dataDir;

    SimReport report;
    report.profile = ProfileName(options.autoplay);
    const auto wallStart = std::chrono::steady_clock::now();
    {
        Run run(options, dir, report);
        if (options.autoplay == Profile::Casual) {
            while (!run.finished() && run.playerT() < options.seconds) {
                const double left = options.seconds - run.playerT();
                const double play = std::min(kCasualSession, left);
                // A remainder of one period or less makes this the last session. For 30000 s: play
                // 600, away 28200, then 1200 are left, so play 600 and stay away 600.
                const bool last = left <= kCasualPeriod;
                run.Session(play, last);
                if (run.finished()) break;
                // The last session ends the day away: the run covers all the time asked for.
                run.Away(last ? left - play : kCasualPeriod - play);
                // Finish stored the time before this last absence, so the full span is written
                // over it.
                if (last) report.simSeconds = run.playerT();
            }
        } else {
            run.Session(options.seconds, true);
        }
        // Saved after the last Away, so a later run on this folder starts past it. A temporary
        // folder needs no clock.
        if (!options.dataDir.empty()) SaveClock(dir, run.utc());
        // Each session adds its ledger to these totals as it ends, so they are complete only here.
        report.earned = run.earned();
        report.spent = run.spent();
    }
    if (options.progress) {
        DrawProgress(1, 1);
        std::fputc('\n', stderr);
    }
    Milestones& m = report.milestones;
    m.longestWaitFirstHour = LongestWait(report.waits, 0.0, 3600.0);
    m.longestWaitFirst10Min = LongestWait(report.waits, 0.0, 600.0);
    m.longestWaitFirst6h = LongestWait(report.waits, 0.0, kSixHours);
    // The huge upper bound stands for no limit.
    m.longestWaitAfter6h = LongestWait(report.waits, kSixHours, 1.0e300);
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

// ordered_json keeps the keys in insertion order. The waits, the series and the save flags are
// left out, so a caller needing them must read the SimReport.
std::string ReportJson(const SimReport& r) {
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const PurchaseRecord& p : r.purchases) {
        // Scene indices count from 0 and the report's factories from 1, so scene 0 is written as
        // factory 1.
        purchases.push_back({{"t", p.t},
                             {"gameT", p.gameT},
                             {"factory", p.factory + 1},
                             {"kind", p.kind},
                             {"what", p.what},
                             {"price", p.price}});
    }
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [name, level] : r.levels) levels[name] = level;
    nlohmann::ordered_json j = {{"profile", r.profile},
                                {"simSeconds", r.simSeconds},
                                {"gameSeconds", r.gameSeconds},
                                {"playedSeconds", r.playedSeconds},
                                {"sessions", r.sessions},
                                {"frames", r.frames},
                                {"wallSeconds", r.wallSeconds},
                                {"balance", r.balance},
                                {"incomeRate", r.incomeRate},
                                {"level", r.level},
                                {"itemsPaid", r.itemsPaid},
                                {"earned", r.earned},
                                {"spent", r.spent},
                                {"maxBalanceWhileLeft", r.maxBalanceWhileLeft},
                                {"offlineOffersTaken", r.offlineOffersTaken},
                                {"videosStarted", r.videosStarted},
                                {"purchases", purchases},
                                {"levels", levels}};
    nlohmann::ordered_json incomes = nlohmann::ordered_json::array();
    for (size_t i = 0; i < kFactories; ++i)
        incomes.push_back({{"factory", i + 1},
                           {"top", r.topIncome[i]},
                           {"recorded", r.recordedIncome[i]},
                           {"cap", r.incomeCap[i]}});
    j["incomes"] = incomes;
    const Milestones& m = r.milestones;
    // A milestone that was not reached becomes null, which keeps it apart from one reached at 0 s.
    auto orNull = [](const std::optional<double>& v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    };
    j["milestones"] = {{"firstPurchase", orNull(m.firstPurchase)},
                       {"longestWaitFirstHour", m.longestWaitFirstHour},
                       {"longestWaitFirst10Min", m.longestWaitFirst10Min},
                       {"longestWaitFirst6h", m.longestWaitFirst6h},
                       {"longestWaitAfter6h", m.longestWaitAfter6h},
                       {"factory2", orNull(m.factory[0])},
                       {"factory3", orNull(m.factory[1])},
                       {"factory4", orNull(m.factory[2])},
                       {"lineFields", m.lineFields},
                       {"departments", m.departments},
                       {"allBought", orNull(m.allBought)}};
    return j.dump(2);
}

// The speed factor uses played seconds, so hours away do not inflate it: 3600 s played in 4 s of
// wall time is 900x. A wall time of 0 prints 0x.
std::string ReportSummary(const SimReport& r) {
    return fmt::format(
        "simulated {:.0f} s on the player's clock ({:.0f} s of game time) in {} frames ({:.2f} s "
        "wall, {:.0f}x real time)\n"
        "balance ${:.0f}, income ${:.1f}/s, level {}, {} items paid, earned ${:.0f}, spent "
        "${:.0f}, "
        "{} purchases\n",
        r.simSeconds, r.gameSeconds, r.frames, r.wallSeconds,
        r.wallSeconds > 0 ? r.playedSeconds / r.wallSeconds : 0.0, r.balance, r.incomeRate, r.level,
        r.itemsPaid, r.earned, r.spent, r.purchases.size());
}

}  // namespace fw::sim

// Fixed-step headless run with an optional progress bar and a report at the end.
#include "sim/simulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/render.h"
#include "platform/simulated_ad_service.h"
#include "production/production_line_script.h"
#include "progression/new_factory_bt_script.h"
#include "sim/autoplayer.h"
#include "sim/game_session.h"
#include "sim/payout_counter.h"

namespace fw::sim {
namespace {

// A private folder for a run that must not touch the player's save.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fillworks-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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

// Real-time moments that can change what the player may buy, in real seconds from now (huge
// when there is none). The run cuts its frames there, so that they fall on the same game time at
// every frame length. Timers that run out within a frame (an advert's, a delayed call) are cut a
// hair past their end so that they are handled in the cut frame; a boost ends only at the start
// of the frame after it, so a shopping moment at the very end of one still sees it running.
struct Timers {
    double inFrame = 1e30;
    double boost = 1e30;
};

Timers NextTimers(GameSession& game) {
    constexpr double kHair = 1e-6;
    Timers t;
    if (const GameScript* gs = GameScript::Instance) {
        for (int i = 0; i < 2; ++i) {
            if (gs->activeBoost[static_cast<size_t>(i)] && gs->boostTimeLeft(i) > 0.0)
                t.boost = std::min(t.boost, gs->boostTimeLeft(i));
        }
    }
    if (const platform::SimulatedAdService* ads = game.host().simulatedAds) {
        const double left = ads->NextTimerSeconds();
        if (left > 0.0) t.inFrame = std::min(t.inFrame, left + kHair);
    }
    const double due =
        game.runtime().scheduler().NextDue() - game.runtime().time().realtimeSinceStartup;
    if (due > 0.0) t.inFrame = std::min(t.inFrame, due + kHair);
    return t;
}

// The machine clocks of a factory start with its first frame and strike on a lattice of game
// times (multiples of 1/4200 s); the player shops half a lattice step off it, so that whether a
// purchase comes before or after a stroke never rests on rounding.
constexpr double kShopPhase = 0.5 / 4200.0;
// Frames of no time that carry a start or a factory change through its scene loads, so that the
// factory's clocks start at the same game time however long the frames are: the start scene and
// then the first factory, or the factory entered.
constexpr int kFramesToOpenTheFactory = 3;
constexpr int kFramesToEnterAFactory = 2;

void SettleScene(GameSession& game, int frames) {
    for (int i = 0; i < frames; ++i) game.Step(0.0f);
}

// The game speed the next step runs at: a boost whose time is up ends at its start, and one
// that a video grants starts only after it.
double StepGameSpeed() {
    const GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return 1.0;
    double speed = gs->GetGameSpeed();
    if (gs->activeBoost[GameScript::kSpeedBoost] &&
        gs->boostTimeLeft(GameScript::kSpeedBoost) <= 0.0)
        speed /= static_cast<double>(GameScript::kBoostFactor);
    return speed;
}

}  // namespace

SimReport RunSimulation(const SimOptions& options) {
    TempDir temp;
    SessionOptions session;
    session.dataDir = options.dataDir.empty() ? temp.path() : options.dataDir;
    session.remoteConfig = options.remoteConfig;
    session.seed = options.seed;
    session.simulatedClock = true;

    SimReport report;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        GameSession game(session);
        // Every ten simulated seconds (about a hundred times a second of real time): a run at a
        // thousand times real time would otherwise spend much of its time committing; quitting
        // still saves everything.
        game.runtime().SetCommitEveryFrames(
            std::max(1, static_cast<int>(std::lround(10.0 / static_cast<double>(options.step)))));
        game.Start();
        SettleScene(game, kFramesToOpenTheFactory);
        const long long frames = static_cast<long long>(
            std::llround(options.seconds / static_cast<double>(options.step)));
        const long long progressEvery = std::max<long long>(frames / 100, 1);
        Autoplayer player;
        PayoutCounter payouts;
        double gameTime = 0.0;
        double nextTick = 1.0 + kShopPhase;
        // Since when nothing has been affordable. Not an optional: GCC 12 warns of a read before
        // the write through one here.
        bool waiting = false;
        double waitStart = 0.0;
        InputScript input = options.input;
        SoundWindows sounds(static_cast<double>(frames) * options.step);
        // The player shops at whole game seconds, so a frame that passes one is cut there: what
        // is affordable then must not depend on the frame length. `rest` is the frame's remainder.
        float rest = 0.0f;
        for (long long f = 0; f < frames;) {
            float dt = rest > 0.0f ? rest : options.step;
            if (rest <= 0.0f) input.Apply(game.runtime().time().frameCount, game.runtime().input());
            const double speed = StepGameSpeed();
            const double toTick = speed > 0.0 ? (nextTick - gameTime) / speed : 1e30;
            // Of moments that coincide to within rounding, timers within a frame come before the
            // shopping moment and a boost's end after it, at every frame length alike.
            constexpr double kSame = 4e-6;
            const Timers timers = NextTimers(game);
            const bool tickInFrame = toTick > 0.0 && toTick < dt;
            // The earliest moment within the frame; one later by less than kSame than an earlier
            // kind in this order (timers within a frame, shopping, a boost's end) yields to it.
            const std::array<double, 3> moments{timers.inFrame, tickInFrame ? toTick : 1e30,
                                                timers.boost};
            double part = dt;
            int first = -1;
            if (options.autoplay) {
                for (int m = 0; m < 3; ++m) {
                    const double at = moments[static_cast<size_t>(m)];
                    if (at < dt && (first < 0 || at < part - kSame)) {
                        part = at;
                        first = m;
                    }
                }
            }
            const bool atTick = first == 1;
            const bool cut = part < dt;
            rest = cut ? dt - static_cast<float>(part) : 0.0f;
            if (cut) dt = static_cast<float>(part);
            if (!cut) ++f;
            game.Step(dt);
            if (options.soundStats) sounds.Sample(game.runtime());
            gameTime =
                atTick ? nextTick
                       : gameTime + static_cast<double>(game.runtime().time().deltaTime) * speed;
            if (gameTime >= nextTick) {
                // Once per game second: count payouts and let the player shop.
                nextTick += 1.0;
                payouts.Sample(game.runtime().sceneLoadCount(), PaidInScene());
                Purchase bought;
                GameManager* wallet = GameManager::Instance;
                // To the millisecond: the float frame times leave a trail of digits.
                const double t = std::round(gameTime * 1000.0) / 1000.0;
                if (options.autoplay && wallet != nullptr) {
                    player.WatchOfferedVideos();
                    const bool didBuy = player.BuyCheapest(wallet->coinCount, bought);
                    if (player.anyAffordable()) {
                        waiting = false;
                    } else if (!waiting) {
                        waiting = true;
                        waitStart = t;
                    }
                    if (waiting && waitStart < 3600.0) {
                        const double wait = std::min(t, 3600.0) - waitStart;
                        report.milestones.longestWaitFirstHour =
                            std::max(report.milestones.longestWaitFirstHour, wait);
                    }
                    if (didBuy) {
                        report.purchases.push_back(
                            {t, KindName(bought.kind), Autoplayer::Describe(bought), bought.price});
                        Milestones& m = report.milestones;
                        if (!m.firstPurchase) m.firstPurchase = t;
                        using K = Purchase::Kind;
                        if (bought.kind == K::Field) m.lineFields.push_back(t);
                        if (bought.kind == K::Department) m.departments.push_back(t);
                        if (bought.kind == K::Factory) {
                            const int idx = bought.factory->targetScene - 2;
                            if (idx >= 0 && idx < 3 && !m.factory[idx]) m.factory[idx] = t;
                            if (player.EnterBoughtFactory())
                                SettleScene(game, kFramesToEnterAFactory);
                        }
                    }
                }
            }
            if (options.progress && f % progressEvery == 0) DrawProgress(f, frames);
        }
        payouts.Sample(game.runtime().sceneLoadCount(), PaidInScene());
        report.itemsPaid = payouts.total();
        if (options.soundStats) sounds.Finish(game.runtime());
        report.sounds = sounds.windows();
        report.levels = PurchaseLevels();
        if (options.progress) {
            DrawProgress(1, 1);
            std::fputc('\n', stderr);
        }
        report.frames = frames;
        report.simSeconds = static_cast<double>(frames) * options.step;
        if (GameManager* wallet = GameManager::Instance) {
            report.balance = wallet->coinCount;
            report.incomeRate = wallet->incomeRate;
        }
        if (GameScript* controller = GameScript::Instance) report.level = controller->level;
        game.Quit();
        // The ledger ends with the session's runtime.
        const WalletLedger& ledger = Ledger(game.runtime());
        report.earned = ledger.earned;
        report.spent = ledger.spent;
    }
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

std::string ReportJson(const SimReport& r) {
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const PurchaseRecord& p : r.purchases) {
        purchases.push_back({{"t", p.t}, {"kind", p.kind}, {"what", p.what}, {"price", p.price}});
    }
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [name, level] : r.levels) levels[name] = level;
    nlohmann::ordered_json j = {{"simSeconds", r.simSeconds},
                                {"frames", r.frames},
                                {"wallSeconds", r.wallSeconds},
                                {"balance", r.balance},
                                {"incomeRate", r.incomeRate},
                                {"level", r.level},
                                {"itemsPaid", r.itemsPaid},
                                {"earned", r.earned},
                                {"spent", r.spent},
                                {"purchases", purchases},
                                {"levels", levels}};
    const Milestones& m = r.milestones;
    auto orNull = [](const std::optional<double>& v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    };
    j["milestones"] = {{"firstPurchase", orNull(m.firstPurchase)},
                       {"longestWaitFirstHour", m.longestWaitFirstHour},
                       {"factory2", orNull(m.factory[0])},
                       {"factory3", orNull(m.factory[1])},
                       {"factory4", orNull(m.factory[2])},
                       {"lineFields", m.lineFields},
                       {"departments", m.departments}};
    return j.dump(2);
}

std::string ReportSummary(const SimReport& r) {
    return fmt::format(
        "simulated {:.0f} s in {} frames ({:.2f} s wall, {:.0f}x real time)\n"
        "balance ${:.0f}, income ${:.1f}/s, level {}, {} items paid, earned ${:.0f}, spent "
        "${:.0f}, "
        "{} purchases\n",
        r.simSeconds, r.frames, r.wallSeconds,
        r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0.0, r.balance, r.incomeRate, r.level,
        r.itemsPaid, r.earned, r.spent, r.purchases.size());
}

}  // namespace fw::sim

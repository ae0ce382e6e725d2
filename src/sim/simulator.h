// The headless simulator: runs the game at a fixed step and reports what happened.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/scene_helper_script.h"
#include "engine/input_script.h"
#include "sim/sound_windows.h"

namespace fw::sim {

// How the autoplayer plays: `Greedy` watches every video on offer and buys the cheapest thing it
// can afford; `NoAds` shops the same way and never watches; `Casual` shops like `NoAds` for ten
// minutes three times a day, each session a new start of the app, and takes the offline offer.
enum class Profile { Off, Greedy, NoAds, Casual };

struct ProfileEntry {
    Profile profile;
    const char* name;  // as the command line and the report write it
};
// Every profile once; those that play follow `Off` in the order the command line lists them.
inline constexpr std::array<ProfileEntry, 4> kProfiles{{{Profile::Off, "off"},
                                                        {Profile::Greedy, "greedy"},
                                                        {Profile::NoAds, "no-ads"},
                                                        {Profile::Casual, "casual"}}};

const char* ProfileName(Profile profile);
std::optional<Profile> ParseProfile(const std::string& name);
// The names of the profiles that play, the choices of --autoplay and --compare.
std::vector<std::string> PlayingProfileNames();

struct SimOptions {
    // On the player's clock: the seconds of real time the run stands for (for `Casual`,
    // including the hours between sessions). Game time runs faster under speed upgrades.
    double seconds = 60.0;
    float step = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    Profile autoplay = Profile::Off;
    // Stop once nothing is left to buy in any factory (after a look at each factory's top income).
    bool untilAllBought = false;
    // Hours the clock moves forward before the run, as if the app had been closed that long.
    double awayHours = 0.0;
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path remoteConfig;
    bool progress = false;  // draw a progress bar on stderr
    // Scripted touches, pointer and keys fed frame by frame (see engine/input_script.h).
    InputScript input;
    bool soundStats = false;  // count sound starts in the first and the last minute
};

struct PurchaseRecord {
    double t = 0.0;    // player's clock
    std::string kind;  // KindName of the purchase
    std::string what;
    int price = 0;
    double gameT = 0.0;  // game time
    int factory = 0;     // scene index of the factory it was bought in
};

// A stretch in which nothing at all was affordable, on the player's clock.
struct Wait {
    double start = 0.0;
    double length = 0.0;
};

// Player's-clock seconds at which the player reached each step; absent ones were not reached.
struct Milestones {
    std::optional<double> firstPurchase;
    // Longest stretch of the first hour in which nothing at all was affordable.
    double longestWaitFirstHour = 0.0;
    double longestWaitFirst10Min = 0.0;
    double longestWaitFirst6h = 0.0;
    double longestWaitAfter6h = 0.0;
    std::optional<double> factory[3];  // factories 2, 3 and 4 bought
    std::vector<double> lineFields;
    std::vector<double> departments;
    std::optional<double> allBought;  // nothing left to buy in any factory
};

// One point of the balance curves, taken at a fixed interval of the player's clock.
struct Sample {
    double t = 0.0;
    double gameT = 0.0;
    double balance = 0.0;
    double incomePerSecond = 0.0;  // money earned per second of the player's clock since the last
    int factory = 0;
};

struct SimReport {
    std::string profile;
    double simSeconds = 0.0;     // player's clock
    double gameSeconds = 0.0;    // game time
    double playedSeconds = 0.0;  // of it with the app open (all of it but for `Casual`)
    int sessions = 0;
    long long frames = 0;
    double wallSeconds = 0.0;
    double balance = 0.0;
    double incomeRate = 0.0;
    int level = 0;
    long long itemsPaid = 0;
    double earned = 0.0;
    double spent = 0.0;
    std::vector<PurchaseRecord> purchases;
    // Level of everything buyable in the factory at the end ("line0.lanes", ...).
    std::vector<std::pair<std::string, int>> levels;
    Milestones milestones;
    std::vector<SoundWindow> sounds;  // with soundStats; not part of the JSON report
    // The final save did not reach the disk (or the save was in use or read-only): the
    // progress above was not kept.
    bool saveFailed = false;
    bool saveInUse = false;
    std::vector<Wait> waits;
    std::vector<Sample> series;
    // Highest income per unit of game time measured in each factory without a boost (the mean
    // of a minute's measurements), and the records the game kept (below each cap).
    std::array<double, SceneHelperScript::kFactoryCount> topIncome{};
    std::array<double, SceneHelperScript::kFactoryCount> recordedIncome{};
    std::array<double, SceneHelperScript::kFactoryCount> incomeCap{};
    // Largest balance seen while something was still left to buy.
    double maxBalanceWhileLeft = 0.0;
    int offlineOffersTaken = 0;
    int videosStarted = 0;
};

SimReport RunSimulation(const SimOptions& options);

std::string ReportJson(const SimReport& report);
std::string ReportSummary(const SimReport& report);

}  // namespace fw::sim

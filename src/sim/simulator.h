// The headless simulator: runs the game at a fixed step and reports what happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input_script.h"
#include "sim/sound_windows.h"

namespace fw::sim {

struct SimOptions {
    double seconds = 60.0;
    float step = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    bool autoplay = false;
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path remoteConfig;
    bool progress = false;  // draw a progress bar on stderr
    // Scripted touches, pointer and keys fed frame by frame (see engine/input_script.h).
    InputScript input;
    bool soundStats = false;  // count sound starts in the first and the last minute
};

struct PurchaseRecord {
    double t = 0.0;
    std::string kind;  // KindName of the purchase
    std::string what;
    int price = 0;
};

// Game seconds at which the player reached each step; absent ones were not reached.
struct Milestones {
    std::optional<double> firstPurchase;
    // Longest stretch of the first hour in which nothing at all was affordable.
    double longestWaitFirstHour = 0.0;
    std::optional<double> factory[3];  // factories 2, 3 and 4 bought
    std::vector<double> lineFields;
    std::vector<double> departments;
};

struct SimReport {
    double simSeconds = 0.0;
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
};

SimReport RunSimulation(const SimOptions& options);

std::string ReportJson(const SimReport& report);
std::string ReportSummary(const SimReport& report);

}  // namespace fw::sim

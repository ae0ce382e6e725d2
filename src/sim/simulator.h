// The headless simulator: runs the game at a fixed step and reports what happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fw::sim {

struct SimOptions {
    double seconds = 60.0;
    float step = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    bool autoplay = false;
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path remoteConfig;
    bool progress = false;  // draw a progress bar on stderr
};

struct PurchaseRecord {
    double t = 0.0;
    std::string kind;  // lane, lineSpeed, station, stationSpeed, subMachine
    std::string what;
    int price = 0;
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
};

SimReport RunSimulation(const SimOptions& options);

std::string ReportJson(const SimReport& report);
std::string ReportSummary(const SimReport& report);

}  // namespace fw::sim

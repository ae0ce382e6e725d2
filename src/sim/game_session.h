// One running game with its embedded services: what both front ends drive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/runtime.h"
#include "platform/service_host.h"

namespace fw::sim {

struct SessionOptions {
    std::filesystem::path dataDir;
    std::filesystem::path remoteConfig;
    std::uint32_t seed = 1;
    // Log lines also go to stderr (off for the simulator, which prints its own report).
    bool logToStderr = false;
    // The UTC clock follows the fixed steps instead of the wall clock.
    bool simulatedClock = false;
    // The front end's own services in place of embedded ones, set before the runtime is made.
    std::function<void(platform::ServiceHost&)> frontEndServices;
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Runtime& runtime() { return *runtime_; }
    platform::ServiceHost& host() { return host_; }

    // Loads the start scene, which opens factory `scene` (0 or 1: the first factory).
    void Start(int scene = 0);
    void Step(float realDeltaSeconds);
    // Quit notifications and a durable save; also done by the destructor if not yet called.
    void Quit();
    // Ends this run (quit notifications included), replaces the whole save with `save` and
    // starts a new run on it, as the app closed and opened again would.
    void Restart(const platform::PreferenceEntries& save, int scene = 0);

private:
    platform::ServiceHost host_;
    void MakeRuntime();

    std::unique_ptr<Runtime> runtime_;
    bool quit_ = false;
};

}  // namespace fw::sim

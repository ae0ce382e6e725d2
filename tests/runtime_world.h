// What every game test world shares: a runtime over memory services, objects made as a scene
// builder makes them, and fixed frame steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/number_format.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/service_host.h"

namespace fw::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class RuntimeWorld {
public:
    // `adService`, when given, replaces the host's simulated one (the caller keeps it alive).
    explicit RuntimeWorld(std::uint32_t seed = 1, platform::AdService* adService = nullptr)
        : host_(platform::MakeMemoryServiceHost(seed)) {
        SceneHelperScript::ResetForNewRun();
        platform::Services services = host_->services();
        if (adService != nullptr) services.ads = adService;
        runtime_ = std::make_unique<Runtime>(services);
    }
    ~RuntimeWorld() { Teardown(); }
    RuntimeWorld(const RuntimeWorld&) = delete;
    RuntimeWorld& operator=(const RuntimeWorld&) = delete;

    Runtime& rt() { return *runtime_; }
    platform::MemoryPreferenceStore& prefs() { return host_->prefs; }
    platform::MemoryRemoteConfig& remote() { return host_->remote; }
    platform::RecordingAnalytics& analytics() { return host_->analytics; }
    platform::ManualClock& clock() { return host_->clock; }
    platform::LoggedHaptics& haptics() { return host_->haptics; }

    // Objects made inside `build` get their creation calls when it returns, after the fields
    // are set, as a scene builder does.
    void Build(const std::function<void()>& build) {
        runtime_->BeginBuild();
        build();
        runtime_->EndBuild();
    }

    GameObject& Object(std::string name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = runtime_->CreateObject(std::move(name), parent);
        if (!active) o.SetActive(false);
        return o;
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) runtime_->Step(dt);
    }
    void RunSeconds(float seconds, float dt = kFrame) {
        Step(static_cast<int>(seconds / dt + 0.5f), dt);
    }

protected:
    // Ends the runtime first: its components may still reach services a derived world owns.
    void Teardown() {
        if (!runtime_) return;
        runtime_.reset();
        SceneHelperScript::ResetForNewRun();
    }

private:
    std::unique_ptr<platform::MemoryServiceHost> host_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace fw::test

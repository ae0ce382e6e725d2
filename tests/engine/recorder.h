// A component that writes every lifecycle call into a shared log, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime.h"

namespace fw::test {

using CallLog = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(CallLog& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int updates = 0;
    bool logUpdates = true;

private:
    void Note(const char* what) { log_->push_back(tag_ + "." + what); }
    CallLog* log_;
    std::string tag_;
};

// A component without a frame step.
class Passive : public Component {};

}  // namespace fw::test

// Which sound starts go ahead: each clip has a voice limit and a shortest gap between two of its
// starts, and all clips share one voice budget, so a busy floor is mixed instead of piled up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct SoundRule {
    std::string clip;  // the clip name it governs; "" governs clips without a rule of their own
    int voices = 4;    // at most this many of the clip sound at once
    float minInterval = 0.0f;  // seconds between two starts of the clip
    float length = 0.3f;       // a started voice is busy this long
    float volume = 1.0f;       // gain on the source's own volume
};

struct SoundMixRules {
    int maxVoices = 16;  // all clips together
    std::vector<SoundRule> sounds;
};

// Why a start was refused, counted per rule.
enum class SoundDrop { None, Voices, Interval, Budget };

struct SoundStats {
    long long calls = 0;
    long long starts = 0;
    long long droppedVoices = 0;
    long long droppedInterval = 0;
    long long droppedBudget = 0;
};

// Without rules every start goes ahead. Steady-state starts allocate nothing: the voice table is
// sized when the rules are set.
class SoundMixer {
public:
    void SetRules(SoundMixRules rules);
    const SoundMixRules& rules() const { return rules_; }

    // The rule for a clip: its own, else the "" rule; nullptr when neither exists.
    const SoundRule* RuleFor(std::string_view clip) const;
    // Decides a start of `clip` at time `now` (seconds, never decreasing) and records it when it
    // goes ahead. `gain` gets the rule's volume.
    SoundDrop Admit(std::string_view clip, double now, float& gain);

    // Voices still busy at `now`.
    int BusyVoices(double now) const;
    int peakVoices() const { return peakVoices_; }
    // Per rule, in the order of rules().sounds; clips without any rule are not counted.
    const std::vector<SoundStats>& stats() const { return stats_; }
    void ResetStats();

private:
    struct Voice {
        double end = 0.0;
        int rule = 0;
    };
    int IndexFor(std::string_view clip) const;
    void Expire(double now);

    SoundMixRules rules_;
    std::vector<SoundStats> stats_;
    std::vector<double> lastStart_;  // per rule
    std::vector<int> playing_;       // busy voices per rule
    std::vector<Voice> voices_;      // capacity maxVoices
    int peakVoices_ = 0;
};

}  // namespace fw

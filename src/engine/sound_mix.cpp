// The start policy: expire finished voices, then check the clip's gap, its voices and the budget.
#include "engine/sound_mix.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace fw {

// Starts afresh: the per-rule tables are sized to match the new rules index for index, and busy
// voices are forgotten because their rule indices refer to the old list.
void SoundMixer::SetRules(SoundMixRules rules) {
    rules_ = std::move(rules);
    rules_.maxVoices = std::max(rules_.maxVoices, 0);
    const size_t n = rules_.sounds.size();
    stats_.assign(n, SoundStats{});
    // Minus infinity makes the first gap infinite, so no finite minInterval can refuse a clip's
    // first start.
    lastStart_.assign(n, -std::numeric_limits<double>::infinity());
    playing_.assign(n, 0);
    voices_.clear();
    voices_.reserve(static_cast<size_t>(rules_.maxVoices));
    peakVoices_ = 0;
}

int SoundMixer::IndexFor(std::string_view clip) const {
    int fallback = -1;
    for (size_t i = 0; i < rules_.sounds.size(); ++i) {
        const std::string& name = rules_.sounds[i].clip;
        if (name == clip) return static_cast<int>(i);
        // The search goes on, since the clip's own rule may come later in the list.
        if (name.empty()) fallback = static_cast<int>(i);
    }
    return fallback;
}

const SoundRule* SoundMixer::RuleFor(std::string_view clip) const {
    const int i = IndexFor(clip);
    return i < 0 ? nullptr : &rules_.sounds[static_cast<size_t>(i)];
}

void SoundMixer::Expire(double now) {
    for (size_t i = 0; i < voices_.size();) {
        if (voices_[i].end <= now) {
            --playing_[static_cast<size_t>(voices_[i].rule)];
            // The last voice fills the hole, so i stays put to check it next.
            voices_[i] = voices_.back();
            voices_.pop_back();
        } else {
            ++i;
        }
    }
}

SoundDrop SoundMixer::Admit(std::string_view clip, double now, float& gain) {
    const int index = IndexFor(clip);
    if (index < 0) return SoundDrop::None;  // no rules for it: nothing to hold it back
    const auto i = static_cast<size_t>(index);
    const SoundRule& rule = rules_.sounds[i];
    SoundStats& stats = stats_[i];
    ++stats.calls;
    Expire(now);
    // Refusals leave lastStart_ alone: with a 0.1 gap and a start at 1.0, a call at 1.05 is
    // dropped but one at 1.12 passes this check.
    if (now - lastStart_[i] < static_cast<double>(rule.minInterval)) {
        ++stats.droppedInterval;
        return SoundDrop::Interval;
    }
    if (playing_[i] >= rule.voices) {
        ++stats.droppedVoices;
        return SoundDrop::Voices;
    }
    if (static_cast<int>(voices_.size()) >= rules_.maxVoices) {
        ++stats.droppedBudget;
        return SoundDrop::Budget;
    }
    lastStart_[i] = now;
    ++playing_[i];
    voices_.push_back({now + static_cast<double>(rule.length), index});
    peakVoices_ = std::max(peakVoices_, static_cast<int>(voices_.size()));
    ++stats.starts;
    gain *= rule.volume;
    return SoundDrop::None;
}

// Compares end times because finished voices stay in the table until a later Admit expires them.
int SoundMixer::BusyVoices(double now) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [now](const Voice& v) { return v.end > now; }));
}

// Busy voices and last start times stay, so the limits hold across a reset.
void SoundMixer::ResetStats() {
    stats_.assign(rules_.sounds.size(), SoundStats{});
    peakVoices_ = 0;
}

}  // namespace fw

// Paid items over a run that changes scenes: the earnings pop-ups count the items of the scene on
// screen, so the count of a scene that is left is banked.
#pragma once

#include <cstdint>

namespace fw::sim {

class PayoutCounter {
public:
    // `sceneLoad` tells scenes apart (the runtime's load count: a new scene's controller may sit
    // at the old one's address); `paidInScene` is what the scene's pop-ups have counted so far.
    void Sample(uint64_t sceneLoad, long long paidInScene) {
        if (sceneLoad != scene_) {
            banked_ += current_;
            scene_ = sceneLoad;
        }
        current_ = paidInScene;
    }
    long long total() const { return banked_ + current_; }

private:
    uint64_t scene_ = 0;
    long long banked_ = 0;
    long long current_ = 0;
};

}  // namespace fw::sim

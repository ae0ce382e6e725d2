// What a player feels on the heads-up display: a purchase plays its sound, pops the button that
// bought and rolls the money counter down to the new balance; a tap on a locked button plays a
// soft "no" and shakes it. Nothing here allocates per frame: the roll writes the counter from a
// stack buffer, and the pop and the shake are clips of an animator on the button itself (added
// the first time that button needs one).
#pragma once

#include "engine/component.h"

namespace fw {

class AudioSource;
class Button;
class GameObject;
class Text;

class HudFeedback final : public Component {
public:
    static constexpr float kRollSeconds = 0.3f;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kShakeSeconds = 0.32f;

    Text* counter = nullptr;  // the money counter it rolls
    AudioSource* purchaseSound = nullptr;
    AudioSource* deniedSound = nullptr;

    // A purchase took the balance down from `before` (to the wallet's balance).
    void Purchased(float before);
    // While the counter rolls it is the counter's only writer; the roll ends on the balance.
    bool rolling() const { return rolling_; }
    // The balance the counter shows now.
    float shownCoins() const;

    // Plays the trigger clip "pop" or "shake" on `element`, adding the animator and the clip
    // when they are missing. Canvas roots are left alone: their transforms place them.
    static void Play(GameObject& element, bool shake);

    void Start() override;
    void Update() override;

private:
    void ShowCounter(float coins);

    bool rolling_ = false;
    float rollFrom_ = 0.0f;
    float rollTime_ = 0.0f;
    float shown_ = 0.0f;
    int seenLockedTaps_ = 0;
};

}  // namespace fw

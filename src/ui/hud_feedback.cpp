// Purchase and locked-tap feedback, and the money counter's roll.
#include "ui/hud_feedback.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw {
namespace {

// Scale starts and ends at 1 with a single peak of 1.18 early on, so the button is back at its
// plain size when the clip is over.
AnimationClip PopClip() {
    AnimationClip clip;
    clip.name = clip.trigger = "pop";
    clip.duration = HudFeedback::kPopSeconds;
    AnimationTrack grow;
    grow.property = AnimationTrack::Property::Scale;
    grow.keys = {{0.0f, 1.0f, 1.0f, 1.0f}, {0.35f, 1.18f, 1.18f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    clip.tracks = {grow};
    return clip;
}

// Sideways in canvas units, dying out.
AnimationClip ShakeClip() {
    AnimationClip clip;
    clip.name = clip.trigger = "shake";
    clip.duration = HudFeedback::kShakeSeconds;
    AnimationTrack shake;
    shake.keys = {{0.0f, 0.0f, 0.0f, 0.0f},  {0.15f, -14.0f, 0.0f, 0.0f},
                  {0.4f, 12.0f, 0.0f, 0.0f}, {0.65f, -7.0f, 0.0f, 0.0f},
                  {0.85f, 3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    clip.tracks = {shake};
    return clip;
}

}  // namespace

void HudFeedback::Play(GameObject& element, bool shake) {
    if (element.GetComponent<Canvas>() != nullptr) return;
    Animator* animator = element.GetComponent<Animator>();
    if (animator == nullptr) animator = &element.AddComponent<Animator>();
    const char* name = shake ? "shake" : "pop";
    // Clips are looked up by trigger name, so repeated plays reuse the clip added the first time,
    // and a clip already on the animator under that trigger is kept. A button that both pops and
    // shakes ends up with both.
    const bool has = std::any_of(animator->clips.begin(), animator->clips.end(),
                                 [name](const AnimationClip& c) { return c.trigger == name; });
    if (!has) animator->clips.push_back(shake ? ShakeClip() : PopClip());
    animator->SetTrigger(name);
}

// The tap count at start is taken as already seen, so locked taps from before this component
// started make no sound.
void HudFeedback::Start() {
    shown_ = GameManager::Coins();
    seenLockedTaps_ = runtime().ui().lockedTaps();
}

float HudFeedback::shownCoins() const {
    return rolling_ ? shown_ : GameManager::Coins();
}

// `before` counts only when no roll is running. With no button being clicked, the sound and the
// roll still happen and only the pop is left out.
void HudFeedback::Purchased(float before) {
    if (purchaseSound != nullptr) purchaseSound->Play();
    if (Button* button = runtime().ui().clicking()) Play(button->gameObject(), false);
    // A purchase during a roll rolls on from what the counter shows.
    rollFrom_ = rolling_ ? shown_ : before;
    rollTime_ = 0.0f;
    rolling_ = true;
    // The roll ends on the live balance, which payouts keep moving.
    ShowCounter(rollFrom_);
}

void HudFeedback::Update() {
    UiSystem& ui = runtime().ui();
    // Tested before the early return below, so a denied tap is answered with or without a roll.
    // Several locked taps between two updates give one sound and shake only the last button.
    if (ui.lockedTaps() != seenLockedTaps_) {
        seenLockedTaps_ = ui.lockedTaps();
        if (deniedSound != nullptr) deniedSound->Play();
        if (Button* button = ui.lastLockedTap()) Play(button->gameObject(), true);
    }
    if (!rolling_) return;
    rollTime_ += runtime().time().deltaTime;
    const float t = std::min(rollTime_ / kRollSeconds, 1.0f);
    // Fast at first, slow at the end: rolling from 1000 to 600, half the time gives t = 0.5 and
    // eased = 0.75, so the counter shows 700.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    ShowCounter(rollFrom_ + (GameManager::Coins() - rollFrom_) * eased);
    if (t >= 1.0f) rolling_ = false;
}

// The value is recorded even without a counter widget, so a later purchase can still roll on from
// it.
void HudFeedback::ShowCounter(float coins) {
    shown_ = coins;
    if (counter == nullptr) return;
    CounterChars buf;
    const std::string_view text = CounterText(coins, DeviceNumberFormat(runtime()), buf);
    if (counter->text != text) counter->text.assign(text);
}

}  // namespace fw

// Component helpers that reach the owning object and the runtime.
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {

// Lets a component reach its object's transform and forwards enabling, sleeping and timed
// callbacks to the runtime. Callbacks are registered under the component and a name, which is how
// they are later queried or cancelled.
Transform& Component::transform() const {
    return owner_->transform;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before notifying, so the runtime sees the new state; setting the same value again
    // notifies nobody.
    enabled_ = value;
    runtime().OnComponentEnabledChanged(*this);
}

// The delay becomes an absolute time on the real-time clock. The rate of -1.0 sets a single call
// apart from a repeating one.
void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
    Runtime& rt = runtime();
    rt.scheduler().Schedule(this, name, rt.time().realtimeSinceStartup + delaySeconds, -1.0,
                            std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds,
                                std::function<void()> fn) {
    Runtime& rt = runtime();
    // A zero or negative rate is passed as 0.0, so it cannot be mistaken for the negative value
    // Invoke uses.
    rt.scheduler().Schedule(this, name, rt.time().realtimeSinceStartup + delaySeconds,
                            rateSeconds > 0.0f ? rateSeconds : 0.0, std::move(fn));
}

void Component::SleepUpdates() {
    // Repeated calls are harmless: the runtime is told only when the state would change.
    if (!sleeping_) runtime().SetSleeping(*this, true);
}
void Component::WakeUpdates() {
    if (sleeping_) runtime().SetSleeping(*this, false);
}

void Component::CancelInvoke(std::string_view name) {
    runtime().scheduler().Cancel(this, name);
}
void Component::CancelInvoke() {
    runtime().scheduler().CancelAll(this);
}
bool Component::IsInvoking(std::string_view name) const {
    return runtime().scheduler().IsScheduled(this, name);
}

}  // namespace fw

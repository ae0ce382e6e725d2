// Camera projection, animator clips, particle timing and audio forwarding.
#include "engine/render.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw {

// --- Camera ---

void Camera::Awake() {
    // The first camera flagged as main to wake up takes the slot; one that wakes later leaves it
    // alone while it is held.
    if (isMain && runtime().mainCamera() == nullptr) runtime().SetMainCamera(this);
}

// The slot is cleared only by the camera that holds it, so destroying a secondary camera changes
// nothing. No other camera is promoted here.
void Camera::OnDestroy() {
    if (runtime().mainCamera() == this) runtime().SetMainCamera(nullptr);
}

namespace {
float Aspect(glm::vec2 screenSize) {
    return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}
}  // namespace

// Under a notch the view keeps its scale and moves down by the notch, so what lay below the
// top bar of the heads-up display (which keeps to the safe rectangle) still does; the floor's
// bottom, where the lines end, gives way to the home bar. Side insets centre it.
glm::vec2 Camera::Shift(glm::vec2 screenSize) const {
    // Sizes below one pixel are raised to one, so the divisions below stay finite.
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    const Rect safe = SafeRect(runtime().safeInsets(), screen);
    const float left = safe.min.x, right = screen.x - safe.max.x, top = screen.y - safe.max.y;
    // Normalised units span 2 across the screen. On 1200 x 2000 pixels, a left inset of 60 gives x
    // = 0.05, which is 30 pixels or half the inset; a top inset of 100 gives y = -0.1, the full
    // 100 pixels down.
    return {(left - right) / screen.x, -2.0f * top / screen.y};
}

// Inverse of WorldToScreenPoint: the shift subtracted here is added there and in ProjectionMatrix.
// All three must agree, or picking drifts away from what is drawn.
Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    const glm::vec2 ndc =
        screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f - Shift(screenSize);
    // Half the view's height one unit ahead of the camera, about 0.577 at 60 degrees.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Camera-local direction to the point on the plane one unit ahead.
    const glm::vec3 local(ndc.x * tanHalf * Aspect(screenSize), ndc.y * tanHalf, 1.0f);
    const glm::quat rotation = transform().rotation();
    Ray ray;
    // The local vector has z = 1, so scaling it by the near distance lands exactly on the near
    // plane. It must not be normalised before this.
    ray.origin = transform().position() + rotation * (local * nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeps the division finite for points level with the camera. Points behind it keep their
    // negative depth and come out mirrored, so callers must check the returned z before using x
    // and y.
    const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    const glm::vec2 ndc(local.x / (depth * tanHalf * Aspect(screenSize)),
                        local.y / (depth * tanHalf));
    const glm::vec2 pixels = (ndc + Shift(screenSize) + 1.0f) * 0.5f * screenSize;
    return {pixels, local.z};
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) *
                           glm::toMat4(transform().rotation());
    // The inverse pose runs first and puts forward on +Z, then the flip negates it: a point 5
    // units ahead ends at z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(glm::vec2 screenSize) const {
    // The translation stands left of the perspective, so it adds the shift times w. After the
    // divide by w the offset is the same at every depth.
    return glm::translate(glm::mat4(1.0f), glm::vec3(Shift(screenSize), 0.0f)) *
           glm::perspective(glm::radians(fieldOfView), Aspect(screenSize), nearClipPlane,
                            farClipPlane);
}

// --- Animator ---

Animator::Param& Animator::Find(std::string_view name) {
    if (Param* p = const_cast<Param*>(FindConst(name))) return *p;
    // Growing the list can move it, so a Param reference lasts only until the next new name. Bound
    // clips therefore keep an index, not a pointer.
    params_.push_back(Param{std::string(name)});
    return params_.back();
}

const Animator::Param* Animator::FindConst(std::string_view name) const {
    // The same parameter is asked for frame after frame; it is tried first.
    if (lastParam_ < params_.size() && params_[lastParam_].name == name)
        return &params_[lastParam_];
    for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name == name) {
            lastParam_ = i;
            return &params_[i];
        }
    }
    return nullptr;
}

// Only marks the trigger and wakes the animator; Update picks the clip. Two calls before a step
// count twice but start the clip once.
void Animator::SetTrigger(std::string_view name) {
    Param& p = Find(name);
    ++p.triggerCount;
    p.triggerSet = true;
    lastTrigger_.assign(name);
    posePending_ = true;
    triggerPending_ = true;
    WakeUpdates();
}

// Does not create a missing parameter. triggerPending_ may stay true; the next step then finds
// nothing set and clears it.
void Animator::ResetTrigger(std::string_view name) {
    for (Param& p : params_) {
        if (p.name == name) p.triggerSet = false;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    Param& p = Find(name);
    // An unchanged value must not wake a sleeping animator. A parameter just created with 0 also
    // stops here, which is fine because a clip without its parameter reads 0 too.
    if (p.value == value) return;
    p.value = value;
    posePending_ = true;
    WakeUpdates();
}

int Animator::ParameterIndex(std::string_view name) {
    // Parameters are only ever added, so an index stays good.
    return static_cast<int>(&Find(name) - params_.data());
}

void Animator::SetFloat(int parameterIndex, float value) {
    if (parameterIndex < 0 || static_cast<size_t>(parameterIndex) >= params_.size()) return;
    Param& p = params_[static_cast<size_t>(parameterIndex)];
    if (p.value == value) return;
    p.value = value;
    posePending_ = true;
    WakeUpdates();
}

// Reading an unknown name gives 0 and, unlike setting it, adds no parameter.
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindConst(name);
    return p ? p->value : 0.0f;
}

int Animator::TriggerCount(std::string_view name) const {
    const Param* p = FindConst(name);
    return p ? p->triggerCount : 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindConst(name);
    return p && p->triggerSet;
}

namespace {
// Inline: the frame step samples a couple of hundred tracks.
[[gnu::always_inline]] inline glm::vec3 SampleKeys(const glm::vec4* keys, size_t count, float t) {
    // Needs at least one key, so callers skip empty tracks before coming here.
    if (t <= keys[0].x) return glm::vec3(keys[0].y, keys[0].z, keys[0].w);
    for (size_t i = 1; i < count; ++i) {
        const glm::vec4& b = keys[i];
        if (t > b.x) continue;
        const glm::vec4& a = keys[i - 1];
        const float span = b.x - a.x;
        // With keys at 0.2 and 0.6 holding 1 and 3, t = 0.3 gives f = 0.25 and the value 1.5. Two
        // keys at the same time make a jump: the first applies up to that time, the second right
        // after it.
        const float f = span > 0.0f ? (t - a.x) / span : 1.0f;
        return glm::mix(glm::vec3(a.y, a.z, a.w), glm::vec3(b.y, b.z, b.w), f);
    }
    const glm::vec4& last = keys[count - 1];
    return glm::vec3(last.y, last.z, last.w);
}

[[gnu::always_inline]] inline void Apply(GameObject& target, AnimationTrack::Property property,
                                         const glm::vec3& value) {
    switch (property) {
        case AnimationTrack::Property::Position:
            target.transform.localPosition = value;
            break;
        case AnimationTrack::Property::Scale:
            target.transform.localScale = value;
            break;
        case AnimationTrack::Property::Active:
            // Mostly already so: the call is saved.
            if (target.activeSelf() != (value.x > 0.5f)) target.SetActive(value.x > 0.5f);
            break;
        case AnimationTrack::Property::Alpha:
            if (CanvasGroup* group = target.GetComponent<CanvasGroup>()) group->alpha = value.x;
            break;
    }
}
}  // namespace

// The general path: targets are looked up on every call, so it relies on no stored pointers.
void Animator::Sample(const AnimationClip& clip, float normalisedTime) {
    for (const AnimationTrack& track : clip.tracks) {
        if (track.keys.empty()) continue;
        GameObject* target =
            track.childIndex < 0 ? &gameObject() : gameObject().child(track.childIndex);
        if (target == nullptr) continue;
        Apply(*target, track.property,
              SampleKeys(track.keys.data(), track.keys.size(), normalisedTime));
    }
}

void Animator::OnEnable() {
    // Only the binding is dropped. A clip that was playing keeps its index and time and goes on
    // from there.
    bound_ = false;
}

// The parameter count matters because a clip bound before its parameter existed holds index -1 and
// would go on reading 0.
bool Animator::IsBound() {
    if (!bound_ || boundData_ != clips.data() || boundClipCount_ != clips.size() ||
        boundParams_ != params_.size())
        return false;
    // The own object is read only after some object's children changed.
    const uint32_t any = runtime().childrenStamp();
    if (boundAnyChildren_ == any) return true;
    // The bound tracks hold raw pointers to children, so a change in this object's own children
    // must force a new binding before they are used.
    if (boundChildren_ != gameObject().childrenVersion()) return false;
    // The change was in some other object; noting the stamp lets the next step return early again.
    boundAnyChildren_ = any;
    return true;
}

void Animator::Bind() {
    // Set before the early returns below, so clips that do not fit are not tried again every step.
    bound_ = true;
    boundData_ = clips.data();
    boundClipCount_ = clips.size();
    boundParams_ = params_.size();
    boundChildren_ = gameObject().childrenVersion();
    boundAnyChildren_ = runtime().childrenStamp();
    // The list may have changed under the playing clip, so the copies of its duration and loop
    // flag are refreshed.
    if (playingClip_ >= 0 && playingClip_ < static_cast<int>(clips.size())) {
        playingDuration_ = clips[static_cast<size_t>(playingClip_)].duration;
        playingLoops_ = clips[static_cast<size_t>(playingClip_)].loop;
    }
    // An early return leaves the arrays partly filled and followers_ incomplete. Neither may be
    // trusted while fastPath_ is false, which is why Update tests fastPath_ first.
    fastPath_ = false;
    followers_ = false;
    if (clips.size() > kBoundClips) return;
    size_t used = 0;
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& clip = clips[i];
        BoundClip& bc = boundClips_[i];
        // Clips share one track array as consecutive ranges. Two clips with 2 and 3 usable tracks
        // get first 0, count 2 and first 2, count 3; a third with 2 more would exceed the six
        // slots and return.
        bc.first = static_cast<uint8_t>(used);
        bc.duration = clip.duration;
        bc.follows = !clip.parameter.empty();
        followers_ = followers_ || bc.follows;
        const Param* p = bc.follows ? FindConst(clip.parameter) : nullptr;
        bc.param = p != nullptr ? static_cast<int>(p - params_.data()) : -1;
        for (const AnimationTrack& track : clip.tracks) {
            if (track.keys.empty()) continue;
            GameObject* target =
                track.childIndex < 0 ? &gameObject() : gameObject().child(track.childIndex);
            if (target == nullptr) continue;
            // Long tracks and many tracks take the general path.
            if (track.keys.size() > BoundTrack{}.keys.size() || used == kBoundTracks) return;
            BoundTrack& bt = boundTracks_[used++];
            bt.target = target;
            std::copy(track.keys.begin(), track.keys.end(), bt.keys.begin());
            bt.keyCount = static_cast<uint8_t>(track.keys.size());
            bt.property = track.property;
            // Found once here: a component lookup per fading pop-up per frame adds up.
            bt.group = track.property == AnimationTrack::Property::Alpha
                           ? target->GetComponent<CanvasGroup>()
                           : nullptr;
        }
        bc.count = static_cast<uint8_t>(used - bc.first);
    }
    fastPath_ = true;
}

void Animator::SampleClip(size_t clip, float normalisedTime) {
    if (!fastPath_) {
        Sample(clips[clip], normalisedTime);
        return;
    }
    const BoundClip& bc = boundClips_[clip];
    for (size_t i = bc.first; i < static_cast<size_t>(bc.first + bc.count); ++i) {
        const BoundTrack& bt = boundTracks_[i];
        const glm::vec3 value = SampleKeys(bt.keys.data(), bt.keyCount, normalisedTime);
        if (bt.property == AnimationTrack::Property::Alpha) {
            if (bt.group != nullptr) bt.group->alpha = value.x;
        } else {
            Apply(*bt.target, bt.property, value);
        }
    }
}

// Clips are posed in list order, so where two write the same property the later one wins.
void Animator::PoseParameterClips() {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (fastPath_) {
            const BoundClip& bc = boundClips_[i];
            if (!bc.follows) continue;
            const float value = bc.param >= 0 ? params_[static_cast<size_t>(bc.param)].value : 0.0f;
            SampleClip(i, std::clamp(value, 0.0f, 1.0f));
        } else if (!clips[i].parameter.empty()) {
            Sample(clips[i], std::clamp(GetFloat(clips[i].parameter), 0.0f, 1.0f));
        }
    }
}

void Animator::Update() {
    if (!IsBound()) Bind();
    const float dt = runtime().time().deltaTime * speed;
    if (playingClip_ >= 0 && playingClip_ < static_cast<int>(clips.size())) {
        const size_t clip = static_cast<size_t>(playingClip_);
        clipTime_ += dt;
        const float duration = playingDuration_;
        // Keeps the overshoot: 0.6 seconds into a 0.5 second loop becomes 0.1. It also keeps t
        // below 1, so the end test does not stop a looping clip.
        if (playingLoops_ && duration > 0.0f) clipTime_ = std::fmod(clipTime_, duration);
        // A duration of zero or less jumps to the last pose and ends in this step, even with loop
        // set.
        const float t = duration > 0.0f ? std::min(clipTime_ / duration, 1.0f) : 1.0f;
        SampleClip(clip, t);
        // Cleared only after sampling at t = 1, so the final pose is exact and then held.
        if (t >= 1.0f) playingClip_ = -1;
    }
    // A trigger set since the last step (re)starts the first clip that plays on it.
    bool started = false;
    if (triggerPending_) {
        bool stillSet = false;
        // Each set trigger that has a clip is consumed. If several are, the last in parameter
        // order decides which clip plays.
        for (Param& p : params_) {
            if (!p.triggerSet) continue;
            for (size_t i = 0; i < clips.size(); ++i) {
                if (clips[i].trigger.empty() || clips[i].trigger != p.name) continue;
                p.triggerSet = false;
                playingClip_ = static_cast<int>(i);
                playingDuration_ = clips[i].duration;
                playingLoops_ = clips[i].loop;
                clipTime_ = 0.0f;
                started = true;
                break;
            }
            // A trigger without a clip stays set and keeps the search pending for later steps.
            stillSet = stillSet || p.triggerSet;
        }
        triggerPending_ = stillSet;
    }
    // The new clip shows its first pose in this step; its time starts to advance in the next.
    if (started) SampleClip(static_cast<size_t>(playingClip_), 0.0f);
    // Parameter clips pose only when a parameter moved (or a trigger clip may have overwritten
    // the pose); an animator with nothing playing then sleeps until it is told something.
    if ((posePending_ || started) && (!fastPath_ || followers_)) PoseParameterClips();
    // While a trigger clip plays, parameter clips are posed after it every step, including the one
    // in which it ends, so they win on shared properties.
    posePending_ = playingClip_ >= 0;
    // A trigger still set here has no clip, so only a later call can give this step work.
    if (playingClip_ < 0) SleepUpdates();
}

// --- ParticleSystem ---

void ParticleSystem::Play() {
    // Calling this while already playing restarts the time.
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Update() {
    if (!playing_ || duration <= 0.0f) return;
    // Runtime::Step caps deltaTime, so a long stall uses up only a little of the duration.
    elapsed_ += runtime().time().deltaTime;
    if (elapsed_ >= duration) playing_ = false;
}

// --- Audio ---

void AudioSystem::Play(const AudioSource& source, double now) {
    // Counted before the mixer decides, so a dropped sound raises playCount but not startCount.
    ++playCount;
    float gain = source.volume * masterVolume;
    if (mixer.Admit(source.clip, now, gain) != SoundDrop::None) return;
    ++startCount;
    // Without a sink the start has still been counted, which is what headless runs read.
    if (sink) sink->Play(source.clip, gain);
}

void AudioSource::Play() {
    // Counts requests on this source, including those the mixer then drops.
    ++playCount_;
    runtime().audio().Play(*this, runtime().time().realtimeSinceStartup);
}

}  // namespace fw

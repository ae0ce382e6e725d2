// Render and feedback data: meshes, materials, camera, animator, particles and audio.
// Headless runs keep the state and count the calls so tests can assert on them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/sound_mix.h"

namespace fw {

class CanvasGroup;

using Color = glm::vec4;

enum class PrimitiveMesh { Cube, Cylinder, Sphere, Quad };

struct Material {
    std::string name;
    Color color{1.0f};
};

class MeshRenderer final : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    std::shared_ptr<Material> sharedMaterial;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Looks along its object's +Z with +Y up and +X to the screen's right. The view matrix flips Z
// so that glm's right-handed perspective applies; front ends must draw with it, and it mirrors
// triangle winding on screen.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1.0f};
    bool isMain = true;

    // Becomes the runtime's main camera when isMain and there is none yet.
    void Awake() override;
    void OnDestroy() override;
    // Screen points are pixels with the origin at the bottom left. The runtime's safe insets move
    // the view: down by the top one, sideways to the middle of the side ones. The ray starts on
    // the near plane and its direction is normalised.
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    // x, y in pixels; z is the distance in front of the camera along its forward axis (negative
    // behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // World to view space (camera scale ignored) and view to clip space, for front ends.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(glm::vec2 screenSize) const;

private:
    // Where the safe rectangle moves the view's centre, in normalised device units.
    glm::vec2 Shift(glm::vec2 screenSize) const;
};

// One animated property of a clip: a child's local position or scale over normalised time,
// interpolated linearly between keys (held before the first key and after the last).
struct AnimationTrack {
    int childIndex = -1;  // -1: the animator's own object; else its direct child at this index
    // Active: the object is active while the key value's first component (y) is above 0.5.
    // Alpha: the key's y is the alpha of the target's CanvasGroup (nothing without one).
    enum class Property { Position, Scale, Active, Alpha } property = Property::Position;
    std::vector<glm::vec4> keys;  // x = normalised time, yzw = value; sorted by time
};

// A clip plays on a trigger, or follows a float parameter as its normalised time.
// A trigger clip runs from time 0 over `duration` seconds (scaled by the animator's speed) and
// holds its last pose, or with `loop` starts over until another trigger clip takes its place;
// firing its trigger again restarts it. Parameter clips are sampled every
// frame at the parameter's value clamped to [0, 1].
struct AnimationClip {
    std::string name;
    std::string trigger;    // played once when this trigger fires
    std::string parameter;  // or driven by this float parameter
    float duration = 1.0f;
    std::vector<AnimationTrack> tracks;
    bool loop = false;
};

class Animator final : public Component {
public:
    // The clips' tracks are bound to their targets when the animator steps; the binding is
    // renewed when the list is resized or reallocated, the object's children change, or the
    // animator is enabled again. Edit a bound track in place only while disabled.
    std::vector<AnimationClip> clips;

    // A trigger stays set until a clip consumes it in the next frame step, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    // A parameter's lasting index (made if missing), for callers that set it every frame.
    int ParameterIndex(std::string_view name);
    void SetFloat(int parameterIndex, float value);
    float GetFloat(std::string_view name) const;
    bool speedIsSet = false;
    float speed = 1.0f;

    // Test and front-end readouts.
    int TriggerCount(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    std::string_view lastTrigger() const { return lastTrigger_; }
    // Index in `clips` of the trigger clip playing; -1 when none.
    int playingClip() const { return playingClip_; }

    void OnEnable() override;
    void Update() override;

private:
    // The clips bound to their targets, each track's keys copied in: the frame step reads the
    // animator's own memory instead of following the clip, track and key lists.
    struct BoundTrack {
        GameObject* target = nullptr;
        CanvasGroup* group = nullptr;  // an Alpha track's, found when bound
        std::array<glm::vec4, 3> keys{};
        uint8_t keyCount = 0;
        AnimationTrack::Property property = AnimationTrack::Property::Position;
    };
    struct BoundClip {
        uint8_t first = 0;
        uint8_t count = 0;
        float duration = 1.0f;
        bool follows = false;  // driven by a parameter
        int param = -1;        // its index in params_; -1: not set, reads 0
    };
    static constexpr size_t kBoundClips = 4;
    static constexpr size_t kBoundTracks = 6;
    void Bind();
    bool IsBound();
    void SampleClip(size_t clip, float normalisedTime);
    void PoseParameterClips();

    struct Param {
        std::string name;
        float value = 0.0f;
        int triggerCount = 0;
        bool triggerSet = false;
    };
    Param& Find(std::string_view name);
    const Param* FindConst(std::string_view name) const;
    void Sample(const AnimationClip& clip, float normalisedTime);
    // Read by every frame step, so kept together right after the public fields.
    int playingClip_ = -1;
    float clipTime_ = 0.0f;
    float playingDuration_ = 0.0f;  // of the playing clip, read where the rest is
    bool playingLoops_ = false;
    bool posePending_ = true;      // the first step poses the parameter clips
    bool triggerPending_ = false;  // some trigger may be set: the step looks for its clip
    // The binding and what it was made from; fastPath_ false: the clips take the general path.
    bool bound_ = false;
    bool fastPath_ = false;
    bool followers_ = false;  // some bound clip follows a parameter
    uint32_t boundChildren_ = 0;
    uint32_t boundAnyChildren_ = 0;  // the children of any object, when last checked
    const AnimationClip* boundData_ = nullptr;
    size_t boundClipCount_ = 0;
    size_t boundParams_ = 0;
    std::vector<Param> params_;
    std::array<BoundClip, kBoundClips> boundClips_{};
    std::array<BoundTrack, kBoundTracks> boundTracks_{};
    mutable size_t lastParam_ = 0;
    std::string lastTrigger_;
};

// Plays for `duration` seconds after Play; a duration of 0 or less plays until Stop.
class ParticleSystem final : public Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    float duration = 0.6f;
    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
    int playCount_ = 0;
};

class AudioSource;

// Receives the sounds to play; the desktop plugs its mixer in here.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Play(std::string_view clip, float volume) = 0;
};

// Counts every sound; the starts its mixer lets through go, scaled by the master volume and the
// clip's gain, to the sink when one is set.
class AudioSystem {
public:
    float masterVolume = 1.0f;
    AudioSink* sink = nullptr;
    int playCount = 0;   // every call
    int startCount = 0;  // the ones that started
    SoundMixer mixer;
    // `now` in real seconds: the mix follows what the player hears, not game time.
    void Play(const AudioSource& source, double now);
};

class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    void Play();
    int playCount() const { return playCount_; }

private:
    int playCount_ = 0;
};

}  // namespace fw

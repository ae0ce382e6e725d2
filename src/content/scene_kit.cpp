// Shapes, materials, clips and signs of the factory floor.
#include "content/scene_kit.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace fw::content {

// Supplies the parts of the factory floor: materials, shapes, signs and animation clips. A colour
// goes through the material cache, and the shared material it returns is handed to Shape, which
// hangs it on a new object. The rotation helpers feed WorldCanvas, which makes world-space signs.
// The clip makers only fill in data; each clip is run by an animator and finds the parts it moves
// by child index, so the order in which a machine's children are created must match. The cache key
// is the exact colour, and map slots stay put, so a returned reference holds while the cache
// lives.
const std::shared_ptr<Material>& MaterialCache::Get(Color color) {
    auto& slot = materials_[{color.r, color.g, color.b, color.a}];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name =
            fmt::format("#{:02x}{:02x}{:02x}{:02x}", static_cast<int>(color.r * 255.0f),
                        static_cast<int>(color.g * 255.0f), static_cast<int>(color.b * 255.0f),
                        static_cast<int>(color.a * 255.0f));
        slot->color = color;
    }
    return slot;
}

// A cylinder asked to be 3 high gets a y scale of 1.5, which its two-unit mesh turns back into 3.
GameObject& Shape(Runtime& rt, GameObject& parent, std::string name, PrimitiveMesh mesh,
                  glm::vec3 position, glm::vec3 size, const std::shared_ptr<Material>& material) {
    GameObject& o = rt.CreateObject(std::move(name), &parent);
    o.transform.localPosition = position;
    // The cylinder primitive is two units tall; the others fit a unit box.
    o.transform.localScale = mesh == PrimitiveMesh::Cylinder ? size * glm::vec3(1, 0.5f, 1) : size;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = material;
    return o;
}

glm::quat FacingSignRotation(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

glm::quat FloorSignRotation(float yawDegrees) {
    // A canvas faces along its -z with +y up: tip it back onto the floor so +y points away
    // from the viewer, then turn it with the camera.
    return FacingSignRotation(yawDegrees, 90.0f);
}

glm::quat StandingSignRotation(float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

GameObject& WorldCanvas(Runtime& rt, GameObject& parent, std::string name, glm::vec3 position,
                        glm::quat rotation, glm::vec2 size, float scale) {
    GameObject& o = rt.CreateObject(std::move(name), &parent);
    // Not the interface layer: a drag that starts on a floor sign or crosses one moves the floor
    // (its buttons still take taps).
    o.layer = Layers::Default;
    o.transform.localPosition = position;
    o.transform.localRotation = rotation;
    auto& canvas = o.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldScale = scale;
    auto& rect = o.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    return o;
}

namespace clips {

// Each key holds its time in x and the position in yzw. The clip has no trigger or duration of its
// own, since the "time" parameter sets where it stands.
AnimationClip HeadTime(int child, glm::vec3 raised, glm::vec3 lowered) {
    AnimationClip clip;
    clip.name = "heads";
    clip.parameter = "time";
    AnimationTrack track;
    track.childIndex = child;
    track.keys = {glm::vec4(0.0f, raised), glm::vec4(1.0f, lowered)};
    clip.tracks.push_back(std::move(track));
    return clip;
}

AnimationClip Press(int child, glm::vec3 rest, glm::vec3 pressed, float seconds) {
    AnimationClip clip;
    clip.name = "press";
    clip.trigger = "press";
    clip.duration = seconds;
    AnimationTrack track;
    track.childIndex = child;
    // Key times are fractions of the duration: in a 0.2 second press the part is down at 0.07 s
    // and spends the remaining 0.13 s rising.
    track.keys = {glm::vec4(0.0f, rest), glm::vec4(0.35f, pressed), glm::vec4(1.0f, rest)};
    clip.tracks.push_back(std::move(track));
    return clip;
}

AnimationClip Popup(std::string_view trigger, glm::vec3 from, float rise, float seconds) {
    AnimationClip clip;
    clip.name = std::string(trigger);
    clip.trigger = std::string(trigger);
    clip.duration = seconds;
    // The pop-up's own object keeps its animator running; only its child 0 comes and goes.
    AnimationTrack shown;
    shown.childIndex = 0;
    shown.property = AnimationTrack::Property::Active;
    shown.keys = {{0.0f, 1.0f, 0.0f, 0.0f}, {0.99f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    AnimationTrack up;
    up.childIndex = 0;
    up.keys = {glm::vec4(0.0f, from), glm::vec4(1.0f, from + glm::vec3(0.0f, rise, 0.0f))};
    // Fades over its last part, where a canvas group on child 0 takes the alpha.
    AnimationTrack fade;
    fade.childIndex = 0;
    fade.property = AnimationTrack::Property::Alpha;
    fade.keys = {{0.0f, 1.0f, 0.0f, 0.0f}, {0.55f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    clip.tracks = {std::move(shown), std::move(up), std::move(fade)};
    return clip;
}

AnimationClip Drive(glm::vec3 rest, glm::vec3 away, float seconds) {
    AnimationClip clip;
    clip.name = "work";
    clip.trigger = "work";
    clip.duration = seconds;
    AnimationTrack track;
    track.childIndex = -1;
    // Unlike the absolute `pressed` of Press, `away` is an offset from rest. With 4 seconds the
    // drive out takes 1.8 s, the stop 0.4 s and the way back 1.8 s.
    track.keys = {glm::vec4(0.0f, rest), glm::vec4(0.45f, rest + away),
                  glm::vec4(0.55f, rest + away), glm::vec4(1.0f, rest)};
    clip.tracks.push_back(std::move(track));
    return clip;
}

}  // namespace clips
}  // namespace fw::content

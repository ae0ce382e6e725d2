// Main camera registration and projection, animator clips, particles and audio forwarding.
#include "engine/render.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw {
namespace {

// Checks cameras, animators, particles and audio sources inside a Runtime that has no platform
// services. The fixture owns that runtime, and the camera and animator fixtures build on it.
// Camera tests compare rays, screen points and matrices, which must all describe the same view.
// Animator tests set triggers or parameters, step the runtime and read the poses written to the
// objects. Particles and audio are checked through their play state, their counters and a sink
// that records what it is given.
class RenderTest : public ::testing::Test {
protected:
    // isMain is assigned before EndBuild, so the camera already has the wanted value when it comes
    // to register itself.
    Camera& MakeCamera(std::string name, bool isMain = true) {
        rt.BeginBuild();
        Camera& camera = rt.CreateObject(std::move(name)).AddComponent<Camera>();
        camera.isMain = isMain;
        rt.EndBuild();
        return camera;
    }
    Runtime rt{platform::Services{}};
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

TEST_F(RenderTest, FirstMainCameraRegistersAndClearsItselfOnDestroy) {
    MakeCamera("side", /*isMain=*/false);
    EXPECT_EQ(rt.mainCamera(), nullptr);
    Camera& first = MakeCamera("first");
    MakeCamera("second");
    // The first main camera keeps its place when a second one arrives.
    EXPECT_EQ(rt.mainCamera(), &first);
    rt.Destroy(first.gameObject());
    // Destroying it leaves no main camera: "second" still exists but is not promoted. Only a
    // camera made afterwards takes the empty place.
    EXPECT_EQ(rt.mainCamera(), nullptr);
    Camera& third = MakeCamera("third");
    EXPECT_EQ(rt.mainCamera(), &third);
}

class CameraPoseTest : public RenderTest, public ::testing::WithParamInterface<glm::quat> {};

// Under a notch the view moves down by it at the same scale: its top edge is the safe top.
TEST_P(CameraPoseTest, RaysAndScreenPointsAgreeWithTheMatrices) {
    for (const ScreenInsets insets : {ScreenInsets{}, ScreenInsets{132, 0, 76, 20}}) {
        rt.SetSafeInsets(insets);
        Camera& camera = MakeCamera("camera");
        camera.transform().localPosition = {1, 2, 3};
        camera.transform().localRotation = GetParam();
        const glm::vec2 screen{1080, 1920};
        const glm::vec3 forward = camera.transform().forward();
        // The pixel that the forward axis passes through. Unequal side insets move it by half
        // their difference, and the top inset moves it down by its full size; without insets it is
        // (540, 960).
        const glm::vec2 middle{(screen.x + insets.left - insets.right) * 0.5f,
                               screen.y * 0.5f - insets.top};

        const Ray centre = camera.ScreenPointToRay(middle, screen);
        ExpectNear(centre.direction, forward);
        // The ray starts on the near plane, not at the camera's own position.
        ExpectNear(centre.origin, glm::vec3(1, 2, 3) + forward * camera.nearClipPlane);
        // The safe top lies (1920 - top) - (960 - top) = 960 pixels above the middle for every top
        // inset. The scale is therefore unchanged, and the angle stays half the field of view.
        const Ray top = camera.ScreenPointToRay({middle.x, screen.y - insets.top}, screen);
        EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, forward))),
                    camera.fieldOfView * 0.5f, 1e-2f);

        const glm::mat4 viewProjection = camera.ProjectionMatrix(screen) * camera.ViewMatrix();
        for (glm::vec2 point : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(200, 1500)}) {
            const Ray ray = camera.ScreenPointToRay(point, screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray's direction has unit length, so this point lies 7 units beyond the near
            // plane. Projecting it must give back the pixel it came from.
            const glm::vec3 world = ray.origin + ray.direction * 7.0f;
            const glm::vec3 back = camera.WorldToScreenPoint(world, screen);
            EXPECT_NEAR(back.x, point.x, 1e-2f);
            EXPECT_NEAR(back.y, point.y, 1e-2f);
            // Depth is measured along the forward axis from the camera's position, not along the
            // slanted ray.
            EXPECT_NEAR(back.z, glm::dot(world - glm::vec3(1, 2, 3), forward), 1e-4f);

            // The same point goes through the matrices: dividing by w gives -1 to 1, which maps to
            // 0 to the screen size. A z strictly inside that range lies between the clip planes.
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, point.x, 1e-2f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * screen.y, point.y, 1e-2f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
        // Without this the first pass's camera would still be alive, and still the main one, while
        // the second pass runs.
        rt.Destroy(camera.gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraPoseTest,
                         ::testing::Values(glm::quat(1, 0, 0, 0),
                                           glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                                           glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)),
                                           glm::normalize(glm::quat(0.8f, 0.3f, -0.4f, 0.2f))));

TEST_F(RenderTest, CameraSeesPlusXOnTheRightAndPlusYUp) {
    Camera& camera = MakeCamera("camera");
    const glm::vec2 screen{1080, 1920};
    // An unrotated camera looks along +z, so a point at z = 5 has depth 5, and one on the axis
    // falls on (540, 960).
    const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 5}, screen);
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 5}, screen);
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-3f);
    EXPECT_GT(up.y, 960.0f);
    EXPECT_FLOAT_EQ(right.z, 5.0f);
    // A negative z is how a caller can tell that the point is behind the camera.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}, screen).z, 0.0f);
}

class AnimatorTest : public RenderTest {
protected:
    // Tracks address their target by child index: 0 is the lid, 1 the spark, and -1 the crate
    // itself. The order in which the children are created therefore matters.
    void SetUp() override {
        rt.BeginBuild();
        GameObject& crate = rt.CreateObject("crate");
        animator = &crate.AddComponent<Animator>();
        lid = &rt.CreateObject("lid", &crate);
        spark = &rt.CreateObject("spark", &crate);
        // Pop plays when "Buy" is triggered and lasts one second. Each key holds a time and then
        // three values, so the lid rises to 2 at half time and settles at 1.
        AnimationClip pop{"Pop", "Buy", "", 1.0f, {}};
        pop.tracks.push_back(
            {0, AnimationTrack::Property::Position, {{0, 0, 0, 0}, {0.5f, 0, 2, 0}, {1, 0, 1, 0}}});
        // An Active track switches at its key and does not blend: the spark stays off until 0.5.
        pop.tracks.push_back(
            {1, AnimationTrack::Property::Active, {{0, 0, 0, 0}, {0.5f, 1, 0, 0}}});
        // Fill has no trigger; its position in the clip is set by the "progress" parameter.
        AnimationClip fill{"Fill", "", "progress", 1.0f, {}};
        fill.tracks.push_back({-1, AnimationTrack::Property::Scale, {{0, 1, 1, 1}, {1, 1, 2, 1}}});
        animator->clips = {pop, fill};
        rt.EndBuild();
    }
    void Step() { rt.Step(0.25f); }
    float LidHeight() const { return lid->transform.localPosition.y; }

    Animator* animator = nullptr;
    GameObject* lid = nullptr;
    GameObject* spark = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipFromTheStartAndHoldsTheLastPose) {
    // Two firings before a step are counted twice but start the clip once.
    animator->SetTrigger("Buy");
    animator->SetTrigger("Buy");
    animator->SetTrigger("Shake");  // no clip plays on it: counted only
    EXPECT_EQ(animator->TriggerCount("Buy"), 2);
    EXPECT_EQ(animator->TriggerCount("Shake"), 1);
    EXPECT_EQ(animator->TriggerCount("Never"), 0);
    EXPECT_EQ(animator->lastTrigger(), "Shake");

    std::vector<std::pair<float, bool>> frames;
    for (int i = 0; i < 6; ++i) {
        Step();
        frames.emplace_back(LidHeight(), spark->activeSelf());
    }
    // The first step shows time 0 and each later one adds 0.25, which gives heights 0, 1, 2, 1.5
    // and 1. The sixth step is past the end and keeps the last pose.
    EXPECT_EQ(frames, (std::vector<std::pair<float, bool>>{
                          {0, false}, {1, false}, {2, true}, {1.5f, true}, {1, true}, {1, true}}));
    EXPECT_EQ(animator->playingClip(), -1);
    // Starting the clip used up "Buy". No clip takes "Shake", so it remains set.
    EXPECT_FALSE(animator->IsTriggerSet("Buy"));
    EXPECT_TRUE(animator->IsTriggerSet("Shake"));

    // Firing again mid-clip restarts it.
    animator->SetTrigger("Buy");
    Step();
    Step();
    Step();
    // Three steps have brought the lid to 2 at time 0.5, so a height of 0 after the next step
    // proves the restart.
    animator->SetTrigger("Buy");
    Step();
    EXPECT_EQ(LidHeight(), 0.0f);
    EXPECT_EQ(animator->playingClip(), 0);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingPlay) {
    // No key of Pop gives a height of 5, so a clip that played in spite of the reset would show.
    lid->transform.localPosition = {0, 5, 0};
    animator->SetTrigger("Buy");
    animator->ResetTrigger("Buy");
    Step();
    EXPECT_EQ(LidHeight(), 5.0f);
    EXPECT_EQ(animator->TriggerCount("Buy"), 1);
}

TEST_F(AnimatorTest, ParameterClipFollowsTheClampedValue) {
    // Scale y runs from 1 to 2, so 0.5 gives 1.5. A value of 3 is read as 1 and a value of -1 as
    // 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 1.5f}, {0.0f, 1.0f}, {3.0f, 2.0f}, {-1.0f, 1.0f}};
    for (auto [value, scaleY] : cases) {
        animator->SetFloat("progress", value);
        Step();
        EXPECT_FLOAT_EQ(animator->transform().localScale.y, scaleY) << "progress " << value;
    }
    // Only the sampling clamps; the stored parameter keeps the value it was given.
    EXPECT_FLOAT_EQ(animator->GetFloat("progress"), -1.0f);
}

TEST_F(AnimatorTest, BoundTracksFollowTheChildrenAndAReplacedClipList) {
    AnimationClip lift{"Lift", "", "progress", 1.0f, {}};
    lift.tracks.push_back({0, AnimationTrack::Property::Position, {{0, 0, 0, 0}, {1, 0, 4, 0}}});
    // Lift and Fill both follow "progress" but move different objects. At 0.5 the lid stands at
    // 0.5 * 4 = 2.
    animator->clips.push_back(lift);
    animator->SetFloat("progress", 0.5f);
    Step();
    EXPECT_FLOAT_EQ(LidHeight(), 2.0f);

    // The lid leaves: child 0 is now the spark, which the clip moves from here on.
    lid->SetParent(nullptr);
    animator->SetFloat("progress", 0.25f);
    Step();
    // The lid keeps its last pose once it is no longer a child, while the spark gets 0.25 * 4 = 1.
    EXPECT_FLOAT_EQ(LidHeight(), 2.0f);
    EXPECT_FLOAT_EQ(spark->transform.localPosition.y, 1.0f);

    // A list of another length is bound afresh, here with a track longer than the bound ones.
    AnimationClip steps{"Steps", "", "progress", 1.0f, {}};
    steps.tracks.push_back({0,
                            AnimationTrack::Property::Position,
                            {{0, 0, 0, 0}, {0.25f, 0, 1, 0}, {0.5f, 0, 1, 0}, {1, 0, 3, 0}}});
    animator->clips = {steps};
    // Each value is blended between its two neighbouring keys: 0.125 is halfway to 1, 0.4 lies on
    // the flat stretch, and 0.75 is halfway from 1 to 3. A value of 2 is clamped to the last key.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f}, {0.125f, 0.5f}, {0.4f, 1.0f}, {0.75f, 2.0f}, {2.0f, 3.0f}};
    for (auto [value, height] : cases) {
        animator->SetFloat("progress", value);
        Step();
        EXPECT_FLOAT_EQ(spark->transform.localPosition.y, height) << "progress " << value;
    }
}

TEST_F(RenderTest, ParticlesPlayForTheirDurationOrUntilStopped) {
    auto& burst = rt.CreateObject("burst").AddComponent<ParticleSystem>();
    burst.duration = 0.5f;
    burst.Play();
    rt.Step(0.25f);
    EXPECT_TRUE(burst.isPlaying());
    // 0.25 + 0.25 reaches the duration exactly, and that already ends the play.
    rt.Step(0.25f);
    EXPECT_FALSE(burst.isPlaying());

    burst.duration = 0.0f;  // plays until stopped
    burst.Play();
    for (int i = 0; i < 5; ++i) rt.Step(0.25f);
    EXPECT_TRUE(burst.isPlaying());
    burst.Stop();
    EXPECT_FALSE(burst.isPlaying());
    // Neither running out nor Stop resets the count of plays.
    EXPECT_EQ(burst.playCount(), 2);
}

TEST_F(RenderTest, AudioIsCountedAndForwardedAtMasterVolume) {
    struct Sink : AudioSink {
        std::vector<std::pair<std::string, float>> played;
        void Play(std::string_view clip, float volume) override {
            played.emplace_back(clip, volume);
        }
    } sink;
    auto& source = rt.CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = "coin";
    source.volume = 0.8f;
    source.Play();  // no sink yet: counted only
    rt.audio().sink = &sink;
    rt.audio().masterVolume = 0.5f;
    source.Play();
    EXPECT_EQ(source.playCount(), 2);
    EXPECT_EQ(rt.audio().playCount, 2);
    ASSERT_EQ(sink.played.size(), 1u);
    EXPECT_EQ(sink.played[0].first, "coin");
    // The source's volume times the master volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(sink.played[0].second, 0.4f);
    // The runtime belongs to the fixture and outlives this local sink, so the pointer must be
    // cleared before the sink goes.
    rt.audio().sink = nullptr;
}

}  // namespace
}  // namespace fw

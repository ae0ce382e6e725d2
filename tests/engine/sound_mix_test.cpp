// The mix policy: voice limits, shortest gaps between starts, the shared voice budget and the
// rule for clips without their own, through the mixer and through sources in a running frame.
#include "engine/sound_mix.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace fw {
namespace {

// The brace lists passed as sounds read, in order: clip, voice limit, shortest gap in seconds,
// voice length in seconds, volume.
SoundMixRules Rules(int maxVoices, std::vector<SoundRule> sounds) {
    SoundMixRules r;
    r.maxVoices = maxVoices;
    r.sounds = std::move(sounds);
    return r;
}

// Makes all its calls at the same moment and counts those admitted. The gain is reset for each
// call because Admit changes it in place.
int Starts(SoundMixer& mixer, std::string_view clip, double now, int calls) {
    int started = 0;
    for (int i = 0; i < calls; ++i) {
        float gain = 1.0f;
        if (mixer.Admit(clip, now, gain) == SoundDrop::None) ++started;
    }
    return started;
}

TEST(SoundMixTest, ABurstStartsOnlyTheVoiceLimitUntilAVoiceEnds) {
    SoundMixer mixer;
    mixer.SetRules(Rules(16, {{"smash", 3, 0.0f, 0.45f, 1.0f}}));
    EXPECT_EQ(Starts(mixer, "smash", 1.0, 10), 3);
    EXPECT_EQ(mixer.BusyVoices(1.0), 3);
    EXPECT_EQ(Starts(mixer, "smash", 1.44, 5), 0) << "all three still sound";
    // Voices started at 1.0 last 0.45 s, so at exactly 1.45 they no longer count as busy.
    EXPECT_EQ(Starts(mixer, "smash", 1.45, 5), 3) << "the first three ended together";
    const SoundStats& s = mixer.stats()[0];
    EXPECT_EQ(s.calls, 20);
    EXPECT_EQ(s.starts, 6);
    // Refused per burst: 10 - 3, then 5 - 0, then 5 - 3, which makes 7 + 5 + 2 = 14.
    EXPECT_EQ(s.droppedVoices, 14);
    EXPECT_EQ(mixer.peakVoices(), 3);
}

TEST(SoundMixTest, StartsOfAClipKeepItsShortestGap) {
    SoundMixer mixer;
    // Eight voices of 0.1 s can never all be busy with starts 0.25 s apart, so only the gap
    // refuses calls here.
    mixer.SetRules(Rules(16, {{"press", 8, 0.25f, 0.1f, 1.0f}}));
    // Asked for every frame at 60 frames per second for two seconds.
    std::vector<double> started;
    for (int f = 0; f < 120; ++f) {
        const double now = f / 60.0;
        float gain = 1.0f;
        if (mixer.Admit("press", now, gain) == SoundDrop::None) started.push_back(now);
    }
    ASSERT_GE(started.size(), 7u);
    // A gap of 0.25 s is 15 frames, so starts fall on frames 0, 15 and so on up to 105, eight in
    // all; the next would be frame 120, past the loop.
    EXPECT_LE(started.size(), 8u);
    for (size_t i = 1; i < started.size(); ++i) {
        EXPECT_GE(started[i] - started[i - 1], 0.25 - 1e-9) << "start " << i;
        EXPECT_LT(started[i] - started[i - 1], 0.25 + 1.0 / 60.0 + 1e-9) << "start " << i;
    }
    EXPECT_EQ(mixer.stats()[0].droppedInterval, 120 - static_cast<long long>(started.size()));
}

TEST(SoundMixTest, TheSharedBudgetHoldsAcrossClipsAndUnknownClipsTakeTheDefaultRule) {
    SoundMixer mixer;
    // The second rule is the one "whistle" falls back to, as it has none of its own.
    mixer.SetRules(Rules(4, {{"press", 3, 0.0f, 1.0f, 0.5f}, {"", 2, 0.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(Starts(mixer, "press", 0.0, 5), 3);
    EXPECT_EQ(Starts(mixer, "whistle", 0.0, 5), 1) << "one voice left in the budget";
    // The fallback rule allows two voices and one was used, so it is the budget of 4 that refuses
    // the other four calls.
    EXPECT_EQ(mixer.stats()[1].droppedBudget, 4);
    EXPECT_EQ(mixer.BusyVoices(0.5), 4);
    EXPECT_EQ(mixer.BusyVoices(1.0), 0);
    float gain = 0.8f;
    EXPECT_EQ(mixer.Admit("press", 2.0, gain), SoundDrop::None);
    EXPECT_FLOAT_EQ(gain, 0.4f) << "the rule's volume scales the source's";
}

TEST(SoundMixTest, WithoutRulesEveryStartGoesAhead) {
    SoundMixer mixer;
    EXPECT_EQ(Starts(mixer, "smash", 0.0, 50), 50);
    mixer.SetRules(Rules(16, {{"smash", 1, 0.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(Starts(mixer, "box", 0.0, 5), 5) << "no rule and no default rule for it";
}

// A frame in which many stations press at once: only the voice limit reaches the sink, and the
// engine still counts every call.
TEST(SoundMixTest, SourcesInABurstReachTheSinkOnlyUpToTheVoiceLimit) {
    // Stands in for the audio output and keeps the volume of each start that gets through.
    struct Sink : AudioSink {
        std::vector<float> gains;
        void Play(std::string_view, float volume) override { gains.push_back(volume); }
    } sink;
    Runtime rt{platform::Services{}};
    rt.audio().sink = &sink;
    rt.audio().mixer.SetRules(Rules(16, {{"press", 2, 0.0f, 0.2f, 0.5f}}));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) {
        auto& s = rt.CreateObject("station").AddComponent<AudioSource>();
        s.clip = "press";
        s.volume = 0.5f;
        sources.push_back(&s);
    }
    rt.Step(1.0f / 60.0f);
    for (AudioSource* s : sources) s->Play();
    EXPECT_EQ(rt.audio().playCount, 12);
    EXPECT_EQ(rt.audio().startCount, 2);
    ASSERT_EQ(sink.gains.size(), 2u);
    // Source volume 0.5 times rule volume 0.5.
    EXPECT_FLOAT_EQ(sink.gains[0], 0.25f);
    // Twelve frames would land right on 0.2 s, where rounding could decide; the thirteenth is
    // clearly beyond it.
    for (int f = 0; f < 13; ++f) rt.Step(1.0f / 60.0f);  // past 0.2 s: both voices ended
    for (AudioSource* s : sources) s->Play();
    EXPECT_EQ(rt.audio().startCount, 4);
    rt.audio().sink = nullptr;
}

}  // namespace
}  // namespace fw

// The shipped mix rules cover the game's clips, and a broken rule file is refused by field.
#include "content/sound_mix_data.h"

#include <gtest/gtest.h>

namespace fw::content {
namespace {

// Holds the shipped rule file to what the game needs and the parser to its error contract. The
// first test loads the file from disk, hands the rules to a mixer and asks for each listed clip.
// RuleFor falls back to a default rule whose clip is the empty string, so comparing the names is
// what tells a real entry from the fallback. The second test feeds the parser JSON text directly,
// without a file.
TEST(SoundMixDataTest, TheShippedRulesLimitEveryClipTheGamePlays) {
    SoundMixRules rules;
    std::string error;
    ASSERT_TRUE(LoadSoundMix(SoundMixPath(), rules, error)) << error;
    EXPECT_LE(rules.maxVoices, 16) << "more than the desktop mixer has";
    SoundMixer mixer;
    mixer.SetRules(rules);
    for (const char* clip : {"press", "pack", "box", "smash", "cash", "purchase", "no", "button"}) {
        const SoundRule* r = mixer.RuleFor(clip);
        ASSERT_NE(r, nullptr) << clip;
        EXPECT_EQ(r->clip, clip) << "falls back to the default rule";
        EXPECT_GE(r->voices, 1) << clip;
        EXPECT_GT(r->length, 0.0f) << clip;
    }
    ASSERT_NE(mixer.RuleFor("anything else"), nullptr);
    EXPECT_EQ(mixer.RuleFor("anything else")->clip, "");
}

TEST(SoundMixDataTest, BrokenRuleFilesAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    for (const Case& c : {
             Case{"[1, 2]", "JSON object"},
             Case{"{", "JSON object"},
             Case{R"({"maxVoices": 0, "sounds": {}})", "maxVoices"},
             Case{R"({"maxVoices": 2.5, "sounds": {}})", "maxVoices"},
             Case{R"({"maxVoices": 4})", "sounds"},
             Case{R"({"sounds": {"press": 3}})", "sounds.press"},
             Case{R"({"sounds": {"press": {"voices": -1}}})", "sounds.press.voices"},
             Case{R"({"sounds": {"press": {"minInterval": "0.1"}}})", "sounds.press.minInterval"},
             Case{R"({"sounds": {"box": {"volume": -0.5}}})", "sounds.box.volume"},
         }) {
        SoundMixRules rules;
        // 7 differs from the default of 16, so both a reset and a partial write by a failing parse
        // would show.
        rules.maxVoices = 7;
        std::string error;
        EXPECT_FALSE(ParseSoundMix(c.json, rules, error)) << c.json;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.json << ": " << error;
        EXPECT_EQ(rules.maxVoices, 7) << "left as it was";
    }
    SoundMixRules rules;
    std::string error;
    // The "*" key is stored with an empty clip name, which marks the default rule. An absent
    // maxVoices is accepted and leaves 16.
    ASSERT_TRUE(ParseSoundMix(R"({"sounds": {"*": {"voices": 2, "length": 0.4}}})", rules, error));
    ASSERT_EQ(rules.sounds.size(), 1u);
    EXPECT_EQ(rules.sounds[0].clip, "");
    EXPECT_EQ(rules.sounds[0].voices, 2);
    EXPECT_EQ(rules.maxVoices, 16);
}

}  // namespace
}  // namespace fw::content

// The memory store's flush counters and failure switch, which game tests rely on.
#include <gtest/gtest.h>

#include "platform/memory_preference_store.h"

namespace fw::platform {
namespace {

// Pins down what the memory store counts and what it loses. Setters change the live values at
// once, CommitDirty and Save make pending ones permanent, and SimulateRestart falls back to what
// was made permanent. With failWrites on, values stay readable but pending.
TEST(MemoryPreferenceStoreTest, CountsOnlyCommitsThatWroteSomething) {
    MemoryPreferenceStore s;
    s.CommitDirty();
    EXPECT_EQ(s.commitCount, 0);
    s.SetInt("pl0", 2);
    s.SetInt("pl1", 1);
    s.CommitDirty();
    s.CommitDirty();
    EXPECT_EQ(s.commitCount, 1) << "two keys, one commit, then nothing left";
    s.SetInt("pl0", 2);
    s.CommitDirty();
    EXPECT_EQ(s.commitCount, 1) << "rewriting the same value is no change";
    s.Save();
    s.Save();
    EXPECT_EQ(s.saveCount, 2) << "every Save call counts, pending or not";
}

TEST(MemoryPreferenceStoreTest, UncommittedChangesAreLostOnRestart) {
    MemoryPreferenceStore s;
    s.SetInt("keyCount", 1);
    s.Save();
    s.SetInt("keyCount", 2);
    s.SimulateRestart();
    EXPECT_EQ(s.GetInt("keyCount", 0), 1);
}

TEST(MemoryPreferenceStoreTest, FailingWritesKeepValuesPendingUntilTheyWork) {
    MemoryPreferenceStore s;
    s.failWrites = true;
    s.SetFloat("coinCount", 10.0f);
    s.CommitDirty();
    s.Save();
    EXPECT_EQ(s.commitCount, 0);
    // Reads see the pending value although neither the commit nor the save could store it.
    EXPECT_FLOAT_EQ(s.GetFloat("coinCount", 0.0f), 10.0f);
    s.failWrites = false;
    // No setter runs after the failure, so this commit has something to write only if the failed
    // attempts left the key pending.
    s.CommitDirty();
    EXPECT_EQ(s.commitCount, 1);
    s.SimulateRestart();
    EXPECT_FLOAT_EQ(s.GetFloat("coinCount", 0.0f), 10.0f);
}

}  // namespace
}  // namespace fw::platform

// Behaviour every preference store shares. A backend is a struct with a `store` member (points
// to the store under test) and Restart(), which returns the store as a restarted game finds it
// after the last commit; each backend's test file instantiates the suite for its backends.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "platform/save_file.h"

namespace fw::platform {

template <typename Backend>
class PreferenceStoreContract : public ::testing::Test {
protected:
    Backend backend;
    PreferenceStore& store() { return *backend.store; }
};
TYPED_TEST_SUITE_P(PreferenceStoreContract);

TYPED_TEST_P(PreferenceStoreContract, KeysKeepTheirTypeAcrossARestart) {
    PreferenceStore& s = this->store();
    s.SetInt("linelvl", 7);
    s.SetFloat("coinCount", 1234.5f);
    s.SetFloat("pl0", 3.0f);
    s.SetInt("pl0", 2);  // the last setter decides the type
    EXPECT_FALSE(s.HasKey("missing"));
    s.CommitDirty();

    auto check = [](const PreferenceStore& view) {
        EXPECT_EQ(view.GetInt("linelvl", 0), 7);
        EXPECT_FLOAT_EQ(view.GetFloat("linelvl", 0.0f), 7.0f) << "an int widens to float";
        EXPECT_FLOAT_EQ(view.GetFloat("coinCount", 0.0f), 1234.5f);
        EXPECT_EQ(view.GetInt("coinCount", -1), -1) << "a float is never truncated to int";
        EXPECT_EQ(view.GetInt("pl0", 0), 2);
        EXPECT_EQ(view.GetInt("missing", 42), 42);
        EXPECT_TRUE(view.HasKey("coinCount"));
        EXPECT_FALSE(view.HasKey("missing"));
    };
    check(s);
    check(this->backend.Restart());
}

TYPED_TEST_P(PreferenceStoreContract, ExtremeValuesAndOddKeysRoundTrip) {
    PreferenceStore& s = this->store();
    const float floats[] = {-0.0f, -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 0.1f};
    for (int i = 0; i < 5; ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
    s.SetInt("min", std::numeric_limits<int>::min());
    s.SetInt("max", std::numeric_limits<int>::max());
    s.SetInt("", 5);
    s.SetInt("st1.0-2.5_u'; DROP TABLE prefs;--", 3);
    s.SetInt("\xc3\xa9t\xc3\xa9", 4);
    s.Save();

    PreferenceStore& r = this->backend.Restart();
    for (int i = 0; i < 5; ++i) {
        const float read = r.GetFloat("f" + std::to_string(i), 1.0f);
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
        EXPECT_EQ(read, floats[i]) << i;
    }
    EXPECT_EQ(r.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(r.GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(r.GetInt("", 0), 5);
    EXPECT_EQ(r.GetInt("st1.0-2.5_u'; DROP TABLE prefs;--", 0), 3);
    EXPECT_EQ(r.GetInt("\xc3\xa9t\xc3\xa9", 0), 4);
}

// A balance that became infinite or NaN must not come back at the next start: it would make
// every purchase free or the counter unreadable for good.
TYPED_TEST_P(PreferenceStoreContract, NonFiniteFloatsReadAsTheirDefaultAfterARestart) {
    PreferenceStore& s = this->store();
    const float inf = std::numeric_limits<float>::infinity();
    s.SetFloat("inf", inf);
    s.SetFloat("-inf", -inf);
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("ok", 2.5f);
    s.Save();
    PreferenceStore& r = this->backend.Restart();
    for (const char* key : {"inf", "-inf", "nan"}) {
        EXPECT_FALSE(r.HasKey(key)) << key;
        EXPECT_EQ(r.GetFloat(key, 50.0f), 50.0f) << key;
    }
    EXPECT_EQ(r.GetFloat("ok", 0.0f), 2.5f);
}

TYPED_TEST_P(PreferenceStoreContract, DeleteAllIsDurableAndLaterKeysSurvive) {
    PreferenceStore& s = this->store();
    s.SetInt("fp", 1);
    s.SetFloat("coinCount", 50.0f);
    s.Save();
    s.SetInt("pending", 1);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("fp"));
    EXPECT_FALSE(s.HasKey("pending"));
    s.SetInt("linelvl", 2);
    s.CommitDirty();

    PreferenceStore& r = this->backend.Restart();
    EXPECT_FALSE(r.HasKey("fp"));
    EXPECT_FALSE(r.HasKey("coinCount"));
    EXPECT_FALSE(r.HasKey("pending"));
    EXPECT_EQ(r.GetInt("linelvl", 0), 2);
}

// A backup made on one platform replaces the whole save on another: old keys go, the file's
// keys come back with their types after a restart, and a second export reads the same.
TYPED_TEST_P(PreferenceStoreContract, AnImportedBackupReplacesTheWholeSave) {
    PreferenceStore& s = this->store();
    s.SetInt("old", 1);
    s.SetFloat("coinCount", 5.0f);
    s.Save();
    s.SetInt("pendingOld", 2);
    const std::string file = WriteSaveFile({{"coinCount", 123456.78f},
                                            {"linelvl", 7},
                                            {"st1.0-2.5", std::numeric_limits<float>::max()},
                                            {"neg", std::numeric_limits<int>::min()}});
    PreferenceEntries entries;
    std::string why;
    ASSERT_TRUE(ReadSaveFile(file, entries, why)) << why;
    s.ReplaceAll(entries);

    PreferenceStore& r = this->backend.Restart();
    EXPECT_FALSE(r.HasKey("old"));
    EXPECT_FALSE(r.HasKey("pendingOld"));
    EXPECT_EQ(r.GetFloat("coinCount", 0.0f), 123456.78f);
    EXPECT_EQ(r.GetInt("coinCount", -1), -1) << "still a float";
    EXPECT_EQ(r.GetInt("linelvl", 0), 7);
    EXPECT_EQ(r.GetFloat("st1.0-2.5", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(r.GetInt("neg", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(WriteSaveFile(r.Entries()), file);
}

REGISTER_TYPED_TEST_SUITE_P(PreferenceStoreContract, KeysKeepTheirTypeAcrossARestart,
                            ExtremeValuesAndOddKeysRoundTrip,
                            NonFiniteFloatsReadAsTheirDefaultAfterARestart,
                            DeleteAllIsDurableAndLaterKeysSurvive,
                            AnImportedBackupReplacesTheWholeSave);

}  // namespace fw::platform

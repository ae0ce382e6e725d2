// The IndexedDB preference store in the browser: the contract every store keeps, a Save that
// counts only once its transaction completed, and a database that cannot be opened.
#include <emscripten/emscripten.h>

#include <memory>

#include <gtest/gtest.h>

#include "platform/preference_store_contract.h"
#include "web/indexeddb_preference_store.h"

namespace fw::web {
namespace {

// clang-format off
// Waits for every transaction made so far, then closes the database and reads it again, as a
// reloaded page does; `fresh` deletes it first.
EM_ASYNC_JS(void, fw_test_reopen, (int fresh), {
    const prefs = Module.fwPrefs;
    if (prefs.database) await prefs.settled();
    prefs.close();
    if (fresh) {
        await new Promise((resolve, reject) => {
            const r = indexedDB.deleteDatabase('fillworks-test');
            r.onsuccess = resolve;
            r.onerror = () => reject(r.error);
        });
    }
    await prefs.open('fillworks-test');
});
EM_ASYNC_JS(void, fw_test_settle, (), { await Module.fwPrefs.settled(); });
// As a private window or a full disk leaves it.
EM_JS(void, fw_test_make_unavailable, (), {
    Module.fwPrefs.close();
    Module.fwPrefs.status = 2;
    Module.fwPrefs.problem = 'QuotaExceededError';
});
// clang-format on

struct IndexedDbBackend {
    IndexedDbBackend() {
        fw_test_reopen(1);
        store = IndexedDbPreferenceStore::Open().store;
    }
    platform::PreferenceStore& Restart() {
        store.reset();
        fw_test_reopen(0);
        store = IndexedDbPreferenceStore::Open().store;
        return *store;
    }
    std::unique_ptr<IndexedDbPreferenceStore> store;
};

}  // namespace
}  // namespace fw::web

namespace fw::platform {
using WebBackends = ::testing::Types<web::IndexedDbBackend>;
INSTANTIATE_TYPED_TEST_SUITE_P(Browser, PreferenceStoreContract, WebBackends);
}  // namespace fw::platform

namespace fw::web {
namespace {

TEST(IndexedDbPreferenceStoreTest, SaveCountsOnceItsTransactionCompleted) {
    IndexedDbBackend backend;
    EXPECT_EQ(IndexedDbPreferenceStore::Open().outcome, platform::PreferenceOpenOutcome::Fresh);
    backend.store->SetInt("linelvl", 3);
    backend.store->Save();
    EXPECT_FALSE(backend.store->SaveCompleted()) << "IndexedDB completes a transaction later";
    fw_test_settle();
    EXPECT_TRUE(backend.store->SaveCompleted());

    backend.Restart();
    EXPECT_EQ(IndexedDbPreferenceStore::Open().outcome, platform::PreferenceOpenOutcome::Reused);
}

TEST(IndexedDbPreferenceStoreTest, UnavailableDatabaseRunsFromMemoryAndOverwritesNothing) {
    IndexedDbBackend backend;
    backend.store->SetFloat("coinCount", 900.0f);
    backend.store->Save();
    backend.store.reset();
    fw_test_settle();

    fw_test_make_unavailable();
    auto opened = IndexedDbPreferenceStore::Open();
    EXPECT_EQ(opened.outcome, platform::PreferenceOpenOutcome::MemoryOnly);
    EXPECT_EQ(opened.problem, "QuotaExceededError");
    EXPECT_FALSE(opened.store->HasKey("coinCount"));
    opened.store->SetFloat("coinCount", 50.0f);  // a fresh game's balance
    opened.store->Save();
    EXPECT_EQ(opened.store->GetFloat("coinCount", 0.0f), 50.0f);
    EXPECT_TRUE(opened.store->SaveCompleted());
    opened.store.reset();

    fw_test_reopen(0);
    auto again = IndexedDbPreferenceStore::Open();
    EXPECT_EQ(again.store->GetFloat("coinCount", 0.0f), 900.0f) << "the earlier save is intact";
}

}  // namespace
}  // namespace fw::web

// The preference store contract run against the memory and the SQLite store.
#include <memory>

#include <gtest/gtest.h>

#include "platform/memory_preference_store.h"
#include "platform/sqlite_preference_store.h"
#include "preference_store_contract.h"
#include "test_support.h"

namespace fw::platform {
namespace {

// Each backend opens a store and "restarts" it after a commit; a memory restart keeps only
// what was committed, the SQLite one reopens the file.
struct MemoryBackend {
    std::unique_ptr<MemoryPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    // Hands back the same object, so earlier references stay valid here. They do not with
    // SqliteBackend, so shared tests must go on with the returned reference.
    PreferenceStore& Restart() {
        store->SimulateRestart();
        return *store;
    }
};

struct SqliteBackend {
    testing::TempDir dir;
    // Declared after dir because it needs the path, and because members are destroyed in reverse
    // order: the database closes before the folder object goes.
    std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(dir / "p.db").store;
    PreferenceStore& Restart() {
        // The old store is destroyed before the file is opened again, so the new one reads only
        // what reached the disk and the two are not open together. References to the old store
        // dangle from here on.
        store.reset();
        store = SqlitePreferenceStore::Open(dir / "p.db").store;
        return *store;
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
INSTANTIATE_TYPED_TEST_SUITE_P(Local, PreferenceStoreContract, Backends);

}  // namespace
}  // namespace fw::platform

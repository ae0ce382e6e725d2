// Loads the income records once per app run and clears those above their factory's cap.
#include "core/scene_helper_script.h"

#include <limits>
#include <string>

#include <spdlog/spdlog.h>

#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/runtime.h"

namespace fw {

void SceneHelperScript::Awake() {
    runtime().DontDestroyOnLoad(gameObject());
}

void SceneHelperScript::Start() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    if (prefs == nullptr) return;
    for (int b = 0; b < kFactoryCount; ++b) {
        const std::string key = keys::SceneInc(b);
        const float stored = prefs->GetFloat(key, 0);
        // A record only ever rises from 0 and stays below its cap; one above the cap can come
        // from an old build, anything non-finite or negative only from a damaged store. Both
        // are put back to 0 in the store too: a NaN record would never be beaten.
        if (!SaneAmount(stored, 0.0f, std::numeric_limits<float>::max())) {
            spdlog::warn("saved \"{}\" = {} is damaged; 0 is used", key, stored);
            prefs->SetFloat(key, 0);
            sceneIncomes[b] = 0;
        } else if (stored > sceneIncomeLimits[b]) {
            prefs->SetFloat(key, 0);
            sceneIncomes[b] = 0;
        } else {
            sceneIncomes[b] = stored;
        }
    }
}

void SceneHelperScript::ResetForNewRun() {
    prevCam = false;
    sceneIncomes = {};
    prevPos = glm::vec3(0.0f);
    prevRot = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    sceneIncomeLimits = {30000.0f, 400000.0f, 800000.0f, 1500000.0f};
}

}  // namespace fw

// Loads the income records once per app run and clears those above their factory's cap.
#include "core/scene_helper_script.h"

#include "core/saved_keys.h"
#include "engine/runtime.h"

namespace fw {

void SceneHelperScript::Awake() {
    runtime().DontDestroyOnLoad(gameObject());
}

void SceneHelperScript::Start() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    if (prefs == nullptr) return;
    for (int i = 0; i < kFactoryCount; ++i) sceneIncomes[i] = prefs->GetFloat(keys::SceneInc(i), 0);
    // A record above its cap can only come from an old build or a tampered store.
    for (int b = 0; b < kFactoryCount; ++b) {
        if (sceneIncomes[b] > sceneIncomeLimits[b]) {
            sceneIncomes[b] = 0;
            prefs->SetFloat(keys::SceneInc(b), 0);
        }
    }
    for (int i = 0; i < kFactoryCount; ++i) sceneIncomes[i] = prefs->GetFloat(keys::SceneInc(i), 0);
}

void SceneHelperScript::ResetForNewRun() {
    prevCam = false;
    sceneIncomes = {};
    prevPos = glm::vec3(0.0f);
    prevRot = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    sceneIncomeLimits = {30000.0f, 400000.0f, 800000.0f, 1500000.0f};
}

}  // namespace fw

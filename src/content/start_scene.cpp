// Start scene: the persistent record object and the hand-over to the first factory.
#include "content/start_scene.h"

#include "core/scene_helper_script.h"

namespace fw::content {

void SceneLoaderScript::Start() {
    runtime().LoadScene(nextScene);
}

void BuildStartScene(Runtime& runtime, int firstScene) {
    runtime.CreateObject("SceneHelper").AddComponent<SceneHelperScript>();
    runtime.CreateObject("Loader").AddComponent<SceneLoaderScript>().nextScene = firstScene;
}

}  // namespace fw::content

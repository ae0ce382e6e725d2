// Factory door: loads the target factory and hands the camera pose over.
#include "progression/factory_change_script.h"

#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace fw {

void FactoryChangeScript::OnTap() {
    if (goPrevScene && (targetScene == 1 || targetScene == 2)) {
        if (Camera* camera = runtime().mainCamera()) {
            const Transform& t = camera->transform();
            SceneHelperScript::prevPos = glm::vec3(kReturnCamX, t.position().y, kReturnCamZ);
            SceneHelperScript::prevRot = t.rotation();
            SceneHelperScript::prevCam = true;
        }
    }
    // Last step: the load ends this scene at the end of the frame.
    runtime().LoadScene(targetScene);
}

}  // namespace fw

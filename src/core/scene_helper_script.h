// The record that outlives scene loads: best income rates of every factory and the camera pose
// that a factory switch hands to the next scene.
#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class SceneHelperScript : public Component {
public:
    static constexpr int kFactoryCount = 4;

    static inline bool prevCam = false;
    // Best unboosted income per second of each factory, by factory scene index.
    static inline std::array<float, kFactoryCount> sceneIncomes{};
    static inline glm::vec3 prevPos{0.0f};
    static inline glm::quat prevRot{0.0f, 0.0f, 0.0f, 0.0f};
    static inline std::array<float, kFactoryCount> sceneIncomeLimits{30000.0f, 400000.0f, 800000.0f,
                                                                     1500000.0f};

    void Awake() override;
    void Start() override;

    // Puts every static back to its value at app start (a new run in the same process).
    static void ResetForNewRun();
};

}  // namespace fw

// Frame time of the runtime: real seconds, capped so one long frame cannot jump the game.
#pragma once

namespace fw {

struct Time {
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0.0f;  // real duration of the last frame, capped
    double realtimeSinceStartup = 0.0;
    long long frameCount = 0;
};

}  // namespace fw

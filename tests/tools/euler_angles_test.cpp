// The tools' three angles: the turn order, the 0..360 range and the way back.
#include "tools/euler_angles.h"

#include <cmath>

#include <gtest/gtest.h>

namespace fw {
namespace {

// Checks the conversion between three angles in degrees and a quaternion in both directions. The
// first test compares the result with a product of single-axis turns; the second converts there
// and back and compares the angles.
TEST(EulerAnglesTest, PitchTurnAndRollCombineRollFirst) {
    const glm::quat x = glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    const glm::quat q = tools::FromEulerDegrees({50.0f, 30.0f, 10.0f});
    // The product applies its right factor first: z, then x, then y. The absolute value is needed
    // because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, y * x * z)), 1.0f, 1e-6f);
}

TEST(EulerAnglesTest, AnglesComeBackWithinZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Inputs outside the range wrap by full turns: -10 comes back as 350, 370 as 10 and -90 as
    // 270.
    const Case cases[] = {{{50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},
                          {{-10.0f, 370.0f, -90.0f}, {350.0f, 10.0f, 270.0f}},
                          {{30.0f, 200.0f, 45.0f}, {30.0f, 200.0f, 45.0f}},
                          {{0.0f, -0.00001f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                          {{90.0f, 40.0f, 0.0f}, {90.0f, 40.0f, 0.0f}}};  // straight down
    for (const Case& c : cases) {
        const glm::vec3 a = tools::ToEulerDegrees(tools::FromEulerDegrees(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(a[i], 0.0f);
            // The upper bound is strict, so the tiny negative angle may not come back as 360.
            EXPECT_LT(a[i], 360.0f);
            // Compare on the circle: 359.9999 and 0 are the same angle.
            const float d = std::remainder(a[i] - c.out[i], 360.0f);
            EXPECT_NEAR(d, 0.0f, 0.05f)
                << c.in.x << " " << c.in.y << " " << c.in.z << " axis " << i;
        }
    }
}

}  // namespace
}  // namespace fw

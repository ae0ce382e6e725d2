// Builders of the composite preference keys.
#include "core/saved_keys.h"

#include <fmt/format.h>

#include "core/number_format.h"

namespace fw::keys {

std::string SceneInc(int sceneIdx) {
    return fmt::format("scene_inc{}", sceneIdx);
}
std::string Factory(int buildIndex) {
    return fmt::format("factory{}", buildIndex);
}
std::string Pl(int lineIdx) {
    return fmt::format("pl{}", lineIdx);
}
std::string PlSpeed(int lineIdx) {
    return fmt::format("pl_speed{}", lineIdx);
}
std::string Prd(int fieldIdx) {
    return fmt::format("prd{}", fieldIdx);
}
std::string PrdTut(int fieldIdx) {
    return fmt::format("prd_tut{}", fieldIdx);
}
std::string Dpt(int departmentType) {
    return fmt::format("dpt_{}", departmentType);
}
// The underscore between the numbers keeps pairs apart: (1, 12) gives "inupg_1_12", (11, 2) gives
// "inupg_11_2".
std::string InUpg(int category, int idx) {
    return fmt::format("inupg_{}_{}", category, idx);
}
std::string Upg(int type, std::string_view prefix) {
    return fmt::format("{}{}", prefix, type);
}
std::string Done(int buildIndex) {
    return fmt::format("done{}", buildIndex);
}

std::string StationId(glm::vec3 worldPosition, int lineIdx, const NumberFormat& format) {
    std::string id = "st";
    char buf[kNumberTextCapacity];
    for (int axis = 0; axis < 3; ++axis) {
        // A coordinate that rounds to zero loses its sign, so -0.04 and 0.04 both give "0.0" and
        // tiny drift around zero keeps the key.
        const size_t n =
            FormatNumber(worldPosition[axis], NumberPattern::ZeroDotZero, format, buf, sizeof buf);
        id.append(buf, n);
    }
    // Lines below 3 get no suffix, so there the rounded position alone tells stations apart.
    if (lineIdx >= 3) id += fmt::format("_{}", lineIdx);
    return id;
}

std::string StationLevel(std::string_view stationId) {
    return fmt::format("{}_u", stationId);
}

// With the id above, lane 2 gives "st1.50.0-2.3_4_s2".
std::string SubMachineLevel(std::string_view stationId, int lane) {
    return fmt::format("{}_s{}", stationId, lane);
}

}  // namespace fw::keys

// Settings of the attribution tracker: the milestone tokens issued for this game.
// Token i belongs to player level 4 x (i + 1); replace the values here when new ones are issued.
#pragma once

#include <array>
#include <string_view>

namespace fw::settings {

inline constexpr std::array<std::string_view, 9> kAttributionLevelTokens = {
    "lv04m1", "lv08m2", "lv12m3", "lv16m4", "lv20m5", "lv24m6", "lv28m7", "lv32m8", "lv36m9",
};

}  // namespace fw::settings

// Every key the game keeps in the preference store, built in one place so that all components,
// and the data already stored on players' devices, agree on the exact names.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace fw {
class NumberFormat;
}

namespace fw::keys {

// --- fixed keys ---
inline constexpr std::string_view kCoinCount = "coinCount";
inline constexpr std::string_view kKeyCount = "keyCount";
inline constexpr std::string_view kLastInc = "lastInc";
inline constexpr std::string_view kLastHour = "lastHour";
inline constexpr std::string_view kLineLvl = "linelvl";
inline constexpr std::string_view kFp = "fp";
inline constexpr std::string_view kShowRwBt = "showrwbt";
inline constexpr std::string_view kVolume = "volume";
inline constexpr std::string_view kHaptic = "haptic";
inline constexpr std::string_view kRate = "rate";
inline constexpr std::string_view kFocusOffice = "focusOffice";

// Level-flow keys.
inline constexpr std::string_view kLvl = "lvl";
inline constexpr std::string_view kLvln = "lvln";
inline constexpr std::string_view kCurrLvl = "currLvl";
inline constexpr std::string_view kHomeReturn = "homeReturn";
inline constexpr std::string_view kBonus = "_bonus";

// Default key prefix of the upgrade list records.
inline constexpr std::string_view kUpgPrefix = "upg_";

// Defaults that readers pass where the catalogue gives one other than 0.
inline constexpr int kLineLvlDefault = 1;
inline constexpr int kPlDefault = 1;
inline constexpr int kSubMachineDefault = -1;
inline constexpr int kVolumeDefault = 1;
inline constexpr int kHapticDefault = 1;

// Top of the player level under "linelvl": it starts at 1 and rises with each bought lane, at
// most four per line key, and layouts number their lines below 1000.
inline constexpr int kLineLvlMax = 1 + 4 * 1000;

// --- composite keys (integers in plain decimal, "-" when negative) ---
std::string SceneInc(int sceneIdx);        // "scene_inc" + factory scene index
std::string Factory(int buildIndex);       // "factory" + build index
std::string Pl(int lineIdx);               // "pl" + line index: lane count
std::string PlSpeed(int lineIdx);          // "pl_speed" + line index
std::string Prd(int fieldIdx);             // "prd" + field index: line bought
std::string PrdTut(int fieldIdx);          // "prd_tut" + field index: hint shown
std::string Dpt(int departmentType);       // "dpt_" + department type
std::string InUpg(int category, int idx);  // "inupg_" + category + "_" + upgrade index
std::string Upg(int type, std::string_view prefix = kUpgPrefix);  // prefix + upgrade type
std::string Done(int buildIndex);                                 // "done" + build index

// Station identifier: "st" + x, y and z of the station's world position, each "0.0" with the
// device's decimal separator, then "_" + line index for lines 3 and up. The separator stays
// locale dependent on purpose: stations bought on a device are stored under that form.
std::string StationId(glm::vec3 worldPosition, int lineIdx, const NumberFormat& deviceFormat);
std::string StationLevel(std::string_view stationId);               // id + "_u"
std::string SubMachineLevel(std::string_view stationId, int lane);  // id + "_s" + lane

}  // namespace fw::keys

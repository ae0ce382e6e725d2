// The remote tuning values, each a typed key with the built-in default used whenever the remote
// configuration has no value.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/remote_config.h"

namespace fw::remote {

// `min` and `max` bound what the game can live with: outside them a value is a typo in the
// tuning and the default is used (with a warning), so it can never reach a player's save.
template <class T>
struct RemoteValue {
    std::string_view key;
    T fallback;
    T min{};
    T max{};
};

// Game controller, read at creation.
// A game speed of 0 holds production still (tests use it to freeze the floor).
inline constexpr RemoteValue<float> kGameSpeed{"gamespeed", 1.0f, 0.0f, 10.0f};
inline constexpr RemoteValue<float> kIncomeMultiply{"incomemultiply", 1.0f, 0.01f, 100.0f};
inline constexpr RemoteValue<float> kPriceMultiply{"pricemultiply", 1.0f, 0.01f, 100.0f};
inline constexpr RemoteValue<int> kRwBoostTime{"rwboosttime", 60, 1, 3600};

// Advert controller, read at creation; seconds, at most a day (0 turns a timer off).
inline constexpr RemoteValue<int> kFirstInterSec{"firstintersec", 180, 0, 86400};
inline constexpr RemoteValue<int> kInterSec{"intersec", 120, 0, 86400};
inline constexpr RemoteValue<int> kUpgRwSec{"upgrwsec", 120, 0, 86400};
inline constexpr RemoteValue<int> kUpgRwIncomePopup{"upgrwincomepopup", 150, 0, 86400};
inline constexpr RemoteValue<int> kUpgRwSpeedPopup{"upgrwspeedpopup", 250, 0, 86400};
inline constexpr RemoteValue<bool> kResetDelayInter{"resetdelayinter", true};

// Hidden tuning editor gesture.
inline constexpr RemoteValue<bool> kSpecPanel{"spec_panel", false};

// Values whose default is the scene's own price.
inline constexpr std::string_view kNewProdPricePrefix = "newprodprice";  // + field index
inline constexpr std::string_view kPrUnlockPrice = "prunlockprice";

// Remote prices: at least 1 (a price of 0 or less is free or pays the player), and small enough
// that the price multiplier cannot overflow them.
inline constexpr int kMinRemotePrice = 1;
inline constexpr int kMaxRemotePrice = 1'000'000'000;

inline std::string NewProdPriceKey(int fieldIdx) {
    return fmt::format("{}{}", kNewProdPricePrefix, fieldIdx);
}

// Reads a value; a missing configuration service yields the default.
inline float Get(const platform::RemoteConfig* rc, const RemoteValue<float>& v) {
    return rc != nullptr ? rc->GetFloatIn(v.key, v.fallback, v.min, v.max) : v.fallback;
}
inline int Get(const platform::RemoteConfig* rc, const RemoteValue<int>& v) {
    return rc != nullptr ? rc->GetIntIn(v.key, v.fallback, v.min, v.max) : v.fallback;
}
inline bool Get(const platform::RemoteConfig* rc, const RemoteValue<bool>& v) {
    return rc != nullptr ? rc->GetBool(v.key, v.fallback) : v.fallback;
}

// Base price of the product line of unlock field `fieldIdx`, defaulting to its scene price.
inline int NewProdPrice(const platform::RemoteConfig* rc, int fieldIdx, int unlockPrice) {
    return rc != nullptr ? rc->GetIntIn(NewProdPriceKey(fieldIdx), unlockPrice, kMinRemotePrice,
                                        kMaxRemotePrice)
                         : unlockPrice;
}
// Price of the department of type 1, defaulting to its scene price.
inline int PrUnlockPrice(const platform::RemoteConfig* rc, int departmentPrice) {
    return rc != nullptr
               ? rc->GetIntIn(kPrUnlockPrice, departmentPrice, kMinRemotePrice, kMaxRemotePrice)
               : departmentPrice;
}

}  // namespace fw::remote

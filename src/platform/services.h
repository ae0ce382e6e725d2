// The bundle of outside services the game reaches; owners keep the objects alive.
#pragma once

#include "platform/ad_service.h"
#include "platform/analytics.h"
#include "platform/app_shell.h"
#include "platform/device.h"
#include "platform/preference_store.h"
#include "platform/remote_config.h"

namespace fw::platform {

struct Services {
    PreferenceStore* prefs = nullptr;
    RemoteConfig* remote = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
    AdService* ads = nullptr;
    Haptics* haptics = nullptr;
    StorePage* store = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    AppShell* shell = nullptr;  // none in headless runs
};

}  // namespace fw::platform

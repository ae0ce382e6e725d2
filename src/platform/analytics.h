// Progress and advert reports for the analytics service and the attribution tracker.
#pragma once

#include <string_view>

namespace fw::platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    virtual void Event(std::string_view name, int level) = 0;
    virtual void ShowPrivacySettings() = 0;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackEvent(std::string_view token) = 0;
};

}  // namespace fw::platform

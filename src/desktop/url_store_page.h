// The store page in the system's web browser.
#pragma once

#include "platform/device.h"

namespace fw::desktop {

class UrlStorePage final : public platform::StorePage {
public:
    void Open() override;
};

}  // namespace fw::desktop

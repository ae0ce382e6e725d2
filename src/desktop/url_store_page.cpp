#include "desktop/url_store_page.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace fw::desktop {

void UrlStorePage::Open() {
    // A machine with no browser to hand it to keeps playing; the log says where it would go.
    if (SDL_OpenURL(platform::kStorePageUrl) != 0)
        spdlog::warn("store page: {} could not be opened: {}", platform::kStorePageUrl,
                     SDL_GetError());
    else
        spdlog::info("store page: opened {}", platform::kStorePageUrl);
}

}  // namespace fw::desktop

// The browser build's entry point: the page has read the save and the remote tuning (js/boot.js)
// and holds the one-tab lock before this runs; main builds the services and the runtime and
// hands them to the frame loop, which lives on after main returns.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "content/scenes.h"
#include "content/sound_mix_data.h"
#include "platform/device_services.h"
#include "platform/json_remote_config.h"
#include "platform/log.h"
#include "platform/service_host.h"
#include "platform/simulated_ad_service.h"
#include "web/console_reports.h"
#include "web/indexeddb_preference_store.h"
#include "web/web_audio.h"
#include "web/web_front.h"
#include "web/web_haptics.h"
#include "web/web_shell.h"

namespace {

// Files the page writes into the in-memory file system before main.
constexpr const char* kDataDir = "/data";
constexpr const char* kRemoteConfig = "/data/remote.json";

// clang-format off
EM_JS(void, fw_page_say, (const char* text), { if (Module.fwSay) Module.fwSay(UTF8ToString(text)); });
// clang-format on

struct App {
    fw::platform::ServiceHost host;
    std::unique_ptr<fw::Runtime> runtime;
    std::unique_ptr<fw::web::WebAudioSink> sound;
    std::unique_ptr<fw::web::WebFront> front;
};

fw::platform::ServiceHost MakeWebServiceHost() {
    using namespace fw::platform;
    ServiceHost host;
    auto opened = fw::web::IndexedDbPreferenceStore::Open();
    host.prefsOutcome = opened.outcome;
    if (opened.outcome == PreferenceOpenOutcome::MemoryOnly) {
        fw_page_say(("This browser cannot keep the save (" + opened.problem +
                     "); progress lasts only while the page is open.")
                        .c_str());
    }
    host.prefs = std::move(opened.store);
    host.remote = std::make_unique<JsonRemoteConfig>(JsonRemoteConfig::FromFile(kRemoteConfig));
    host.clock = std::make_unique<SystemClock>();
    host.analytics = std::make_unique<fw::web::ConsoleReports>(*host.clock);
    SimulatedAdConfig ads;
    ads.seed = 1;
    auto service = std::make_unique<SimulatedAdService>(AdConfigFromRemote(*host.remote, ads));
    host.simulatedAds = service.get();
    host.ads = std::move(service);
    host.haptics = std::make_unique<fw::web::WebHaptics>();
    host.store = std::make_unique<fw::web::WebStorePage>();
    host.random = std::make_unique<SeededRandom>(1);
    host.shell = std::make_unique<fw::web::WebShell>(*host.prefs, *host.clock);
    return host;
}

}  // namespace

int main() {
    std::error_code ec;
    std::filesystem::create_directories(kDataDir, ec);
    fw::platform::InitLog(kDataDir, true);
    // Lives as long as the page: the loop keeps running after main returns.
    auto* app = new App;
    app->host = MakeWebServiceHost();
    app->runtime = std::make_unique<fw::Runtime>(app->host.services());
    app->runtime->SetBuildList(fw::content::BuildList());
    fw::content::UseShippedSoundMix(*app->runtime);
    app->sound = std::make_unique<fw::web::WebAudioSink>();
    app->runtime->audio().sink = app->sound.get();
    app->front = std::make_unique<fw::web::WebFront>(*app->runtime, fw::web::WebFrontOptions{});
    std::string why;
    if (!app->front->Start(why)) {
        spdlog::error("web: {}", why);
        fw_page_say(("The game cannot start here: " + why).c_str());
        return 1;
    }
    return 0;
}

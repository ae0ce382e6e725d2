// Fuzz target for factory layouts: any bytes are read into a layout or refused with a
// LayoutError; a layout that is accepted builds its scene and plays a few hundred frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>

#include "content/factory_layout.h"
#include "content/factory_scene.h"
#include "core/number_format.h"
#include "core/scene_helper_script.h"
#include "engine/runtime.h"
#include "platform/service_host.h"

namespace {
// Far beyond any authored factory; a bigger input only makes each run slower.
constexpr std::size_t kMaxInput = 64 * 1024;
constexpr int kFrames = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    if (size > kMaxInput) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::content::FactoryLayout layout;
    try {
        layout = fw::content::ParseFactoryLayout(text, "fuzz.json", 1);
    } catch (const fw::content::LayoutError&) {
        return 0;  // refused with a path and a reason: the expected way to fail
    }
    auto host = fw::platform::MakeMemoryServiceHost(1);
    {
        fw::Runtime runtime(host->services());
        fw::SetDeviceNumberFormat(runtime, fw::NumberFormat("."));
        runtime.SetBuildList(
            {[&layout](fw::Runtime& rt) { fw::content::BuildFactoryScene(rt, layout); }});
        runtime.LoadScene(0);
        for (int i = 0; i < kFrames; ++i) runtime.Step(1.0f / 60.0f);
    }
    fw::SceneHelperScript::ResetForNewRun();
    return 0;
}

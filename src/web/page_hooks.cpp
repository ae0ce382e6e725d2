// The hooks are exported functions the page calls through Module.ccall with the hooks' handle.
#include "web/page_hooks.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw::web {
namespace {

// clang-format off
EM_JS(void, fw_hooks_attach, (void* hooks), { Module.fwHooks = hooks; });
// clang-format on

void Collect(const Camera* camera, const GameObject& object, std::string_view name,
             glm::vec2 screen, std::string& out) {
    if (!object.activeInHierarchy()) return;
    if (object.name == name) {
        Rect r;
        if (UiSystem::ScreenRect(object, screen, r)) {
            // Top-left origin, as the page counts.
            out += fmt::format("{:.1f},{:.1f},{:.1f},{:.1f};", r.min.x, screen.y - r.max.y,
                               r.size().x, r.size().y);
        } else if (camera != nullptr) {
            const glm::vec3 p = camera->WorldToScreenPoint(object.transform.position(), screen);
            if (p.z > 0.0f) out += fmt::format("{:.1f},{:.1f},0,0;", p.x, screen.y - p.y);
        }
    }
    for (const GameObject* child : object.children()) Collect(camera, *child, name, screen, out);
}

}  // namespace

PageHooks::PageHooks(Runtime& runtime) : runtime_(runtime) {
    fw_hooks_attach(this);
}

PageHooks::~PageHooks() {
    fw_hooks_attach(nullptr);
}

const std::string& PageHooks::Rects(std::string_view name) {
    reply_.clear();
    for (const GameObject* root : runtime_.roots())
        Collect(runtime_.mainCamera(), *root, name, runtime_.screenSize(), reply_);
    return reply_;
}

const std::string& PageHooks::Color(std::string_view name) {
    reply_.clear();
    for (const GameObject* root : runtime_.roots()) {
        const GameObject* found = root->name == name ? root : root->Find(name);
        if (found == nullptr || !found->activeInHierarchy()) continue;
        const auto* mesh = found->GetComponent<MeshRenderer>();
        if (mesh == nullptr || !mesh->sharedMaterial) continue;
        const fw::Color c = mesh->sharedMaterial->color;
        reply_ = fmt::format("{:.4f},{:.4f},{:.4f}", c.r, c.g, c.b);
        break;
    }
    return reply_;
}

double PageHooks::Pref(std::string_view key) const {
    const platform::PreferenceStore* prefs = runtime_.services().prefs;
    if (prefs == nullptr || !prefs->HasKey(key)) return std::numeric_limits<double>::quiet_NaN();
    return prefs->GetFloat(key, 0.0f);
}

void PageHooks::Save() {
    if (platform::PreferenceStore* prefs = runtime_.services().prefs) prefs->Save();
}

}  // namespace fw::web

extern "C" {

using fw::web::PageHooks;

// Screen rectangles (drawable pixels, top-left origin) of the active objects of this name,
// "x,y,w,h;" each, in tree order.
EMSCRIPTEN_KEEPALIVE const char* fw_hook_rects(PageHooks* hooks, const char* name) {
    return hooks != nullptr ? hooks->Rects(name).c_str() : "";
}

// The material colour "r,g,b" (0 to 1) of the first active object of this name with a mesh; empty
// when there is none.
EMSCRIPTEN_KEEPALIVE const char* fw_hook_color(PageHooks* hooks, const char* name) {
    return hooks != nullptr ? hooks->Color(name).c_str() : "";
}

// A saved value as the game reads it; NaN when the key is not there.
EMSCRIPTEN_KEEPALIVE double fw_hook_pref(PageHooks* hooks, const char* key) {
    return hooks != nullptr ? hooks->Pref(key) : std::numeric_limits<double>::quiet_NaN();
}

// Writes pending keys now in a durable transaction (the page waits on Module.fwPrefs.settled).
EMSCRIPTEN_KEEPALIVE void fw_hook_save(PageHooks* hooks) {
    if (hooks != nullptr) hooks->Save();
}
}

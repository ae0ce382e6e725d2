// The hooks are exported functions the page calls through Module.ccall.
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

Runtime* g_runtime = nullptr;  // the page's one game; set once at start
std::string g_reply;           // the text handed back to the page, valid until the next call

void Collect(const GameObject& object, std::string_view name, glm::vec2 screen, std::string& out) {
    if (!object.activeInHierarchy()) return;
    if (object.name == name) {
        Rect r;
        if (UiSystem::ScreenRect(object, screen, r)) {
            // Top-left origin, as the page counts.
            out += fmt::format("{:.1f},{:.1f},{:.1f},{:.1f};", r.min.x, screen.y - r.max.y,
                               r.size().x, r.size().y);
        } else if (const Camera* camera = g_runtime->mainCamera()) {
            const glm::vec3 p = camera->WorldToScreenPoint(object.transform.position(), screen);
            if (p.z > 0.0f) out += fmt::format("{:.1f},{:.1f},0,0;", p.x, screen.y - p.y);
        }
    }
    for (const GameObject* child : object.children()) Collect(*child, name, screen, out);
}

}  // namespace

void InstallPageHooks(Runtime& runtime) {
    g_runtime = &runtime;
}

}  // namespace fw::web

extern "C" {

// Screen rectangles (drawable pixels, top-left origin) of the active objects of this name,
// "x,y,w,h;" each, in tree order.
EMSCRIPTEN_KEEPALIVE const char* fw_hook_rects(const char* name) {
    using namespace fw::web;
    g_reply.clear();
    if (g_runtime == nullptr) return g_reply.c_str();
    for (const fw::GameObject* root : g_runtime->roots()) {
        Collect(*root, name, g_runtime->screenSize(), g_reply);
    }
    return g_reply.c_str();
}

// The material colour "r,g,b" (0 to 1) of the first active object of this name with a mesh; empty
// when there is none.
EMSCRIPTEN_KEEPALIVE const char* fw_hook_color(const char* name) {
    using namespace fw::web;
    g_reply.clear();
    if (g_runtime == nullptr) return g_reply.c_str();
    for (const fw::GameObject* root : g_runtime->roots()) {
        const fw::GameObject* found = root->name == name ? root : root->Find(name);
        if (found == nullptr || !found->activeInHierarchy()) continue;
        const auto* mesh = found->GetComponent<fw::MeshRenderer>();
        if (mesh == nullptr || !mesh->sharedMaterial) continue;
        const fw::Color c = mesh->sharedMaterial->color;
        g_reply = fmt::format("{:.4f},{:.4f},{:.4f}", c.r, c.g, c.b);
        break;
    }
    return g_reply.c_str();
}

// A saved value as the game reads it; NaN when the key is not there.
EMSCRIPTEN_KEEPALIVE double fw_hook_pref(const char* key) {
    using namespace fw::web;
    if (g_runtime == nullptr || !g_runtime->services().prefs->HasKey(key)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return g_runtime->services().prefs->GetFloat(key, 0.0f);
}

// Writes pending keys now in a durable transaction (the page waits on Module.fwPrefs.settled).
EMSCRIPTEN_KEEPALIVE void fw_hook_save() {
    if (fw::web::g_runtime != nullptr) fw::web::g_runtime->services().prefs->Save();
}
}

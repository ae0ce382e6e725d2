// ImGui's SDL and OpenGL backends, started and stopped together.
#include "desktop/imgui_layer.h"

#include <filesystem>
#include <system_error>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace fw::desktop {

// Runs Dear ImGui on the game's window: Init starts the context and both backends, Process feeds
// it events, and BeginFrame and EndFrame bracket the panels. `up_` is set only after a full start,
// and the destructor and input methods do nothing without it. Pointer state gathered by Process
// between frames is written into ImGui by BeginFrame when scripted input is on.
ImGuiLayer::~ImGuiLayer() {
    if (!up_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::Init(const GlWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels open where the code puts them, no stray files
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    // The error_code form does not throw; without the file ImGui uses its built-in font.
    if (std::filesystem::exists(font, ec)) io.Fonts->AddFontFromFileTTF(font.c_str(), 16.0f);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.window(), window.context())) return false;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        return false;
    }
    up_ = true;
    return true;
}

void ImGuiLayer::Process(const SDL_Event& e) {
    if (!up_) return;
    // Events are passed on even while no panels are drawn.
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pointerX_ = static_cast<float>(e.motion.x);
            pointerY_ = static_cast<float>(e.motion.y);
            pointerSeen_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            pointerX_ = static_cast<float>(e.button.x);
            pointerY_ = static_cast<float>(e.button.y);
            pointerSeen_ = true;
            pointerHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            if (pointerHeld_) pressedSinceFrame_ = true;
            break;
        default:
            break;
    }
}

void ImGuiLayer::FeedPointer() {
    if (!feedPointer_ || !pointerSeen_) return;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(pointerX_, pointerY_);
    // A press and release that both arrive before this frame still show as held for one frame.
    io.MouseDown[0] = pointerHeld_ || pressedSinceFrame_;
    pressedSinceFrame_ = false;
}

bool ImGuiLayer::WantsMouse() const {
    // Without the active_ test, a capture flag left from the last drawn frame would keep taking
    // the mouse after the panels close.
    return up_ && active_ && ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() const {
    return up_ && active_ && ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiLayer::BeginFrame(bool active) {
    active_ = up_ && active;
    if (!active_) return false;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Must sit between the two: the SDL backend has written its own mouse state by now, and
    // ImGui::NewFrame reads what is in the IO.
    FeedPointer();
    ImGui::NewFrame();
    return true;
}

void ImGuiLayer::EndFrame() {
    // Call only after BeginFrame returned true, as Render needs an open frame.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace fw::desktop

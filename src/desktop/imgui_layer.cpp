// ImGui's SDL and OpenGL backends, started and stopped together.
#include "desktop/imgui_layer.h"

#include <filesystem>
#include <system_error>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace fw::desktop {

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
    if (up_) ImGui_ImplSDL2_ProcessEvent(&e);
}

bool ImGuiLayer::WantsMouse() const {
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
    ImGui::NewFrame();
    return true;
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace fw::desktop

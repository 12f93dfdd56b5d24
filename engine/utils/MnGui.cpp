/*
 * Draws subscribers' debug labels, circles and lines in one Dear ImGui frame per renderer pass.
 * Asking for either event hooks RunPass into the renderer's OnGui; while something is subscribed,
 * RunPass makes the context, ties the SDL backend to the current renderer and invokes the gizmo
 * handlers before the GUI ones. Label, Sphere and Line do nothing unless g_inPass is set, which
 * RunPass does just around those handlers.
 */
#include "engine/utils/MnGui.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace MorvinEngine::Utils {

namespace {
Event<> g_gizmos, g_gui;
bool g_installed = false, g_inPass = false;
ImGuiContext* g_context = nullptr;
// Null while the backend is not initialised, so BindBackend knows whether there is something to
// shut down.
SDL_Renderer* g_backendRenderer = nullptr;
// Compared together with the pointer, because a new renderer may be allocated at the old one's
// address.
uint64_t g_backendGeneration = 0;

// Mirrors the first members of the SDL renderer backend's data: when the SDL renderer is replaced,
// its textures went with it, so the backend must forget its font texture before shutting down.
struct BackendData {
  SDL_Renderer* renderer;
  SDL_Texture* fontTexture;
};

ImU32 ToImColor(Color c) {
  auto b = [](float f) { return static_cast<int>(std::lround(Mathf::Clamp01(f) * 255)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Does nothing while renderer and generation both match. On failure g_backendRenderer stays null,
// so the next pass tries again.
bool BindBackend(SDL_Renderer* r) {
  if (g_backendRenderer == r && g_backendGeneration == Renderer::Generation()) return true;
  if (g_backendRenderer) {
    if (auto* data = static_cast<BackendData*>(ImGui::GetIO().BackendRendererUserData)) data->fontTexture = nullptr;
    ImGui_ImplSDLRenderer_Shutdown();
    g_backendRenderer = nullptr;
  }
  if (!ImGui_ImplSDLRenderer_Init(r)) return false;
  g_backendRenderer = r;
  g_backendGeneration = Renderer::Generation();
  return true;
}

void MakeContext() {
  if (!g_context) {
    g_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
  }
  ImGui::SetCurrentContext(g_context);
}

void RunPass() {
  if (g_gizmos.Empty() && g_gui.Empty()) return;
  SDL_Renderer* r = Renderer::Sdl();
  if (!r) return;
  MakeContext();
  if (!BindBackend(r)) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize =
      ImVec2(static_cast<float>(std::max(1, Renderer::Width())), static_cast<float>(std::max(1, Renderer::Height())));
  // ImGui needs a positive time step, so a zero delta (a paused or first frame) is raised to
  // 0.0001 s.
  io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui::NewFrame();
  g_inPass = true;
  g_gizmos.Invoke();
  g_gui.Invoke();
  g_inPass = false;
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}
}  // namespace

Event<>& MnGui::OnGizmos() {
  Install();
  return g_gizmos;
}
Event<>& MnGui::OnGui() {
  Install();
  return g_gui;
}
bool MnGui::InPass() { return g_inPass; }

void MnGui::Install() {
  if (g_installed) return;
  g_installed = true;
  Renderer::Install();
  Renderer::Get().OnGui.Add([] { RunPass(); });
}

void MnGui::Label(const Rect& pRect, std::string_view pText, const MnGuiStyle& pStyle) {
  if (!g_inPass) return;
  ImDrawList* list = ImGui::GetForegroundDrawList();
  ImVec2 min(pRect.x, pRect.y), max(pRect.x + pRect.width, pRect.y + pRect.height);
  // Text that is larger than its rectangle is cut at the edges rather than wrapped.
  list->PushClipRect(min, max, true);
  list->AddText(ImGui::GetFont(), pStyle.FontSize, min, ToImColor(pStyle.TextColor), pText.data(),
                pText.data() + pText.size());
  list->PopClipRect();
}

Vec2 MnGui::CalcSize(std::string_view pText, const MnGuiStyle& pStyle) {
  // Measured from the font atlas, so that no frame has to be drawn for it.
  MakeContext();
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->Fonts.empty()) atlas->AddFontDefault();
  if (!atlas->IsBuilt()) atlas->Build();
  // Inside the pass this is the font that Label will use; outside there is no current font, so the
  // atlas's first one stands in.
  ImFont* font = g_inPass ? ImGui::GetFont() : atlas->Fonts[0];
  ImVec2 s = font->CalcTextSizeA(pStyle.FontSize, 1e9f, 0, pText.data(), pText.data() + pText.size());
  return {s.x, s.y};
}

namespace {
// False without a main camera or for a point behind it. The camera counts y from the bottom and
// ImGui from the top: at height 720, y 100 becomes 620.
bool ToScreen(Vec3 world, ImVec2& out, float* pixelsPerUnit = nullptr) {
  Camera* cam = Camera::Main();
  if (!cam) return false;
  Vec3 s = cam->WorldToScreenPoint(world);
  if (s.z < 0) return false;
  out = ImVec2(s.x, static_cast<float>(Renderer::Height()) - s.y);
  if (pixelsPerUnit) {
    // Projecting a point one unit higher gives the scale at this depth, so circles shrink with
    // distance under a perspective camera.
    Vec3 s2 = cam->WorldToScreenPoint(Vec3{world.x, world.y + 1, world.z});
    *pixelsPerUnit = std::fabs(s2.y - s.y);
  }
  return true;
}
}  // namespace

void MnGui::Sphere(Vec3 pWorld, float pRadius, Color pColor) {
  ImVec2 p;
  float ppu = 0;
  if (!g_inPass || !ToScreen(pWorld, p, &ppu)) return;
  // Small spheres stay visible: radius 0.02 at 40 pixels per unit is 0.8 pixels and is drawn as 1.
  ImGui::GetBackgroundDrawList()->AddCircle(p, std::max(1.0f, pRadius * ppu), ToImColor(pColor));
}

void MnGui::Line(Vec3 pFrom, Vec3 pTo, Color pColor) {
  ImVec2 a, b;
  if (!g_inPass || !ToScreen(pFrom, a) || !ToScreen(pTo, b)) return;
  ImGui::GetBackgroundDrawList()->AddLine(a, b, ToImColor(pColor));
}

}  // namespace MorvinEngine::Utils

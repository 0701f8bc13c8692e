// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The game in the page: the desktop's renderer on two WebGL 2 canvases, the 3D world
// on "#world" (as few pixels as the quality level asks; the page stretches it over
// the screen, which costs a software renderer far less than stretching it in GL)
// and the UI on "#canvas" over it, one engine frame per animation frame, touches (and a mouse) as the UI's
// pointers, the page's visibility as the game's, the store copied to the browser's
// storage after every write, and OpenAL sound started by the first tap.
#include "platform/backend/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/backend/gles/scene_renderer.h"
#include "platform/backend/openal/openal_backend.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_pointer_input.h"
#include "platform/backend/font_metrics.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/util/visibility.h"

namespace ml {

namespace {

const char* const CanvasTarget = "#canvas";
const char* const WorldCanvasTarget = "#world";
// A frame that took longer (a stall, a tab that was hidden) counts as this long, so
// timers and physics do not jump.
constexpr float MaxFrameSeconds = 0.1f;
// The first frame, and the first after the page was hidden, counts as this long.
constexpr float NominalFrameSeconds = 1.0f / 60.0f;
// Phones report pixel ratios of 3 and more; beyond 2 the cost grows faster than the
// sharpness.
constexpr double MaxPixelRatio = 2.0;
// The world, though, at most one pixel a CSS pixel (times the quality level's render
// scale): the software renderers of phones without a fast GPU pay for every pixel
// and every triangle, and text gains most from the sharper screen.
constexpr double MaxWorldPixelRatio = 1.0;
constexpr int MaxSpeed = 10;

struct WebGame {
  Engine* engine = nullptr;
  WebOptions options;
  std::unique_ptr<SceneRenderer> renderer;  // the UI on "#canvas" (everything without "#world")
  std::unique_ptr<SceneRenderer> world;     // the world on "#world"
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE uiContext = 0, worldContext = 0;
  float worldScale = 1.0f;  // world pixels per canvas pixel, before the render scale
  glm::ivec2 worldSize{0, 0};
  std::unique_ptr<WebPointerInput> input;
  std::function<void(Engine&)> draw;  // the renderer, as the engine's draw call
  double lastFrameMs = -1.0;
  bool restartClock = true;  // the next frame counts NominalFrameSeconds
  bool firstFrameShown = false;
  int width = 0, height = 0;               // canvas pixels
  double cssWidth = 1.0, cssHeight = 1.0;  // canvas size on the page
  int framesSinceInsets = 0;               // the insets are read again now and then
  std::string sceneShown;
  int sceneIndexShown = -2;

  // Page coordinates on the canvas (CSS pixels) to canvas pixels.
  glm::vec2 ToPixels(long x, long y) const {
    return {static_cast<float>(static_cast<double>(x) * width / cssWidth),
            static_cast<float>(static_cast<double>(y) * height / cssHeight)};
  }
};

std::vector<unsigned char> ReadFontBytes(const Engine& engine) {
  const std::string path = engine.assets.Root() + "/fonts/DejaVuSans.ttf";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("renderer: no font at \"" + path + "\"; text is not drawn");
    return {};
  }
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sizes the canvas's pixels to its size on the page (the page's CSS makes it fill
// the screen), so a rotation or a resize shows on the next frame.
void FitCanvas(WebGame& game) {
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(CanvasTarget, &cssW, &cssH);
  const float levelCap = game.engine->quality.Current().maxPixelRatio;
  const double cap = game.options.maxPixelRatio > 0.0 ? game.options.maxPixelRatio
                     : levelCap > 0.0f                 ? std::min<double>(levelCap, MaxPixelRatio)
                                                       : MaxPixelRatio;
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, cap);
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  game.cssWidth = std::max(cssW, 1.0);
  game.cssHeight = std::max(cssH, 1.0);
  const bool resized = w != game.width || h != game.height;
  if (resized) {
    emscripten_set_canvas_element_size(CanvasTarget, w, h);
    game.width = w;
    game.height = h;
  }
  game.engine->screenWidth = w;
  game.engine->screenHeight = h;
  const double world = game.options.worldPixelRatio > 0.0 ? game.options.worldPixelRatio : MaxWorldPixelRatio;
  game.worldScale = static_cast<float>(std::min(1.0, world / ratio));
  if (game.renderer) game.renderer->SetWorldScale(game.worldScale);
  // A turn changes the insets with the size; reading the page's style is not free,
  // so otherwise only about twice a second.
  if (resized || ++game.framesSinceInsets >= 30) {
    game.framesSinceInsets = 0;
    double css[4] = {0.0, 0.0, 0.0, 0.0};
    ml_web_safe_insets(css);
    const double sx = w / game.cssWidth, sy = h / game.cssHeight;
    game.engine->safeInsets = glm::vec4(static_cast<float>(css[0] * sx), static_cast<float>(css[1] * sy),
                                        static_cast<float>(css[2] * sx), static_cast<float>(css[3] * sy));
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 at = game.ToPixels(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: game.input->Down(t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: game.input->Move(t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: game.input->Up(t.identifier, at, false); break;
      default: game.input->Up(t.identifier, at, true); break;
    }
  }
  // Taken: the page neither scrolls nor zooms, and no mouse events are made up.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  const glm::vec2 at = game.ToPixels(event->targetX, event->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button == 0) game.input->Down(WebPointerInput::MouseFinger, at);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: game.input->Move(WebPointerInput::MouseFinger, at); break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button == 0) game.input->Up(WebPointerInput::MouseFinger, at, false);
      break;
    default: game.input->Up(WebPointerInput::MouseFinger, at, true); break;  // left the canvas
  }
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  if (event->hidden) {
    game.input->ReleaseAll();
    NotifyVisibility(false);
    // The page may never come back: what is stored must be on the browser's storage now.
    game.engine->store.Flush();
    ml_web_persist();
    ml_web_audio_suspend();
  } else {
    game.restartClock = true;
    NotifyVisibility(true);
    ml_web_audio_resume();
  }
  return EM_FALSE;
}

WebGame& TheGame();

// The world's canvas at the size the quality level in use asks for, then both drawn.
void DrawFrame(Engine& engine) {
  WebGame& game = TheGame();
  if (game.world) {
    const glm::ivec2 size =
        SceneRenderer::WorldSize(game.width, game.height, engine.quality.Current().renderScale, game.worldScale);
    if (size != game.worldSize) {
      emscripten_set_canvas_element_size(WorldCanvasTarget, size.x, size.y);
      game.worldSize = size;
    }
    emscripten_webgl_make_context_current(game.worldContext);
    game.world->Draw(engine, size.x, size.y);
    emscripten_webgl_make_context_current(game.uiContext);
  }
  game.renderer->Draw(engine, game.width, game.height);
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext(const char* target, bool forUi) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The UI's canvas is see-through where it draws nothing (premultiplied, as it blends).
  attributes.alpha = forUi ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.depth = forUi ? EM_FALSE : EM_TRUE;
  attributes.antialias = EM_FALSE;  // as on the desktop: multisampling costs much on weak GPUs
  return emscripten_webgl_create_context(target, &attributes);
}

EM_BOOL OnContextLost(int, const void*, void*) {
  Log::Error("renderer: the WebGL context was lost");
  ml_web_message("The graphics stopped working. Reload the page to play on.");
  return EM_TRUE;
}

void Stop(WebGame& game) {
  Engine& engine = *game.engine;
  engine.draw = nullptr;
  engine.store.Flush();
  ml_web_persist();
  ml_web_audio_suspend();
  Log::Info("web: the game ended after " + std::to_string(engine.time.frame) + " frames");
  ml_web_message("The game has ended. Reload the page to play again.");
}

EM_BOOL OnAnimationFrame(double nowMs, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  Engine& engine = *game.engine;
  float delta = NominalFrameSeconds;
  if (!game.restartClock && game.lastFrameMs >= 0.0)
    delta = std::clamp(static_cast<float>((nowMs - game.lastFrameMs) / 1000.0), 0.0f, MaxFrameSeconds);
  game.restartClock = false;
  game.lastFrameMs = nowMs;

  FitCanvas(game);
  const int steps = game.options.speed;
  for (int i = 0; i < steps && !engine.quitRequested; ++i) {
    // Only the last frame of a fast-forward is drawn.
    engine.draw = i + 1 == steps ? game.draw : nullptr;
    engine.Step(delta);
  }
  if (engine.SceneName() != game.sceneShown || engine.SceneBuildIndex() != game.sceneIndexShown) {
    game.sceneShown = engine.SceneName();
    game.sceneIndexShown = engine.SceneBuildIndex();
    ml_web_scene_changed(game.sceneShown.c_str(), game.sceneIndexShown);
  }
  if (!game.firstFrameShown) {
    game.firstFrameShown = true;
    ml_web_first_frame();
  }
  if (engine.quitRequested) {
    Stop(game);
    return EM_FALSE;
  }
  return EM_TRUE;
}

// One game per page, living as long as the page.
WebGame& TheGame() {
  static WebGame game;
  return game;
}

}  // namespace

bool LoadUiFontMetrics(const Engine& engine, FontMetrics& metrics) { return metrics.Load(ReadFontBytes(engine)); }

bool StartWeb(Engine& engine, const WebOptions& options) {
  // The world's canvas first (a page without one draws everything on "#canvas").
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE worldContext = CreateContext(WorldCanvasTarget, false);
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = CreateContext(CanvasTarget, worldContext > 0);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Error("web: this browser has no WebGL 2 on \"#canvas\"");
    ml_web_message("This browser cannot draw the game (it needs WebGL 2).");
    return false;
  }

  WebGame& game = TheGame();
  game.engine = &engine;
  game.options = options;
  game.options.speed = std::clamp(options.speed, 1, MaxSpeed);
  const std::vector<unsigned char> fontBytes = ReadFontBytes(engine);
  bool built = true;
  if (worldContext > 0 && emscripten_webgl_make_context_current(worldContext) == EMSCRIPTEN_RESULT_SUCCESS) {
    game.worldContext = worldContext;
    game.world = std::make_unique<SceneRenderer>(SceneRenderer::Layers::World);
    built = game.world->Init(fontBytes);
    game.world->SetNewProgramsPerFrame(1);
    emscripten_webgl_make_context_current(context);
  } else {
    Log::Warning("web: no WebGL 2 on \"#world\"; the world is drawn with the UI on \"#canvas\"");
  }
  game.uiContext = context;
  game.renderer = std::make_unique<SceneRenderer>(game.world ? SceneRenderer::Layers::Ui : SceneRenderer::Layers::All);
  built = game.renderer->Init(fontBytes) && built;
  if (!built) Log::Error("renderer: some shaders did not build; parts are not drawn");
  // The first frame is shown before every program is compiled.
  game.renderer->SetNewProgramsPerFrame(1);
  game.input = std::make_unique<WebPointerInput>(engine);
  game.draw = DrawFrame;
  // Drawn on the CPU, the game starts at the lowest quality level (the settings
  // screen still offers the others); a GPU keeps the game's own default.
  if (ml_web_software_renderer()) {
    engine.quality.SetLevel(0);
    Log::Info("web: a software renderer draws the page; quality \"" + engine.quality.Current().name + "\"");
  }

  if (AudioSystem* audio = engine.Service<AudioSystem>()) {
    // The browser holds the sound suspended until the first tap (the page resumes it).
    if (std::unique_ptr<OpenAlBackend> al = OpenAlBackend::Open()) audio->SetBackend(std::move(al));
  }
  engine.store.onWritten = [] { ml_web_persist(); };
  // A new tab for store pages; full screen where the browser allows it; and a page
  // does not close itself, so the game offers no quit.
  engine.links.opener = [](const std::string& url) { return ml_web_open_url(url.c_str()) != 0; };
  if (ml_web_can_fullscreen()) engine.screen.toggleFullscreen = [] { return ml_web_toggle_fullscreen() != 0; };
  engine.screen.canQuit = false;
  if (ml_web_can_vibrate()) engine.haptics.vibrator = [](int milliseconds) { ml_web_vibrate(milliseconds); };

  emscripten_set_touchstart_callback(CanvasTarget, &game, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(CanvasTarget, &game, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(CanvasTarget, &game, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(CanvasTarget, &game, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(CanvasTarget, &game, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(CanvasTarget, &game, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(CanvasTarget, &game, EM_FALSE, OnMouse);
  emscripten_set_mouseleave_callback(CanvasTarget, &game, EM_FALSE, OnMouse);
  emscripten_set_visibilitychange_callback(&game, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(CanvasTarget, &game, EM_FALSE, OnContextLost);
  if (game.world) emscripten_set_webglcontextlost_callback(WorldCanvasTarget, &game, EM_FALSE, OnContextLost);

  FitCanvas(game);
  char ratioText[32];
  std::snprintf(ratioText, sizeof ratioText, "%.2f", emscripten_get_device_pixel_ratio());
  Log::Info("web: " + std::to_string(game.width) + "x" + std::to_string(game.height) + " pixels (device pixel ratio " +
            ratioText + "), speed " + std::to_string(game.options.speed));
  emscripten_request_animation_frame_loop(OnAnimationFrame, &game);
  return true;
}

}  // namespace ml

// For the page's benchmark: what the last frame drew and the game's heap, as
// "draw calls, triangles, canvas width, height, heap bytes in use".
extern "C" EMSCRIPTEN_KEEPALIVE const char* ml_web_frame_stats() {
  static char text[128];
  const ml::WebGame& game = ml::TheGame();
  const struct mallinfo heap = mallinfo();
  const unsigned inUse = static_cast<unsigned>(heap.uordblks) + static_cast<unsigned>(heap.hblkhd);
  int draws = 0;
  long long triangles = 0;
  for (const ml::SceneRenderer* r : {game.world.get(), game.renderer.get()}) {
    if (!r) continue;
    draws += r->DrawCalls();
    triangles += r->Triangles();
  }
  std::snprintf(text, sizeof text, "%d %lld %d %d %u", draws, triangles, game.width, game.height, inUse);
  return text;
}

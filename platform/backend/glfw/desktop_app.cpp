// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The desktop window loop: GLFW window with an OpenGL ES 3.0 context, the
// renderer as the engine's draw call, mouse and keys as touch and axes, OpenAL
// sound, and the screenshot mode.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include "platform/audio/audio_system.h"
#include "platform/backend/desktop_app.h"
#include "platform/backend/font_metrics.h"
#include "platform/backend/gles/scene_renderer.h"
#include "platform/backend/glfw/desktop_input.h"
#include "platform/backend/glfw/desktop_link_opener.h"
#include "platform/backend/glfw/frame_stats.h"
#include "platform/backend/glfw/startup_clock.h"
#include "platform/backend/openal/openal_backend.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/util/visibility.h"

namespace ml {

namespace {

constexpr float ScreenshotStep = 1.0f / 60.0f;
// A frame that took longer than this (a stall, a dragged window, a breakpoint)
// counts as this long, so the game does not jump.
constexpr float MaxFrameSeconds = 0.1f;

std::vector<unsigned char> ReadFontBytes(const Engine& engine) {
  std::vector<std::string> candidates = {engine.assets.Root() + "/fonts/DejaVuSans.ttf"};
#ifdef MAINLINE_DESKTOP_FONT
  candidates.push_back(MAINLINE_DESKTOP_FONT);
#endif
  for (const std::string& path : candidates) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) continue;
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return bytes;
  }
  Log::Warning("renderer: no font file found (looked for fonts/DejaVuSans.ttf); text is not drawn");
  return {};
}

}  // namespace

bool LoadUiFontMetrics(const Engine& engine, FontMetrics& metrics) { return metrics.Load(ReadFontBytes(engine)); }

namespace {

// Window state the GLFW callbacks reach through the window's user pointer.
struct WindowState {
  Engine* engine = nullptr;
  DesktopInput* input = nullptr;
  GLFWwindow* window = nullptr;
  bool focused = true;
  bool iconified = false;
  bool visible = true;
  bool fullscreen = false;
  int windowedX = 100, windowedY = 100, windowedWidth = 1280, windowedHeight = 720;

  // Cursor position (screen units) to framebuffer pixels.
  glm::vec2 ToPixels(double x, double y) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    return {static_cast<float>(x) * static_cast<float>(fw) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(fh) / static_cast<float>(std::max(wh, 1))};
  }
  void UpdateVisibility() {
    const bool now = focused && !iconified;
    if (now == visible) return;
    visible = now;
    if (!now) input->ReleaseAll();
    NotifyVisibility(now);
  }
  void ToggleFullscreen() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!fullscreen) {
      if (!mode) return;
      glfwGetWindowPos(window, &windowedX, &windowedY);
      glfwGetWindowSize(window, &windowedWidth, &windowedHeight);
      glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
      glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedWidth, windowedHeight, GLFW_DONT_CARE);
    }
    fullscreen = !fullscreen;
    glfwSwapInterval(1);
  }
};

WindowState& State(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

void InstallCallbacks(GLFWwindow* window) {
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    WindowState& s = State(w);
    if (action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
      s.ToggleFullscreen();
      return;
    }
    s.input->Key(key, action == GLFW_PRESS);
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    WindowState& s = State(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    s.input->MouseButton(action == GLFW_PRESS, s.ToPixels(x, y));
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    WindowState& s = State(w);
    s.input->MouseMove(s.ToPixels(x, y));
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    WindowState& s = State(w);
    s.focused = focused == GLFW_TRUE;
    s.UpdateVisibility();
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    WindowState& s = State(w);
    s.iconified = iconified == GLFW_TRUE;
    s.UpdateVisibility();
  });
}

Frame ReadFrame(int width, int height) {
  Frame f;
  f.width = width;
  f.height = height;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  f.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y)  // GL rows run bottom up
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        f.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
            pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + c];
  return f;
}

double HeapInUseMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakResidentMegabytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool WriteScreenshot(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom up, PNG rows top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - y) * row, row, flipped.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace

int RunDesktop(Engine& engine, const DesktopOptions& options) {
  // Start-up, in steps: the engine and its start scene (before this call), the
  // window and its GL context, the renderer, the first frame.
  const double engineReadyMs = MillisecondsSinceStart();
  glfwSetErrorCallback([](int code, const char* text) {
    Log::Error("window: GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
  });
  if (!glfwInit()) {
    Log::Error("window: no display to open a window on (is DISPLAY set?)");
    return 1;
  }
  const bool screenshot = !options.screenshotPath.empty();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, 0);  // multisampling costs 2-3x the frame time on software GL

  WindowState state;
  state.engine = &engine;
  // Without a size given: 1280 x 720, or on a screen whose work area is smaller
  // (a small laptop and its task bar) the 16:9 window that fills 90% of it. The
  // layouts turn with the window, so any shape the player drags it to works.
  int width = 1280, height = 720;
  if (GLFWmonitor* primary = glfwGetPrimaryMonitor()) {
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    glfwGetMonitorWorkarea(primary, &areaX, &areaY, &areaWidth, &areaHeight);
    const bool small = areaWidth > 0 && areaHeight > 0 && (areaWidth < width || areaHeight < height);
    const double fit = std::min(areaWidth * 0.9 / width, areaHeight * 0.9 / height);
    if (small && fit > 0.25) {
      width = static_cast<int>(width * fit);
      height = static_cast<int>(height * fit);
    }
  }
  if (options.width > 0) width = options.width;
  if (options.height > 0) height = options.height;
  GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  auto createWindow = [&] {
    return mode ? glfwCreateWindow(mode->width, mode->height, "Mainline", monitor, nullptr)
                : glfwCreateWindow(width, height, "Mainline", nullptr, nullptr);
  };
  // The platform's own context API (GLX) first: under the software renderer the
  // frame drawn while the last one is shown gains far less through an EGL context
  // (Low drew 46-59 fps through EGL, 68-70 through GLX, in the same minute). EGL
  // opens faster (start-up about 225 ms against 280 ms), so it is the fallback where
  // GLX is missing or refuses.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
  GLFWerrorfun reportErrors = glfwSetErrorCallback(nullptr);
  GLFWwindow* window = createWindow();
  glfwSetErrorCallback(reportErrors);
  if (!window) {
    Log::Info("window: no native context; trying EGL");
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = createWindow();
  }
  if (!window) {
    Log::Error("window: could not open an OpenGL ES 3.0 window");
    glfwTerminate();
    return 1;
  }
  state.window = window;
  state.fullscreen = mode != nullptr;
  state.windowedWidth = width;
  state.windowedHeight = height;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(screenshot ? 0 : 1);

  int status = 0;
  const double windowReadyMs = MillisecondsSinceStart();
  {
    SceneRenderer renderer;
    if (!renderer.Init(ReadFontBytes(engine))) Log::Error("renderer: some shaders did not build; parts are not drawn");
    const double rendererReadyMs = MillisecondsSinceStart();
    DesktopInput input(engine);
    state.input = &input;
    glfwSetWindowUserPointer(window, &state);
    InstallCallbacks(window);
    // The game's own full-screen button does what F11 does; store pages open in the
    // desktop's browser.
    engine.keyboard.present = true;
    DesktopLinkOpener links;
    engine.links.opener = [&links](const std::string& url) { return links.Open(url); };
    engine.screen.toggleFullscreen = [&state] {
      state.ToggleFullscreen();
      return true;
    };

    AudioSystem* audio = engine.Service<AudioSystem>();
    if (audio) {
      if (std::unique_ptr<OpenAlBackend> al = OpenAlBackend::Open()) audio->SetBackend(std::move(al));
    }

    int fbWidth = 0, fbHeight = 0;
    auto readSize = [&]() {
      glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
      if (fbWidth > 0 && fbHeight > 0) {
        engine.screenWidth = fbWidth;
        engine.screenHeight = fbHeight;
      }
    };
    auto shoot = [&](long long frames) {
      if (!WriteScreenshot(options.screenshotPath, fbWidth, fbHeight)) {
        Log::Error("screenshot: could not write \"" + options.screenshotPath + "\"");
        status = 1;
        return;
      }
      Log::Info("screenshot: wrote \"" + options.screenshotPath + "\" (" + std::to_string(fbWidth) + "x" +
                std::to_string(fbHeight) + ") after " + std::to_string(frames) + " frames");
    };
    FrameStats stats;
    if (options.probe) {
      engine.draw = [&](Engine&) {
        glfwPollEvents();
        readSize();
      };
      readSize();
      auto draw = [&](const FrameParts& parts) {
        renderer.probe = parts;
        renderer.Draw(engine, fbWidth, fbHeight);
        renderer.probe = FrameParts();
        return ReadFrame(fbWidth, fbHeight);
      };
      if (options.probe(engine, draw) != 0) status = 1;
    } else if (options.drive) {
      // The driver steps the engine; each step ends in this call. The buffers swap
      // as the next frame starts, so the last frame stays readable for the picture.
      bool drawn = false;
      long long stepped = 0;
      double peakHeapMb = 0.0;
      engine.draw = [&](Engine& e) {
        ++stepped;
        glfwPollEvents();
        links.Reap();
        readSize();
        if (!options.drawEveryFrame) return;
        // The 3D part first, then the frame before shown while it is drawn.
        renderer.DrawScene(e, fbWidth, fbHeight);
        if (drawn) glfwSwapBuffers(window);
        renderer.Composite(e, fbWidth, fbHeight);
        glFlush();
        drawn = true;
        stats.Frame();
        peakHeapMb = std::max(peakHeapMb, HeapInUseMegabytes());
      };
      readSize();
      if (options.drive(engine) != 0) status = 1;
      // Only the last frame is drawn: drawing the current state again gives the
      // picture its own step would have drawn.
      if (!drawn) renderer.Draw(engine, fbWidth, fbHeight);
      if (screenshot) shoot(stepped);
      if (options.drawEveryFrame) {
        Log::Info("window: " + stats.Summary(fbWidth, fbHeight) + "; " + std::to_string(renderer.DrawCalls()) +
                  " draw calls and " + std::to_string(renderer.Triangles()) + " triangles in the last frame");
        // The heap holds the game's allocations and the software GL stack's; the
        // game's own share is what a headless run's heap holds (bench_gameplay).
        char line[160];
        std::snprintf(line, sizeof line, "window: peak memory %.1f MB resident; the heap held at most %.1f MB",
                      PeakResidentMegabytes(), peakHeapMb);
        Log::Info(line);
      }
    } else {
      // Each frame is shown as the next one starts: the software renderer's threads
      // draw a frame's screen while the next step runs and its 3D part is sent, and
      // that 3D part while the frame is shown, instead of each waiting for the other.
      bool unshown = false;  // a frame drawn and not shown yet
      engine.draw = [&](Engine& e) {
        renderer.DrawScene(e, fbWidth, fbHeight);
        if (unshown) glfwSwapBuffers(window);
        renderer.Composite(e, fbWidth, fbHeight);
        glFlush();
        unshown = true;
      };
      // Played, the first frame is shown before every program is compiled.
      if (!screenshot) renderer.SetNewProgramsPerFrame(1);
      const long long screenshotFrames =
          std::max(1LL, static_cast<long long>(std::llround(options.screenshotAfterSeconds / ScreenshotStep)));
      long long frames = 0;
      const double started = glfwGetTime();
      double last = started, reportAt = started + 5.0;
      while (!glfwWindowShouldClose(window) && !engine.quitRequested) {
        glfwPollEvents();
        input.PollGamepad();
        links.Reap();
        readSize();
        const double now = glfwGetTime();
        const float delta = screenshot ? ScreenshotStep : std::min(static_cast<float>(now - last), MaxFrameSeconds);
        last = now;
        engine.Step(delta);
        stats.Frame();
        ++frames;
        if (screenshot && frames >= screenshotFrames) {
          shoot(frames);
          break;
        }
        if (frames == 1) {
          // The first frame is shown at once.
          glfwSwapBuffers(window);
          unshown = false;
          const double shownMs = MillisecondsSinceStart();
          char line[200];
          std::snprintf(line, sizeof line,
                        "window: first frame shown %.0f ms after the program started (engine and start scene %.0f, "
                        "window %.0f, renderer %.0f, first frame %.0f)",
                        shownMs, engineReadyMs, windowReadyMs - engineReadyMs, rendererReadyMs - windowReadyMs,
                        shownMs - rendererReadyMs);
          Log::Info(line);
        }
        if (!screenshot && now >= reportAt) {
          Log::Info("window: " + stats.Summary(fbWidth, fbHeight) + ", " + std::to_string(renderer.DrawCalls()) +
                    " draw calls, " + std::to_string(renderer.Triangles()) + " triangles");
          reportAt = now + 5.0;
          stats.Reset();
        }
      }
      if (screenshot) {
        Log::Info("window: " + stats.Summary(fbWidth, fbHeight));
      } else {
        const double seconds = glfwGetTime() - started;
        char line[160];
        std::snprintf(line, sizeof line, "window: %lld frames in %.2f s (%.0f fps) at %dx%d", frames, seconds,
                      seconds > 0 ? static_cast<double>(frames) / seconds : 0.0, fbWidth, fbHeight);
        Log::Info(line);
      }
    }
    engine.draw = nullptr;
    engine.links.opener = nullptr;
    engine.screen.toggleFullscreen = nullptr;
    if (audio) audio->SetBackend(nullptr);
    engine.store.Flush();
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return status;
}

}  // namespace ml

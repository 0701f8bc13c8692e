// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/loading_manager.h"

#include <memory>

#include "frontend/resume_time_and_sound.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {
constexpr double MinimumShowSeconds = 10.0;
constexpr float ActivationProgress = 0.9f;
}  // namespace

void LoadingManager::OnActivate() { onActivateEvent.Invoke(); }

void LoadingManager::OnFirstFrame() {
  OnstartEvent.Invoke();
  ResumeTimeAndSound();
}

void LoadingManager::OnSelectSceneToLoad(std::string scene) { StartRoutine(LoadScene(std::move(scene))); }

void LoadingManager::OnLoadEnvScene() {
  if (AudioSystem* audio = AudioSystem::Find()) audio->listener.volume = 0.0f;
  StartRoutine(LoadScene("GamePlay"));
}

void LoadingManager::ProceedToMenu() { Invoke("ShortDelay", 1.0f); }

void LoadingManager::ShortDelay() { Engine::Current().LoadScene("MainMenu"); }

void LoadingManager::LateCallInerstitial() { Invoke("ShowInterstitialAd", 3.0f); }

Routine LoadingManager::LoadScene(std::string scene) {
  co_await WaitReal(MinimumShowSeconds);
  co_await NextFrame();
  std::shared_ptr<SceneLoadOperation> load = Engine::Current().LoadSceneAsync(scene);
  load->allowSceneActivation = false;
  // The scene switch unloads this screen, which ends the routine here.
  while (!load->isDone) {
    if (Image* bar = filler.Get()) bar->SetFillAmount(load->progress);
    // Activation waits a frame: the frame that shows the bar at 0.9 is drawn before
    // the loaded scene replaces this one at the end of the next.
    const bool ready = load->progress >= ActivationProgress;
    co_await NextFrame();
    if (ready) load->allowSceneActivation = true;
  }
}

void LoadingManager::Reflect(TypeBuilder<LoadingManager>& b) {
  b.Field("OnstartEvent", &LoadingManager::OnstartEvent)
      .Field("onActivateEvent", &LoadingManager::onActivateEvent)
      .Field("filler", &LoadingManager::filler)
      .Op("OnSelectSceneToLoad", &LoadingManager::OnSelectSceneToLoad)
      .Op("OnLoadEnvScene", &LoadingManager::OnLoadEnvScene)
      .Op("ProceedToMenu", &LoadingManager::ProceedToMenu)
      .Op("ShortDelay", &LoadingManager::ShortDelay)
      .Op("ShowInterstitialAd", &LoadingManager::ShowInterstitialAd)
      .Op("LateCallInerstitial", &LoadingManager::LateCallInerstitial)
      .Op("HideBanner", &LoadingManager::HideBanner);
}

}  // namespace ml

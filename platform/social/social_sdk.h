// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>

namespace ml {

// The social/analytics layer, one per process as a device SDK would be. It works
// locally: nothing goes over the network; activations are only counted. Initialise
// completes at once (before it returns) and, once initialised, hands the game's
// visibility to the visibility callback: the window loop or the web page reports
// losing and regaining visibility through NotifyVisibility (platform/util/visibility.h).
// Without an application identity (`appId` empty) initialisation fails: the
// completion callback runs and IsInitialised stays false.
class SocialSdk {
 public:
  using InitCompleteCallback = std::function<void()>;
  using VisibilityCallback = std::function<void(bool isGameShown)>;

  static SocialSdk& Get();

  // The application identity; empty makes Initialise fail.
  std::string appId = "mainline";

  bool IsInitialised() const { return initialised; }
  // Initialises (once: later calls only run `onComplete` again) and from then on
  // passes every visibility change to `onVisibility` (the latest one given).
  void Initialise(InitCompleteCallback onComplete, VisibilityCallback onVisibility);
  // Reports that the app came to the foreground; ignored (with one log line) before
  // initialisation.
  void ActivateApp();
  // Activations reported since the process started (or the last reset).
  int Activations() const { return activations; }
  // How often Initialise was called (tests ask whether start-up initialised again).
  int InitialiseCalls() const { return initialiseCalls; }

  // Back to the uninitialised state, dropping the visibility hook (tests).
  void ResetForTests();

 private:
  bool initialised = false;
  int activations = 0;
  int initialiseCalls = 0;
  VisibilityCallback visibility;
};

}  // namespace ml

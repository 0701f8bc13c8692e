// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The page side of the web build, called from C++ (declared in web_page.h). The
// page itself (web/app.js) sets Module.mainlinePage to learn what happens here.

mergeInto(LibraryManager.library, {
  $MainlineWeb: {
    persisting: false,
    persistAgain: false,
    persistFailing: false,  // logged once per run of failures
    // Tapped: the browser lets sound start from now on.
    unlocked: false,
    page: function() { return Module['mainlinePage'] || {}; },
    audioContexts: function() {
      var list = [];
      if (typeof AL !== 'undefined' && AL.contexts) {
        for (var id in AL.contexts) {
          if (AL.contexts[id] && AL.contexts[id].audioCtx) list.push(AL.contexts[id].audioCtx);
        }
      }
      return list;
    },
  },

  // The safe-area insets in CSS pixels (left, top, right, bottom) into out[0..3],
  // from the page's CSS variables (style.css: env(safe-area-inset-*)).
  ml_web_safe_insets: function(out) {
    var style = getComputedStyle(document.documentElement);
    var names = ['--safe-left', '--safe-top', '--safe-right', '--safe-bottom'];
    for (var i = 0; i < 4; ++i) {
      var v = parseFloat(style.getPropertyValue(names[i]));
      HEAPF64[(out >> 3) + i] = isFinite(v) && v > 0 ? v : 0;
    }
  },

  // 1 when the current WebGL context draws on the CPU (a software renderer, as in a
  // browser without a usable GPU), as far as the browser tells.
  ml_web_software_renderer: function() {
    var gl = typeof GLctx !== 'undefined' ? GLctx : null;
    if (!gl) return 0;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
    return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
  },

  ml_web_can_vibrate: function() {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  ml_web_vibrate: function(milliseconds) {
    if (typeof window !== 'undefined') {
      window.mainline = window.mainline || {};
      (window.mainline.vibrations = window.mainline.vibrations || []).push(milliseconds);
    }
    try {
      navigator.vibrate(milliseconds);
    } catch (e) {
      // A browser may refuse before the first tap; a missed buzz is harmless.
    }
  },

  ml_web_persist__deps: ['$MainlineWeb'],
  ml_web_persist: function() {
    if (MainlineWeb.persisting) {
      MainlineWeb.persistAgain = true;
      return;
    }
    MainlineWeb.persisting = true;
    FS.syncfs(false, function(error) {
      MainlineWeb.persisting = false;
      if (error && !MainlineWeb.persistFailing) err('error: web: could not copy the store to the browser storage: ' + error);
      else if (!error && MainlineWeb.persistFailing) err('web: copying the store to the browser storage works again');
      MainlineWeb.persistFailing = !!error;
      var page = MainlineWeb.page();
      if (!error && page.persisted) page.persisted();
      if (MainlineWeb.persistAgain) {
        MainlineWeb.persistAgain = false;
        _ml_web_persist();
      }
    });
  },

  // Called by the page on every tap until the sound runs, and by C++ when the page
  // shows again.
  ml_web_audio_resume__deps: ['$MainlineWeb', '$AL'],
  ml_web_audio_resume: function() {
    MainlineWeb.audioContexts().forEach(function(ctx) {
      if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function() {});
    });
  },

  ml_web_audio_suspend__deps: ['$MainlineWeb', '$AL'],
  ml_web_audio_suspend: function() {
    MainlineWeb.audioContexts().forEach(function(ctx) {
      if (ctx.state === 'running') ctx.suspend().catch(function() {});
    });
  },

  ml_web_scene_changed__deps: ['$MainlineWeb'],
  ml_web_scene_changed: function(name, buildIndex) {
    var page = MainlineWeb.page();
    if (page.sceneChanged) page.sceneChanged(UTF8ToString(name), buildIndex);
  },

  ml_web_first_frame__deps: ['$MainlineWeb'],
  ml_web_first_frame: function() {
    var page = MainlineWeb.page();
    if (page.firstFrame) page.firstFrame();
  },

  ml_web_message__deps: ['$MainlineWeb'],
  ml_web_message: function(text) {
    var page = MainlineWeb.page();
    var message = UTF8ToString(text);
    if (page.message) page.message(message);
    else err(message);
  },

  // Opens a web address in a new tab that cannot reach back to the game's page
  // (no opener). 0 when the browser refused (a pop-up blocker): the opener is
  // cleared by hand, since the "noopener" feature makes window.open answer null
  // whether or not a tab opened.
  ml_web_open_url: function(address) {
    var target = UTF8ToString(address);
    var tab = null;
    try {
      tab = window.open('', '_blank');
    } catch (e) {
      tab = null;
    }
    if (!tab) return 0;
    tab.opener = null;
    tab.location.replace(target);
    return 1;
  },

  // Whether the browser lets the page go full screen (phones' Safari does not).
  ml_web_can_fullscreen: function() {
    return (document.fullscreenEnabled && document.documentElement.requestFullscreen) ? 1 : 0;
  },

  // Full screen on or off. The browser allows it only shortly after a tap, which
  // the game's button press is (the frame after the touch).
  ml_web_toggle_fullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function(error) { err('warning: web: could not leave full screen: ' + error); });
      return 1;
    }
    if (!document.documentElement.requestFullscreen) return 0;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(function(error) {
      err('warning: web: full screen refused: ' + error);
    });
    return 1;
  },

  ml_web_query_string: function(buffer, size) {
    var query = (typeof location !== 'undefined' && location.search) ? location.search.substring(1) : '';
    stringToUTF8(query, buffer, size);
    return lengthBytesUTF8(query);
  },
});

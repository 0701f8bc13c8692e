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

  ml_web_query_string: function(buffer, size) {
    var query = (typeof location !== 'undefined' && location.search) ? location.search.substring(1) : '';
    stringToUTF8(query, buffer, size);
    return lengthBytesUTF8(query);
  },
});

// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Runs before the program: mounts the browser's persistent storage (IndexedDB) at
// /data and copies it in before main starts, so the store opens with what the last
// visit saved.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('mainline-storage');
  FS.syncfs(true, function(error) {
    if (error) err('error: web: could not read the browser storage (' + error + '); starting with an empty store');
    removeRunDependency('mainline-storage');
  });
});

// For the page (web/app.js): start the sound on a tap, and say how it stands.
Module['mainlineResumeAudio'] = function() { _ml_web_audio_resume(); };
Module['mainlineSuspendAudio'] = function() { _ml_web_audio_suspend(); };
Module['mainlineAudioStates'] = function() {
  return MainlineWeb.audioContexts().map(function(ctx) { return ctx.state; });
};
// How many sounds play now (OpenAL sources in the playing state).
Module['mainlinePlayingSounds'] = function() {
  var playing = 0;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id];
    if (!ctx) continue;
    for (var source in ctx.sources) {
      if (ctx.sources[source].state === 0x1012 /* AL_PLAYING */) playing++;
    }
  }
  return playing;
};

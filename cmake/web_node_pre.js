// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// For the WebAssembly test programs under node: getenv sees the real environment
// (GTEST_FILTER, HOME, XDG_DATA_HOME), as a native program would; emscripten's
// runtime otherwise shows a made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
});

// Emscripten helpers that SDL's inline JavaScript (Web Audio, events) calls without
// declaring them: naming them as dependencies here keeps them in the build.
mergeInto(LibraryManager.library, {
  truck_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  truck_keep_sdl_helpers: function () {},
});

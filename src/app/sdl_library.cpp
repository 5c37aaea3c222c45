// SDL2, loaded the first time the game calls it (a window, the recorder's off-screen surface, the sound
// card, a game controller). The executable does not link it: a headless run never loads SDL nor the X11,
// Wayland, PulseAudio and ALSA libraries it brings along.
//
// Each SDL function the game uses is defined here with SDL's own declaration and forwards to the loaded
// library. A new SDL call elsewhere fails to link the executable until its line is added below. Without the
// library, SDL_InitSubSystem fails and SDL_GetError says why, so every caller reports it as it reports any
// SDL failure.
#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

constexpr const char* kLibraryFile =
    "libSDL2-2.0.so.0";  // the library's ABI name, as the package installs it

struct Library {
  std::once_flag once;
  void* handle = nullptr;
  std::string problem;
};

Library& Loaded() {
  static Library library;
  return library;
}

void* Symbol(const char* name) {
  Library& library = Loaded();
  std::call_once(library.once, [&library] {
    library.handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
      const char* why = ::dlerror();
      library.problem =
          std::string("cannot load ") + kLibraryFile + " (" + (why ? why : "unknown reason") + ")";
    }
  });
  if (!library.handle) return nullptr;
  void* symbol = ::dlsym(library.handle, name);
  if (!symbol) library.problem = std::string(kLibraryFile) + " lacks " + name;
  return symbol;
}

const char* Problem() {
  return Loaded().problem.c_str();
}

}  // namespace

// ret name(params): forwards `args` to the library's function, or returns `fallback` without it.
#define VILLAGE_SDL_FORWARD(ret, name, params, args, fallback)                 \
  extern "C" ret name params {                                                 \
    static const auto real = reinterpret_cast<decltype(&name)>(Symbol(#name)); \
    if (!real) return fallback;                                                \
    return real args;                                                          \
  }

// Start and errors.
VILLAGE_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
VILLAGE_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
VILLAGE_SDL_FORWARD(const char*, SDL_GetError, (void), (), Problem())
VILLAGE_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
// Time.
VILLAGE_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), (), 0)
VILLAGE_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
VILLAGE_SDL_FORWARD(void, SDL_Delay, (Uint32 ms), (ms), void())
// Events.
VILLAGE_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
VILLAGE_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
// The window and its GL context.
VILLAGE_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                    (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags),
                    nullptr)
VILLAGE_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
VILLAGE_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
VILLAGE_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
VILLAGE_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
VILLAGE_SDL_FORWARD(void, SDL_GL_ResetAttributes, (void), (), void())
VILLAGE_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
VILLAGE_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
VILLAGE_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context),
                    -1)
VILLAGE_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
VILLAGE_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
VILLAGE_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h),
                    void())
// Sound.
VILLAGE_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                    (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                     int allowed_changes),
                    (device, iscapture, desired, obtained, allowed_changes), 0)
VILLAGE_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
VILLAGE_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on),
                    void())
VILLAGE_SDL_FORWARD(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
VILLAGE_SDL_FORWARD(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
VILLAGE_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
VILLAGE_SDL_FORWARD(SDL_Thread*, SDL_CreateThread, (SDL_ThreadFunction fn, const char* name, void* data),
                    (fn, name, data), nullptr)
VILLAGE_SDL_FORWARD(void, SDL_WaitThread, (SDL_Thread * thread, int* status), (thread, status), void())
// Game controllers (vibration).
VILLAGE_SDL_FORWARD(int, SDL_NumJoysticks, (void), (), 0)
VILLAGE_SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)
VILLAGE_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index),
                    nullptr)
VILLAGE_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller),
                    void())
VILLAGE_SDL_FORWARD(void, SDL_GameControllerUpdate, (void), (), void())
VILLAGE_SDL_FORWARD(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * gamecontroller),
                    (gamecontroller), SDL_FALSE)
VILLAGE_SDL_FORWARD(SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController * gamecontroller),
                    (gamecontroller), SDL_FALSE)
VILLAGE_SDL_FORWARD(int, SDL_GameControllerRumble,
                    (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble,
                     Uint16 high_frequency_rumble, Uint32 duration_ms),
                    (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms), -1)

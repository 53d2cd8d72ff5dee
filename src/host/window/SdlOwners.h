#pragma once
#include <SDL.h>

#include <memory>

namespace host {

// SDL's objects, each held by an owner that destroys it, on every way out.
template <auto Destroy>
struct SdlDestroyer {
  template <typename Object>
  void operator()(Object* object) const {
    Destroy(object);
  }
};

using OwnedWindow = std::unique_ptr<SDL_Window, SdlDestroyer<SDL_DestroyWindow>>;
using OwnedRenderer = std::unique_ptr<SDL_Renderer, SdlDestroyer<SDL_DestroyRenderer>>;
using OwnedTexture = std::unique_ptr<SDL_Texture, SdlDestroyer<SDL_DestroyTexture>>;

}  // namespace host

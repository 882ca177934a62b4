// The reference for the window figures: a plain SDL program that shows one
// full-window picture at 40 frames a second, as a loop that draws every
// frame does, with the renderer the game's window asks for.
//
//   brainvale_plain_window [IMAGE]   (default: the home screen's background)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#ifndef BRAINVALE_ASSET_DIR
#define BRAINVALE_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
    const char* image = argc > 1 ? argv[1] : BRAINVALE_ASSET_DIR "/menu/menu_bg.jpg";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* win =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r && win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* picture = r ? IMG_LoadTexture(r, image) : nullptr;
    if (!picture) {
        std::fprintf(stderr, "cannot show %s: %s\n", image, SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::printf("renderer: %s\n", info.name);
    std::fflush(stdout);

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 interval = freq / 40;
    Uint64 due = SDL_GetPerformanceCounter();
    for (bool quit = false; !quit;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_RenderClear(r);
        SDL_RenderCopy(r, picture, nullptr, nullptr);
        SDL_RenderPresent(r);
        due += interval;
        const Uint64 t = SDL_GetPerformanceCounter();
        if (due > t)
            SDL_Delay(static_cast<Uint32>((due - t) * 1000 / freq));
        else
            due = t;  // late: start the grid again from here
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

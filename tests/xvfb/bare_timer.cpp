// The baseline of the window measurement: a bare SDL2 window of the game's size that presents
// one picture and then only waits on a 50 ms timer, drawing nothing, until it is closed.
#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_timer: %s\n", SDL_GetError());
        return 1;
    }
    // At the display's top-left corner, clear of the game's window, which is centred.
    SDL_Window* window = SDL_CreateWindow("Kelvaro bare timer", 0, 0, 240, 320, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_timer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    constexpr Uint32 kPeriodMs = 50;
    Uint32 due = SDL_GetTicks() + kPeriodMs;
    for (;;) {
        const Uint32 now = SDL_GetTicks();
        SDL_Event event;
        const int got = SDL_WaitEventTimeout(&event, static_cast<int>(due > now ? due - now : 0));
        if (got != 0 && event.type == SDL_QUIT) break;
        if (SDL_GetTicks() >= due) due += kPeriodMs;  // the tick: nothing to do
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

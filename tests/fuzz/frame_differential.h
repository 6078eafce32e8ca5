// The whole program on the headless backend, driven by one stream of user actions twice: once
// as it draws, each tick redrawing only what changed, and once with every frame drawn whole.
// After every action and every tick the two screens must be the same, pixel for pixel. Shared
// by the differential test and the drawing fuzz target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace frame_differential {

// Where the actions come from: `below(n)` gives a choice in [0, n); `done()` ends the stream.
struct Choices {
    std::function<std::uint32_t(std::uint32_t)> below;
    std::function<bool()> done;
};

// What comparing the two runs found; `same` unless some screen differed.
struct Outcome {
    bool same = true;
    std::int64_t screens = 0;  // screens compared
    std::string difference;    // the first screen that differed: which, and where
};

// Runs the actions `makeChoices()` gives twice (it is called once per run and must give the
// same stream each time) and compares the screens.
Outcome compareRuns(const std::function<Choices()>& makeChoices);

}  // namespace frame_differential

// Random sources for tests: one that plays back a script of draws, one that records real draws.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/random_source.h"

namespace coretest {

// Gives the scripted draws in order and remembers every seed it was given. Running past the
// end of the script fails the test.
class ScriptedSource final : public core::RandomSource {
public:
    explicit ScriptedSource(std::vector<std::int32_t> script) : script_(std::move(script)) {}
    void seed(std::uint32_t value) override { seeds.push_back(value); }
    std::int32_t draw() override {
        if (used == script_.size()) {
            ADD_FAILURE() << "draw " << used + 1 << " is past the end of the script";
            return 0;
        }
        return script_[used++];
    }
    std::size_t used = 0;
    std::vector<std::uint32_t> seeds;

private:
    std::vector<std::int32_t> script_;
};

// Our real generator, keeping a copy of every draw it gives.
class RecordingSource final : public core::RandomSource {
public:
    explicit RecordingSource(std::uint32_t seedValue) : inner_(seedValue) {}
    void seed(std::uint32_t value) override { inner_.seed(value); }
    std::int32_t draw() override { return draws.emplace_back(inner_.draw()); }
    std::vector<std::int32_t> draws;

private:
    core::SeededRandomSource inner_;
};

}  // namespace coretest

// A headless main window with the renderer's graphics loaded from the program's resources,
// boards made to order, and the frame's pixels for the renderer's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/board.h"
#include "platform/drawing/graphics.h"
#include "platform/host/headless/headless_backend.h"
#include "platform/drawing/resources.h"
#include "render/renderer.h"

namespace render::testing {

// A decoded image of the program's resources, by number.
const platform::DecodedImage& resourceImage(std::int32_t id);

// An n x n board at its centred origin on which every pair of touching edges matches; the
// colors vary from tile to tile, and every outer edge is color `outer`.
core::Board matchedBoard(std::int32_t n, core::EdgeColor outer = 0);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts `board` in the process-wide game with `state`, and draws one frame.
    void renderGame(const core::Board& board, core::GameState state, const FrameView& view = {});
    void renderIdle();

    // The back buffer's pixels, where every frame is drawn.
    platform::PixelView frame() const;
    platform::Color at(std::int32_t x, std::int32_t y) const { return frame().at(x, y); }

    // Compares the frame with tests/render/golden/<name>.png; with KELVARO_UPDATE_GOLDEN set,
    // writes the frame there instead.
    void expectGolden(const std::string& name) const;

    platform::HeadlessBackend backend;
    platform::WindowHandle window = 0;
    platform::LiveObjects liveBeforeLoad;
};

}  // namespace render::testing

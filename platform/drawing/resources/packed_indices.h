// A compact coding of 8-bit pixel indices: each byte is coded bit by bit with a binary range
// coder, from probabilities learnt per value of the byte before it and of the byte above it.
// Dithered and noisy pictures come out about a third smaller than deflate makes them, which
// keeps the page light.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The bitmap header's compression value of rows stored this way; the header's image size is
// then the number of coded bytes after the color table.
inline constexpr std::uint32_t kPackedIndices = 0x4B50;

// Rows of rowBytes bytes each (the last may be short).
std::vector<std::uint8_t> packIndices(std::span<const std::uint8_t> indices, std::size_t rowBytes);

// Decodes `count` bytes; nothing when the coded bytes end before all of them are read.
std::optional<std::vector<std::uint8_t>> unpackIndices(std::span<const std::uint8_t> packed, std::size_t count,
                                                       std::size_t rowBytes);

}  // namespace platform

// The range coder of packed pixel indices, its encoder for the resource compiler and its decoder.
#include "platform/drawing/resources/packed_indices.h"

namespace platform {
namespace {

constexpr int kProbabilityBits = 11;
constexpr std::uint16_t kHalf = 1u << (kProbabilityBits - 1);
constexpr int kAdaptShift = 4;
constexpr std::uint32_t kTop = 1u << 24;
constexpr std::size_t kMostBytesPerCodedByte = 100;

// One probability of a zero per node of a byte's bit tree, per value of the byte before it.
class Model {
public:
    Model() : probabilities_(256 * 256, kHalf) {}
    std::uint16_t* tree(std::uint8_t previous) { return &probabilities_[256u * previous]; }

private:
    std::vector<std::uint16_t> probabilities_;
};

void adapt(std::uint16_t& probability, bool one) {
    if (one)
        probability = static_cast<std::uint16_t>(probability - (probability >> kAdaptShift));
    else
        probability = static_cast<std::uint16_t>(probability + (((1u << kProbabilityBits) - probability) >> kAdaptShift));
}

class Encoder {
public:
    void bit(std::uint16_t& probability, bool one) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        if (one) {
            low_ += bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
        adapt(probability, one);
        while (range_ < kTop) {
            range_ <<= 8;
            shiftLow();
        }
    }

    std::vector<std::uint8_t> finish() {
        for (int i = 0; i < 5; ++i) shiftLow();
        return std::move(out_);
    }

private:
    // Emits the settled top byte of low, carrying into the bytes held back while they were 0xFF.
    void shiftLow() {
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<std::uint8_t>(low_ >> 32);
            std::uint8_t held = cache_;
            do {
                out_.push_back(static_cast<std::uint8_t>(held + carry));
                held = 0xFF;
            } while (--pending_ != 0);
            cache_ = static_cast<std::uint8_t>(low_ >> 24);
        }
        ++pending_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t pending_ = 1;
    std::vector<std::uint8_t> out_;
};

class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> packed) : packed_(packed) {
        for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | next();
    }

    bool bit(std::uint16_t& probability) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        const bool one = code_ >= bound;
        if (one) {
            code_ -= bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
        adapt(probability, one);
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | next();
        }
        return one;
    }

    bool overran() const { return overran_; }

private:
    std::uint32_t next() {
        if (at_ < packed_.size()) return packed_[at_++];
        overran_ = true;
        return 0;
    }

    std::span<const std::uint8_t> packed_;
    std::size_t at_ = 0;
    std::uint32_t code_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    bool overran_ = false;
};

}  // namespace

std::vector<std::uint8_t> packIndices(std::span<const std::uint8_t> indices) {
    Model model;
    Encoder encoder;
    std::uint8_t previous = 0;
    for (const std::uint8_t value : indices) {
        std::uint16_t* tree = model.tree(previous);
        unsigned node = 1;
        for (int i = 7; i >= 0; --i) {
            const bool one = ((value >> i) & 1) != 0;
            encoder.bit(tree[node], one);
            node = 2 * node + (one ? 1 : 0);
        }
        previous = value;
    }
    return encoder.finish();
}

std::optional<std::vector<std::uint8_t>> unpackIndices(std::span<const std::uint8_t> packed, std::size_t count) {
    // A probability saturates short of certainty, so that a byte costs at least 0.085 bits and
    // one coded byte stands for at most 94; more is malformed, and not worth decoding.
    if (count / kMostBytesPerCodedByte > packed.size()) return std::nullopt;
    Model model;
    Decoder decoder(packed);
    std::vector<std::uint8_t> out(count);
    std::uint8_t previous = 0;
    for (std::uint8_t& value : out) {
        if (decoder.overran()) return std::nullopt;
        std::uint16_t* tree = model.tree(previous);
        unsigned node = 1;
        while (node < 256) node = 2 * node + (decoder.bit(tree[node]) ? 1 : 0);
        value = static_cast<std::uint8_t>(node - 256);
        previous = value;
    }
    if (decoder.overran()) return std::nullopt;
    return out;
}

}  // namespace platform

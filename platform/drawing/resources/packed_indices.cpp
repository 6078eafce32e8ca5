// The range coder of packed pixel indices, its encoder for the resource compiler and its decoder.
#include "platform/drawing/resources/packed_indices.h"

namespace platform {
namespace {

constexpr int kProbabilityBits = 11;
constexpr std::uint16_t kHalf = 1u << (kProbabilityBits - 1);
constexpr int kAdaptShift = 3;
constexpr std::uint32_t kTop = 1u << 24;
constexpr std::size_t kMostBytesPerCodedByte = 256;

void adapt(std::uint16_t& probability, bool one) {
    if (one)
        probability = static_cast<std::uint16_t>(probability - (probability >> kAdaptShift));
    else
        probability =
            static_cast<std::uint16_t>(probability + (((1u << kProbabilityBits) - probability) >> kAdaptShift));
}

// Two guesses of each bit, one learnt per value of the byte before, one per value of the byte a
// row above (the byte before on the first row), each a probability of a zero per node of the
// byte's bit tree; a bit is coded with their mean.
class Model {
public:
    explicit Model(std::size_t rowBytes) : rowBytes_(rowBytes), probabilities_(2 * 256 * 256, kHalf) {}

    void start(std::span<const std::uint8_t> done) {
        const std::uint8_t previous = done.empty() ? 0 : done.back();
        const std::uint8_t above =
            rowBytes_ != 0 && done.size() >= rowBytes_ ? done[done.size() - rowBytes_] : previous;
        left_ = &probabilities_[256u * previous];
        up_ = &probabilities_[256u * (256u + above)];
    }
    std::uint32_t probability(unsigned node) const { return (left_[node] + up_[node] + 1u) / 2; }
    void learn(unsigned node, bool one) {
        adapt(left_[node], one);
        adapt(up_[node], one);
    }

private:
    std::size_t rowBytes_;
    std::vector<std::uint16_t> probabilities_;
    std::uint16_t* left_ = nullptr;
    std::uint16_t* up_ = nullptr;
};

class Encoder {
public:
    void bit(std::uint32_t probability, bool one) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        if (one) {
            low_ += bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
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

    bool bit(std::uint32_t probability) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        const bool one = code_ >= bound;
        if (one) {
            code_ -= bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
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

std::vector<std::uint8_t> packIndices(std::span<const std::uint8_t> indices, std::size_t rowBytes) {
    Model model(rowBytes);
    Encoder encoder;
    for (std::size_t at = 0; at < indices.size(); ++at) {
        model.start(indices.first(at));
        const std::uint8_t value = indices[at];
        unsigned node = 1;
        for (int i = 7; i >= 0; --i) {
            const bool one = ((value >> i) & 1) != 0;
            encoder.bit(model.probability(node), one);
            model.learn(node, one);
            node = 2 * node + (one ? 1 : 0);
        }
    }
    return encoder.finish();
}

std::optional<std::vector<std::uint8_t>> unpackIndices(std::span<const std::uint8_t> packed, std::size_t count,
                                                       std::size_t rowBytes) {
    // A probability saturates short of certainty, so that a byte costs at least 0.039 bits and
    // one coded byte stands for at most 203; more is malformed, and not worth decoding.
    if (count / kMostBytesPerCodedByte > packed.size()) return std::nullopt;
    Model model(rowBytes);
    Decoder decoder(packed);
    std::vector<std::uint8_t> out(count);
    for (std::size_t at = 0; at < count; ++at) {
        if (decoder.overran()) return std::nullopt;
        model.start(std::span<const std::uint8_t>(out).first(at));
        unsigned node = 1;
        while (node < 256) {
            const bool one = decoder.bit(model.probability(node));
            model.learn(node, one);
            node = 2 * node + (one ? 1 : 0);
        }
        out[at] = static_cast<std::uint8_t>(node - 256);
    }
    if (decoder.overran()) return std::nullopt;
    return out;
}

}  // namespace platform

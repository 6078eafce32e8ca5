// The range coder of packed pixel indices, its encoder for the resource compiler and its decoder.
#include "platform/drawing/resources/packed_indices.h"

namespace platform {
namespace {

constexpr int kProbabilityBits = 12;
constexpr std::uint32_t kOne = 1u << kProbabilityBits;
constexpr std::uint32_t kTop = 1u << 24;
// A bit's probability stays within 1/4096 of certainty, so that a byte costs at least 0.0028
// bits and one coded byte stands for at most 2837.
constexpr std::size_t kMostBytesPerCodedByte = 4096;

// The logistic function at 33 points from -8 to 8, scaled to 4096.
constexpr std::int32_t kLogistic[33] = {1,    2,    4,    6,    10,   17,   27,   45,   74,   120,  194,
                                        311,  488,  747,  1102, 1546, 2048, 2550, 2994, 3349, 3608, 3785,
                                        3902, 3976, 4022, 4051, 4069, 4079, 4086, 4090, 4092, 4094, 4095};

// A probability of 1..4095 in 4096ths from its log-odds, scaled by 256 (-2047..2047).
std::int32_t interpolatedSquash(std::int32_t odds) {
    if (odds > 2047) return 4095;
    if (odds < -2047) return 1;
    const std::int32_t fraction = odds & 127;
    const auto at = static_cast<std::size_t>((odds >> 7) + 16);
    return (kLogistic[at] * (128 - fraction) + kLogistic[at + 1] * fraction + 64) >> 7;
}

// The logistic function and its inverse by table, made once: the coder looks them up twice for
// every bit.
struct Logistic {
    std::int16_t squashed[kOne];   // the probability of each log-odds + 2048
    std::int16_t stretched[kOne];  // the log-odds of each probability

    std::int32_t squash(std::int32_t odds) const {
        return squashed[(odds > 2047 ? 2047 : odds < -2048 ? -2048 : odds) + 2048];
    }

    static const Logistic& tables() {
        static const Logistic made = [] {
            Logistic out{};
            for (std::int32_t odds = -2048; odds < 2048; ++odds)
                out.squashed[odds + 2048] = static_cast<std::int16_t>(interpolatedSquash(odds));
            std::uint32_t next = 0;
            for (std::int32_t odds = -2047; odds <= 2047; ++odds)
                for (const auto upTo = static_cast<std::uint32_t>(interpolatedSquash(odds)); next <= upTo; ++next)
                    out.stretched[next] = static_cast<std::int16_t>(odds);
            for (; next < kOne; ++next) out.stretched[next] = 2047;
            return out;
        }();
        return made;
    }
};

// Each bit of a byte is guessed from two contexts, the byte before it in its row (the byte
// above at a row's start) and the byte above it, each learning a probability per node of the
// byte's bit tree at a rate of 1/(n + 1.5) after n bits, n at most kCountLimit: quickly while a
// context is new, steadily once it has seen enough. The bit is coded with the sum of their
// log-odds, scaled by kBlend/256. All integer, so that the coder and the decoder agree on every
// machine. The page decodes every picture at start-up in a module built for size, so the loops
// use plain arrays and arithmetic rather than calls the compiler might leave out of line.
class Model {
public:
    explicit Model(std::size_t rowBytes)
        : rowBytes_(rowBytes), logistic_(Logistic::tables()), cells_(2 * 256 * 256, kFirstCell) {}

    void start(std::span<const std::uint8_t> done) {
        const std::size_t at = done.size();
        const std::uint8_t* bytes = done.data();
        const std::size_t column = rowBytes_ == 0 ? at : at % rowBytes_;
        const bool hasAbove = rowBytes_ != 0 && at >= rowBytes_;
        const std::uint8_t above = hasAbove ? bytes[at - rowBytes_] : column > 0 ? bytes[at - 1] : 0;
        const std::uint8_t before = column > 0 ? bytes[at - 1] : above;
        before_ = cells_.data() + before * 256u;
        above_ = cells_.data() + (256u + above) * 256u;
    }

    // The probability of a one at this node, in 4096ths.
    std::uint32_t probability(unsigned node) const {
        const std::int32_t odds =
            (logistic_.stretched[before_[node] >> 20] + logistic_.stretched[above_[node] >> 20]) * kBlend / 256;
        return static_cast<std::uint32_t>(logistic_.squash(odds));
    }

    void learn(unsigned node, bool one) {
        adapt(before_[node], one);
        adapt(above_[node], one);
    }

private:
    static constexpr std::int32_t kBlend = 154;                 // 0.6
    static constexpr std::uint32_t kFirstCell = 0x8000u << 16;  // an even guess, nothing seen
    static constexpr std::uint32_t kCountLimit = 60;
    struct Rates {
        std::int32_t of[kCountLimit + 1];
    };
    // 1/(n + 1.5) in 15-bit fixed point, for n bits seen.
    static constexpr Rates kRate = [] {
        Rates out{};
        for (std::uint32_t n = 0; n <= kCountLimit; ++n) out.of[n] = static_cast<std::int32_t>(65536 / (2 * n + 3));
        return out;
    }();

    // A cell holds its probability of a one in its top 16 bits and its count in the rest.
    static void adapt(std::uint32_t& cell, bool one) {
        const std::int32_t target = one ? 0xFFFF : 0;
        const std::uint32_t count = cell & 0xFF;
        const auto p = static_cast<std::int32_t>(cell >> 16);
        const auto next = static_cast<std::uint32_t>(p + (((target - p) * kRate.of[count]) >> 15));
        cell = next << 16 | (count < kCountLimit ? count + 1 : count);
    }

    std::size_t rowBytes_;
    const Logistic& logistic_;
    std::vector<std::uint32_t> cells_;
    std::uint32_t* before_ = nullptr;
    std::uint32_t* above_ = nullptr;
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
            encoder.bit(kOne - model.probability(node), one);
            model.learn(node, one);
            node = 2 * node + (one ? 1 : 0);
        }
    }
    return encoder.finish();
}

std::optional<std::vector<std::uint8_t>> unpackIndices(std::span<const std::uint8_t> packed, std::size_t count,
                                                       std::size_t rowBytes) {
    // More bytes than the coded ones can stand for is malformed, and not worth decoding.
    if (count / kMostBytesPerCodedByte > packed.size()) return std::nullopt;
    Model model(rowBytes);
    Decoder decoder(packed);
    std::vector<std::uint8_t> out(count);
    for (std::size_t at = 0; at < count; ++at) {
        if (decoder.overran()) return std::nullopt;
        model.start(std::span<const std::uint8_t>(out).first(at));
        unsigned node = 1;
        while (node < 256) {
            const bool one = decoder.bit(kOne - model.probability(node));
            model.learn(node, one);
            node = 2 * node + (one ? 1 : 0);
        }
        out[at] = static_cast<std::uint8_t>(node - 256);
    }
    if (decoder.overran()) return std::nullopt;
    return out;
}

}  // namespace platform

// Bounds-checked little-endian reading of resource bytes; the first failure is kept as a message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Reads little-endian numbers and texts one after another from a span it does not own, keeping the
// current offset and the first error. Once a read fails, later reads return zero and the offset
// stays put, so callers can read a run of fields and test ok() once. Loops driven by a count from
// the data should still test it, to stop early. finish turns the final state into a value or an
// error message.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint16_t u16(const char* what) { return static_cast<std::uint16_t>(take(2, what)); }
    std::int16_t i16(const char* what) { return static_cast<std::int16_t>(u16(what)); }
    std::uint32_t u32(const char* what) { return static_cast<std::uint32_t>(take(4, what)); }
    std::int32_t i32(const char* what) { return static_cast<std::int32_t>(u32(what)); }
    std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(take(1, what)); }

    // A u16 length followed by that many UTF-16 units.
    std::u16string text(const char* what) {
        const std::uint16_t length = u16(what);
        std::u16string out;
        // The whole text is checked before any unit is read, so a truncated one comes back empty
        // rather than cut short.
        if (!ok() || !has(2u * length, what)) return out;
        out.reserve(length);
        for (std::uint16_t i = 0; i < length; ++i) out.push_back(static_cast<char16_t>(u16(what)));
        return out;
    }

    // Fails unless the reader has used every byte.
    void expectEnd(const char* what) {
        // Skipped after a failure, when the offset only shows where reading stopped.
        if (ok() && offset_ != bytes_.size())
            fail(std::to_string(bytes_.size() - offset_) + " bytes left over after the " + what);
    }

    bool has(std::size_t count, const char* what) {
        if (!ok()) return false;
        // The offset never passes the end, so this subtraction cannot wrap, whereas adding count
        // to the offset could.
        if (bytes_.size() - offset_ >= count) return true;
        fail(std::string("truncated at the ") + what + " (offset " + std::to_string(offset_) + ", " +
             std::to_string(bytes_.size()) + " bytes)");
        return false;
    }

    void fail(std::string message) {
        // Later failures are mostly consequences of the first, so they do not replace it.
        if (ok()) error_ = std::move(message);
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t offset() const { return offset_; }

private:
    std::uint64_t take(std::size_t count, const char* what) {
        if (!has(count, what)) return 0;
        std::uint64_t value = 0;
        // The lowest byte comes first: 34 12 reads as 0x1234.
        for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes_[offset_ + i]) << (8 * i);
        offset_ += count;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string error_;
};

// Hands a reader's outcome to a reader function's caller.
template <typename T>
std::optional<T> finish(const ByteReader& reader, T value, std::string* error) {
    if (reader.ok()) return value;
    // On success the caller's error string is left untouched.
    if (error != nullptr) *error = reader.error();
    return std::nullopt;
}

}  // namespace platform

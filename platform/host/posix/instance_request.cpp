// The single-instance request on the wire: encoding, whole-request decoding, and the size a
// request announces, so that a server can tell early how much to wait for or that it is garbage.
#include <algorithm>

#include "platform/host/instance_endpoint.h"

namespace platform::instance {
namespace {

constexpr std::uint8_t kMagic[4] = {'K', 'L', 'V', 'I'};
constexpr std::uint8_t kVersion = 1;
// Magic in bytes 0 to 3, version at 4, action at 5, class length at 6 and title length at 8, two
// bytes each.
constexpr std::size_t kHeaderSize = 10;

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

// Does no bounds check: the caller must already know that bytes at and at + 1 exist.
std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Units are copied as they come, so an unpaired surrogate passes through unchanged.
std::u16string unitsAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(getU16(bytes, at + 2 * i)));
    return text;
}

}  // namespace

std::vector<std::uint8_t> encodeRequest(const Request& request) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(request.action));
    // Both lengths count UTF-16 units, not bytes.
    putU16(out, static_cast<std::uint32_t>(request.className.size()));
    putU16(out, static_cast<std::uint32_t>(request.title.size()));
    for (char16_t c : request.className) putU16(out, c);
    for (char16_t c : request.title) putU16(out, c);
    return out;
}

std::optional<std::size_t> requestSizeFrom(std::span<const std::uint8_t> bytes) {
    // Compares only the magic bytes that have arrived, so a wrong first byte is refused at once
    // and empty input passes on to return 0.
    const std::size_t magicBytes = std::min(bytes.size(), std::size(kMagic));
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicBytes), std::begin(kMagic)))
        return {};
    if (bytes.size() > 4 && bytes[4] != kVersion) return {};
    // Relies on FrontWithOwned being the highest action; one added after it must move this bound.
    if (bytes.size() > 5 && bytes[5] > static_cast<std::uint8_t>(Action::FrontWithOwned)) return {};
    if (bytes.size() < kHeaderSize) return 0;
    const std::size_t classUnits = getU16(bytes, 6);
    const std::size_t titleUnits = getU16(bytes, 8);
    // A title may be empty, a class may not. The limits cap a request at 10 + 2 * (256 + 256) =
    // 1034 bytes.
    if (classUnits == 0 || classUnits > kMaxNameUnits || titleUnits > kMaxNameUnits) return {};
    return kHeaderSize + 2 * (classUnits + titleUnits);
}

std::optional<Request> decodeRequest(std::span<const std::uint8_t> bytes) {
    const std::optional<std::size_t> size = requestSizeFrom(bytes);
    // The exact match keeps every read below within the span.
    if (!size || *size == 0 || bytes.size() != *size) return {};
    const std::size_t classUnits = getU16(bytes, 6);
    // The cast is valid because requestSizeFrom refused larger action bytes. With a class of 3
    // units, the title starts at 10 + 2 * 3 = 16.
    return Request{static_cast<Action>(bytes[5]), unitsAt(bytes, kHeaderSize, classUnits),
                   unitsAt(bytes, kHeaderSize + 2 * classUnits, getU16(bytes, 8))};
}

}  // namespace platform::instance

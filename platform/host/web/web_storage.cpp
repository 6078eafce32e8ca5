// The browser page's storage: the program's side of web_storage.js.
#include "platform/host/web/web_storage.h"

#include <cstdint>

extern "C" {
// Implemented in web_storage.js; area is 0 for the state, 1 for the config.
// Reads the blob and holds it for kelvaroStoreTake: its length, or one of the kRead codes.
std::int32_t kelvaroStoreRead(std::int32_t area, const char* name, std::int32_t largest);
// Copies the blob held by the last read into bytes and lets it go.
void kelvaroStoreTake(char* bytes);
std::int32_t kelvaroStoreWrite(std::int32_t area, const char* name, const char* bytes, std::int32_t length);
std::int32_t kelvaroStoreRemove(std::int32_t area, const char* name);
void kelvaroStoreSetAside(std::int32_t area, const char* name, const char* why);
}

namespace platform {
namespace {

constexpr std::int32_t kReadMissing = -1;
constexpr std::int32_t kReadTooLarge = -2;  // longer than kMaxStoredBlob
constexpr std::int32_t kReadNotBytes = -3;  // holds characters past U+00FF: not written by the program

std::int32_t areaNumber(StoreArea area) { return area == StoreArea::State ? 0 : 1; }

}  // namespace

StoredBlob WebStorage::read(StoreArea area, const std::string& name) {
    StoredBlob blob;
    const std::int32_t length = kelvaroStoreRead(areaNumber(area), name.c_str(), kMaxStoredBlob);
    if (length == kReadMissing) return blob;
    if (length == kReadTooLarge || length == kReadNotBytes) {
        blob.status = StoredBlob::Status::Unreadable;
        blob.why = length == kReadTooLarge ? "too large" : "not bytes";
        return blob;
    }
    blob.bytes.resize(static_cast<std::size_t>(length));
    kelvaroStoreTake(blob.bytes.data());
    blob.status = StoredBlob::Status::Present;
    return blob;
}

bool WebStorage::write(StoreArea area, const std::string& name, std::string_view bytes) {
    if (bytes.size() > kMaxStoredBlob) return false;
    return kelvaroStoreWrite(areaNumber(area), name.c_str(), bytes.data(), static_cast<std::int32_t>(bytes.size())) !=
           0;
}

bool WebStorage::remove(StoreArea area, const std::string& name) {
    return kelvaroStoreRemove(areaNumber(area), name.c_str()) != 0;
}

void WebStorage::setAside(StoreArea area, const std::string& name, const std::string& why) {
    kelvaroStoreSetAside(areaNumber(area), name.c_str(), why.c_str());
}

}  // namespace platform

// Storage for the browser page: each named blob is one key of the page's localStorage, which
// the browser keeps for the site between visits; the page side lives in web_storage.js.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/storage/storage.h"

namespace platform {

class WebStorage final : public Storage {
public:
    StoredBlob read(StoreArea area, const std::string& name) override;
    // One setItem: the browser replaces the key's value whole, or refuses and keeps the old one.
    bool write(StoreArea area, const std::string& name, std::string_view bytes) override;
    bool remove(StoreArea area, const std::string& name) override;
    void setAside(StoreArea area, const std::string& name, const std::string& why) override;
};

}  // namespace platform

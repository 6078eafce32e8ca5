// Storage in two private folders of the user: the state folder ($XDG_STATE_HOME/kelvaro) and
// the config folder ($XDG_CONFIG_HOME/kelvaro). Each blob is one file named after it.
#pragma once

#include <set>
#include <string>

#include "platform/host/storage/storage.h"

namespace platform {

class FolderStorage final : public Storage {
public:
    // The folders themselves; each is made (0700) and checked when first used.
    FolderStorage(std::string stateFolder, std::string configFolder);
    ~FolderStorage() override;
    FolderStorage(const FolderStorage&) = delete;
    FolderStorage& operator=(const FolderStorage&) = delete;

    // The user's: under $XDG_STATE_HOME (~/.local/state) and $XDG_CONFIG_HOME (~/.config).
    static FolderStorage forUser();

    StoredBlob read(StoreArea area, const std::string& name) override;
    bool write(StoreArea area, const std::string& name, std::string_view bytes) override;
    bool remove(StoreArea area, const std::string& name) override;
    void setAside(StoreArea area, const std::string& name, const std::string& why) override;

private:
    struct Folder {
        std::string path;
        int fd = -1;
        bool tried = false;          // opened, or said once on standard error why it cannot be
        bool toldOfFailure = false;  // a failed write in it has been said
    };
    // The area's folder descriptor, -1 when it cannot be used.
    int folderOf(StoreArea area);
    Folder& folder(StoreArea area) { return area == StoreArea::State ? state_ : config_; }

    Folder state_;
    Folder config_;
    std::set<std::string> untouchable_;  // area/name of blobs that could not be set aside
    unsigned written_ = 0;               // makes each temporary name of this process new
};

}  // namespace platform

// Named blobs the program keeps between runs, in two areas: what it was doing (state) and
// what the player chose (config). The platform knows nothing of what the blobs say.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class StoreArea { State, Config };

struct StoredBlob {
    enum class Status { Missing, Present, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // when Present
    std::string why;    // when Unreadable: a few words (a folder, a link, too large, ...)
};

// Largest blob kept or read: anything longer is not one of the program's.
inline constexpr std::size_t kMaxStoredBlob = 1u << 20;

class Storage {
public:
    virtual ~Storage() = default;
    // Blob names are short words of letters, digits and '-'.
    virtual StoredBlob read(StoreArea area, const std::string& name) = 0;
    // Replaces the blob whole, so that a reader, or a crash at any moment, finds the old one or
    // the new one and never a mix; false when it could not be written (the old one stands).
    virtual bool write(StoreArea area, const std::string& name, std::string_view bytes) = 0;
    // Forgets the blob; true when there is none afterwards.
    virtual bool remove(StoreArea area, const std::string& name) = 0;
    // Moves a blob the program could not understand out of the way under a new name, saying so
    // in one line on standard error (why: a few words). A blob that could not be moved is never
    // written over in this run.
    virtual void setAside(StoreArea area, const std::string& name, const std::string& why) = 0;
};

}  // namespace platform

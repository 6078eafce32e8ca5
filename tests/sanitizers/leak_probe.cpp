// Loses one block on purpose and asks the leak checker about it: exits 0 only when the leak is
// reported, which proves that leak checking is really on wherever the sanitizer tests run.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>

namespace {
int* volatile kept = nullptr;
// The block's address, disguised so that the checker does not count it as a pointer.
volatile std::uintptr_t disguised = 0;
constexpr std::uintptr_t kMask = 0x5A5A5A5A5A5A5A5Au;
}  // namespace

int main() {
    kept = new int[16];
    disguised = reinterpret_cast<std::uintptr_t>(kept) ^ kMask;
    kept = nullptr;
    const bool reported = __lsan_do_recoverable_leak_check() != 0;
    delete[] reinterpret_cast<int*>(disguised ^ kMask);  // so the check at exit finds nothing
    std::puts(reported ? "the lost block was reported: leak checking is on"
                       : "the lost block was NOT reported: leak checking is off");
    return reported ? 0 : 1;
}

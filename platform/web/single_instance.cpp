// The single-instance endpoint of the browser page: one game per page, and no page can reach
// another (nothing is shared between tabs), so there is never an endpoint to publish or to ask.
#include "platform/posix/instance_endpoint.h"

namespace platform::instance {

std::string endpointPath(const std::string& /*scope*/, const std::u16string& /*className*/) { return {}; }

Endpoint::~Endpoint() { close(); }

bool Endpoint::open(const std::string& /*path*/) { return false; }

void Endpoint::serve(const std::function<bool(const Request&)>& /*handler*/) {}

// Never opened, so closing only forgets.
void Endpoint::close() {
    listener_ = -1;
    path_.clear();
    inode_ = 0;
    ownerProcess_ = 0;
}

Answer ask(const std::string& /*path*/, const Request& /*request*/, int /*timeoutMs*/) { return Answer::Unreachable; }

}  // namespace platform::instance

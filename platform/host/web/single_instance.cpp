// The single-instance lock of the browser page: one game per page, and no page can reach
// another (nothing is shared between tabs), so there is never a lock to claim or a copy to ask.
#include "platform/host/instance_endpoint.h"

namespace platform::instance {

struct Endpoint::State {
    std::u16string className;
    std::string problem;  // always empty: nothing is missing, copies just never meet
};

Endpoint::Endpoint() : state_(std::make_unique<State>()) {}
Endpoint::~Endpoint() = default;

Claim Endpoint::claim(const std::string& /*scope*/, const std::u16string& /*className*/) { return Claim::Unavailable; }
void Endpoint::serve(const std::function<bool(const Request&)>& /*handler*/) {}
void Endpoint::close() {}
int Endpoint::descriptor() const { return -1; }
const std::u16string& Endpoint::className() const { return state_->className; }
const std::string& Endpoint::problem() const { return state_->problem; }

Answer ask(const std::string& /*scope*/, const Request& /*request*/, int /*timeoutMs*/) { return Answer::Unreachable; }

}  // namespace platform::instance

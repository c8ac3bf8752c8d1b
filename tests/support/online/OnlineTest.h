#pragma once

#include "tests/support/ServiceTest.h"
#include "tests/support/online/Session.h"

namespace Testing {

/// The fixture of features that talk to the service: resumed, with the start-up exchange done. Needs the module
/// test_online.
class OnlineTest : public ServiceTest {
public:
    OnlineTest()
    {
        session.connect(*this);
        service.forgetRequests();
    }

    Session session{service};
};

} // namespace Testing

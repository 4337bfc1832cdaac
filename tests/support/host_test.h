#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/core/host.h"
#include "module/module.h"
#include "platform/time_zone.h"
#include "qor/text/cast.h"

namespace qor::types {

inline void PrintTo(const String& text, std::ostream* out) {
    *out << testing::PrintToString(text.view());
}

inline void PrintTo(const WString& text, std::ostream* out) {
    PrintTo(text::WideToNarrow(text), out);
}

}  // namespace qor::types

namespace tests {

/// The reference host with the module linked in, or with the library loaded apart as the product loads it, in UTC.
/// After the test, and once the members of a derived fixture are gone, the module must be able to unload and must
/// have given all memory back.
class HostTest : public testing::Test {
protected:
    explicit HostTest(const wd::ModuleExports& module = wd::Module) : host{module} {
        platform::SelectTimeZone("UTC");
        host.tracer.SetLevel(qor::TraceLevel::Warning);
    }

    ~HostTest() override {
        host.ReleaseModuleObjects();
        EXPECT_TRUE(host.IsModuleIdle()) << testing::PrintToString(host.IdleFaults());
    }

    std::vector<std::string> Errors() const { return host.tracer.Texts(qor::TraceLevel::Error); }

    host::Host host;
    qor::IServiceLocator* const locator = &host.locator;
};

/// The result that an interface would give for `body`.
template <class Body>
qor::ResultCode ResultOf(Body body) {
    return qor::Boundary(nullptr, [&] { body(); });
}

}  // namespace tests

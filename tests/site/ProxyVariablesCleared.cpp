// The wire tests compare request bytes exactly: a proxy set in the environment of the
// machine running them must not change the requests. Tests of proxies set what they need.

#include <gtest/gtest.h>

#include <memory>

#include "support/TlsTestKit.h"

namespace vr {
namespace {

class ProxyFreeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { cleared_ = std::make_unique<test::NoProxyEnvironment>(); }
    void TearDown() override { cleared_.reset(); }

  private:
    std::unique_ptr<test::NoProxyEnvironment> cleared_;
};

[[maybe_unused]] ::testing::Environment* const kProxyFree =
    ::testing::AddGlobalTestEnvironment(new ProxyFreeEnvironment);

}  // namespace
}  // namespace vr

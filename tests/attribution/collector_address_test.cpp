#include "platform/attribution/collector_address.h"

#include <gtest/gtest.h>

namespace engine::attribution {
namespace {

struct AddressCase {
  const char* url;
  bool allowed;
};

class CollectorAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(CollectorAddressTest, AllowsHttpsAnywhereAndPlainHttpOnlyToLoopback) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(CollectorAddress::Refusal(c.url).empty(), c.allowed)
      << c.url << ": " << CollectorAddress::Refusal(c.url);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CollectorAddressTest,
                         testing::Values(AddressCase{"https://collector.invalid/items", true},
                                         AddressCase{"https://10.0.0.5:8443/items", true},
                                         AddressCase{"http://127.0.0.1:8787/items", true},
                                         AddressCase{"http://127.200.3.4/items", true},
                                         AddressCase{"http://localhost:8787/items", true},
                                         AddressCase{"http://LOCALHOST/items", true},
                                         AddressCase{"http://[::1]:8787/items", true},
                                         AddressCase{"http://10.0.0.5/items", false},
                                         AddressCase{"http://collector.invalid/items", false},
                                         AddressCase{"http://127.0.0.1.example.invalid/items", false},
                                         AddressCase{"http://localhost.example.invalid/items", false},
                                         AddressCase{"ftp://127.0.0.1/items", false},
                                         AddressCase{"file:///tmp/items", false},
                                         AddressCase{"not a url", false}));

TEST(CollectorAddress, RefusalOfRemotePlainHttpSaysWhy) {
  EXPECT_NE(CollectorAddress::Refusal("http://10.0.0.5/items").find("loopback"), std::string::npos);
}

TEST(CollectorAddress, RedactedDropsCredentialsAndQuery) {
  std::string shown =
      CollectorAddress::Redacted("https://user:secret@collector.invalid:8443/items?key=hidden");
  EXPECT_EQ(shown, "https://collector.invalid:8443/items");
}

TEST(CollectorAddress, ChosenDefaultWinsOverNone) {
  CollectorAddress::SetDefault(std::string("http://127.0.0.1:9/items"));
  EXPECT_EQ(CollectorAddress::Default(), "http://127.0.0.1:9/items");
  CollectorAddress::SetDefault(std::nullopt);
  EXPECT_EQ(CollectorAddress::Default(), std::nullopt);
}

}  // namespace
}  // namespace engine::attribution

// Base64 from a host: what an encoder makes decodes; anything else is refused.
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Lengths 0 to 299 are checked, because each pass tests the data as it stands and then adds a
// byte. That covers all three remainders modulo 3, and so each padding case.
TEST(Base64, RoundTripsEveryLengthAndByte) {
  std::vector<std::uint8_t> data;
  for (int n = 0; n < 300; ++n) {
    const std::string text = encodeBase64(data.data(), data.size());
    auto back = decodeBase64(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, data);
    // 37 is odd, so n * 37 modulo 256 takes all 256 byte values within 256 passes.
    data.push_back(static_cast<std::uint8_t>(n * 37));
  }
}

TEST(Base64, AcceptsKnownTextsAndRefusesBrokenOnes) {
  const std::pair<const char*, const char*> good[] = {
      {"aGVsbG8=", "hello"}, {"aGVsbG8", "hello"}, {"aGVs\nbG8=", "hello"}, {"", ""}, {"TWFu", "Man"}};
  for (const auto& [in, out] : good) {
    auto d = decodeBase64(in);
    ASSERT_TRUE(d) << in;
    EXPECT_EQ(std::string(d->begin(), d->end()), out);
  }
  // In "aGVsbG9=" the 9 stands for 61, binary 111101, whose low two bits belong to no byte; the
  // accepted 8 is 60, with those bits zero.
  for (const char* bad : {"a", "aGVsbG8=x", "aGV$bG8=", "aGVsbG9=", "====", "aG==="}) {
    EXPECT_FALSE(decodeBase64(bad)) << bad;
  }
}

}  // namespace
}  // namespace dl

// Node arrays take small arrays from the ordinary heap and large ones on
// large-page boundaries; an array that grows or shrinks across that size
// moves between the two and must keep its values (and, under the address
// sanitizer, give each block back the way it got it).
#include "platform/node_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kalorvisto::test {
namespace {

constexpr size_t kLarge = UninitializedAllocator<double>::kLargePage;

TEST(NodeVectorTest, ValuesSurviveMovesAcrossTheLargeArraySize) {
  const size_t small = kLarge / sizeof(double) / 2;
  const size_t large = 3 * kLarge / sizeof(double) + 5;  // a partly used last large page
  NodeVector<double> v(small);
  for (size_t p = 0; p < small; ++p) v[p] = static_cast<double>(p) * 0.5;

  v.resize(large);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % kLarge, 0u);
  for (size_t p = 0; p < small; ++p) ASSERT_EQ(v[p], static_cast<double>(p) * 0.5) << p;
  v[large - 1] = -1.0;

  NodeVector<double> copy = v;
  EXPECT_EQ(copy[large - 1], -1.0);
  EXPECT_EQ(copy[small - 1], static_cast<double>(small - 1) * 0.5);

  v.resize(small);
  v.shrink_to_fit();
  for (size_t p = 0; p < small; ++p) ASSERT_EQ(v[p], static_cast<double>(p) * 0.5) << p;

  NodeVector<uint8_t> bytes(kLarge);  // exactly the large size
  EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data()) % kLarge, 0u);
  bytes.back() = 7;
  EXPECT_EQ(bytes.back(), 7);
}

}  // namespace
}  // namespace kalorvisto::test

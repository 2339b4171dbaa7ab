// The text store: every view it hands out keeps its text while the store grows.

#include "catalogue/text_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catalogue {
namespace {

TEST(TextStore, ViewsKeepTheirTextAsBlocksAreAdded) {
  TextStore store(64);
  std::vector<std::pair<std::string, std::string_view>> added;
  for (int i = 0; i < 200; ++i) {
    // Lengths from 1 to 23 bytes, so strings end at every offset of a block
    // and many do not fit in what is left of one.
    std::string text = std::to_string(i) + std::string(static_cast<std::size_t>(i % 21), 'x');
    const std::string_view view = store.add(text);
    added.emplace_back(std::move(text), view);
  }
  EXPECT_GT(store.blockCount(), 10u);
  for (const auto& [text, view] : added) EXPECT_EQ(view, text);
}

TEST(TextStore, StringLargerThanABlockGetsABlockOfItsOwn) {
  TextStore store(16);
  const std::string_view before = store.add("abc");
  const std::string large(40, 'L');
  const std::string_view big = store.add(large);
  const std::string_view exact = store.add(std::string(13, 'e'));  // fills the block to 16
  const std::string_view after = store.add("def");
  EXPECT_EQ(before, "abc");
  EXPECT_EQ(big, large);
  EXPECT_EQ(exact, std::string(13, 'e'));
  EXPECT_EQ(after, "def");
  // The large string left the block it came between alone: the next one went
  // on filling it, and only "def" needed a new one.
  EXPECT_EQ(exact.data(), before.data() + before.size());
  EXPECT_EQ(store.blockCount(), 3u);
}

TEST(TextStore, EmptyStringsTakeNoRoom) {
  TextStore store(16);
  EXPECT_TRUE(store.add("").empty());
  EXPECT_TRUE(store.add(std::string_view()).empty());
  EXPECT_EQ(store.blockCount(), 0u);
  const std::string_view a = store.add("a");
  EXPECT_TRUE(store.add("").empty());
  const std::string_view b = store.add("b");
  EXPECT_EQ(a, "a");
  EXPECT_EQ(b, "b");
  EXPECT_EQ(b.data(), a.data() + 1);
  EXPECT_EQ(store.blockCount(), 1u);
}

}  // namespace
}  // namespace catalogue

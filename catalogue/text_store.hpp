#pragma once
// Holds the catalogue's text (recipe names and descriptions) in a few large
// blocks, and the recipes' parameter lists, so that recipes can refer to
// both by view.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/recipe.hpp"
#include "term/text/safe_text.hpp"

namespace catalogue {

class TextStore {
 public:
  // Pages are touched only as text is copied in, so the unused end of the
  // last block costs no fault whatever the block size: the pages touched stay
  // within one per block of the text's own size. The size decides how many
  // allocations a large catalogue takes (2,000 recipes of about 70 bytes of
  // name and description each: five blocks) and how much room a small one (a
  // few KiB on a real system) holds without using. It also stays well below
  // malloc's threshold for mapping memory of its own (128 KiB), so a block is
  // carved from the heap without a system call.
  static constexpr std::size_t kBlockBytes = 32 * 1024;

  explicit TextStore(std::size_t blockBytes = kBlockBytes);
  // Held in place (behind a shared pointer) by whoever hands out its views.
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // A copy of `text` that stays where it is for as long as the store lives:
  // blocks never move, and a string never straddles two. One longer than a
  // block gets a block of its own. An empty text takes no room.
  std::string_view add(std::string_view text);
  // `text` from a recipe file cleaned (term::cleanText), and kept so.
  term::SafeText addCleaned(std::string_view text);

  // Keeps a recipe's parameters, whose texts are views into this store, for
  // as long as the store lives. An empty list takes no room.
  std::span<const Parameter> add(std::vector<Parameter> parameters);

  // Blocks taken so far.
  std::size_t blockCount() const { return blocks_.size(); }

 private:
  char* takeBlock(std::size_t bytes);
  // Where `bytes` (at least one) go: in the current block, a new one, or one
  // of their own.
  char* room(std::size_t bytes);

  std::size_t blockBytes_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // free room of the current block
  std::size_t room_ = 0;
  // Moving a list (as this one grows) leaves its elements where they are.
  std::vector<std::vector<Parameter>> parameterLists_;
};

}  // namespace catalogue

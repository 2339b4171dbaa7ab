#include "catalogue/text_store.hpp"

#include <cstring>
#include <utility>

namespace catalogue {

TextStore::TextStore(std::size_t blockBytes) : blockBytes_(blockBytes) {}

char* TextStore::takeBlock(std::size_t bytes) {
  // Left uninitialised: a page is touched only when text is copied into it.
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
  return blocks_.back().get();
}

char* TextStore::room(std::size_t bytes) {
  if (bytes > blockBytes_) {
    // Its own block, exactly its size; the current block keeps its room for
    // the strings that follow.
    return takeBlock(bytes);
  }
  if (bytes > room_) {
    next_ = takeBlock(blockBytes_);
    room_ = blockBytes_;
  }
  char* at = next_;
  next_ += bytes;
  room_ -= bytes;
  return at;
}

std::string_view TextStore::add(std::string_view text) {
  if (text.empty()) return {};
  char* at = room(text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

term::SafeText TextStore::addCleaned(std::string_view text) {
  const term::SafeString clean = term::cleanText(text);
  if (clean.text().empty()) return {};
  return clean.view().copiedTo(room(clean.text().size()));
}

std::span<const Parameter> TextStore::add(std::vector<Parameter> parameters) {
  if (parameters.empty()) return {};
  return parameterLists_.emplace_back(std::move(parameters));
}

}  // namespace catalogue

/*
 * Builds each RE2 pattern once, in a function-local static, and hands out a reference to that
 * shared object.
 */
#include "catalogue/line_patterns.hpp"

namespace catalogue {
namespace {

RE2::Options byteOptions() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  return options;
}

}  // namespace

const RE2& groupPattern() {
  static const RE2 pattern(R"(^\s*\[group\(["']([^"']+)["']\)\])", byteOptions());
  return pattern;
}

const RE2& commentPattern() {
  static const RE2 pattern(R"(^\s*#\s*(.*))", byteOptions());
  return pattern;
}

const RE2& headerPattern() {
  // `name := value` matches too, so a match alone does not prove a recipe header.
  static const RE2 pattern(R"(^\s*([a-zA-Z0-9_-]+)\s*:\s*.*)", byteOptions());
  return pattern;
}

}  // namespace catalogue

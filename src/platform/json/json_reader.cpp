/*
 * Parses JSON by recursive descent straight into nlohmann values and gives up at the first thing
 * it cannot take. TryParse checks the locale and hands the text to a Reader, whose Document reads
 * one value; Value picks a method by the first character, and Object and Array call back into
 * Value for what they contain. They share the cursor at_, which only moves forward: a value's
 * method starts on its first character and, on success, leaves the cursor just past it. A false at
 * any depth ends the whole parse, and the half-filled result is dropped.
 */
#include "platform/json/json_reader.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/json/json_text.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Holds pointers into the caller's text without copying it, so the text must outlive the reader.
// The cursor is not reset, so one reader serves one parse.
class Reader {
 public:
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // The whole text as one value with nothing but whitespace after it.
  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // `depth` counts the containers already open around the value: 0 at the top, so the outermost
  // list or object is checked as 1.
  bool Value(Json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        return Word("true", out, Json(true));
      case 'f':
        return Word("false", out, Json(false));
      case 'n':
        return Word("null", out, Json(nullptr));
      default:
        // Any other character lands here too. Number declines one that is neither a minus nor a
        // digit, which also catches the `]` in `[1,]`.
        return Number(out);
    }
  }

  bool Word(std::string_view word, Json& out, Json value) {
    // The length is compared first so that the view cannot reach past the end of the text. What
    // follows the word is left to the caller: in `trueX` the word matches, and the X is then
    // refused.
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
      return false;
    at_ += word.size();
    out = std::move(value);
    return true;
  }

  bool Object(Json& out, int depth) {
    // The 256th open container is accepted and the 257th declined before anything in it is read,
    // which bounds the recursion through Value.
    if (depth > JsonText::kMaxNesting) return false;
    ++at_;  // {
    out = Json::object();
    // Points at the map inside `out`. It stays valid because `out` is not assigned again while
    // members are added.
    Json::object_t& members = *out.get_ptr<Json::object_t*>();
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      // Also reached after a comma, so `{"a":1,}` is declined: another key has to follow.
      if (at_ == end_ || *at_ != '"') return false;
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      Json value;
      if (!Value(value, depth)) return false;
      members.insert_or_assign(std::move(key), std::move(value));  // a repeated key: the last one counts
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') {
        ++at_;
        return true;
      }
      if (*at_ != ',') return false;
      ++at_;
      SkipSpace();
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > JsonText::kMaxNesting) return false;
    ++at_;  // [
    out = Json::array();
    Json::array_t& items = *out.get_ptr<Json::array_t*>();
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      // The element is added as null and then filled in place, which saves a move. The reference
      // from back() holds because nested lists grow their own vectors, not this one.
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') {
        ++at_;
        return true;
      }
      if (*at_ != ',') return false;
      ++at_;
      SkipSpace();
    }
  }

  // Printable ASCII with the short escapes; anything else is declined.
  bool String(std::string& out) {
    ++at_;  // "
    const char* start = at_;
    // The part before the first escape is only scanned, then copied in one go; a string without a
    // backslash needs no appending at all.
    while (at_ != end_ && *at_ != '"' && *at_ != '\\') {
      const unsigned char c = static_cast<unsigned char>(*at_);
      if (c < 0x20 || c >= 0x80) return false;
      ++at_;
    }
    out.assign(start, at_);
    // Goes on from the character that stopped the scan: a quote ends the string, a backslash
    // starts the character-by-character path.
    while (at_ != end_) {
      const unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        ++at_;
        continue;
      }
      if (++at_ == end_) return false;
      switch (*at_) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        default:
          return false;  // \u and anything unknown
      }
      ++at_;
    }
    // The text ended before the closing quote.
    return false;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as the full parser types it: a whole number is unsigned
  // when not negative and signed when negative, as long as it fits 64 bits; anything else is a double.
  bool Number(Json& out) {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_ || !IsDigit(*at_)) return false;
    // A leading zero stands alone: in `012` the token ends after the 0, and the caller then
    // declines the 1.
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    const char* wholeEnd = at_;
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      whole = false;
      ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    // A whole number too large for 64 bits is not an error: it is read again from `start` as a
    // double.
    if (whole && WholeNumber(start, wholeEnd, negative, out)) return true;
    return Real(start, at_, out);
  }

  static bool WholeNumber(const char* start, const char* end, bool negative, Json& out) {
    std::uint64_t magnitude = 0;
    for (const char* c = start + (negative ? 1 : 0); c != end; ++c) {
      const std::uint64_t digit = static_cast<std::uint64_t>(*c - '0');
      // Asks before multiplying whether magnitude * 10 + digit would pass 2^64 - 1. With
      // 1844674407370955161 so far, a 5 gives exactly the maximum and a 6 is refused.
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    if (!negative) {
      out = Json(static_cast<Json::number_unsigned_t>(magnitude));
      return true;
    }
    constexpr std::uint64_t kLowest = std::uint64_t{1} << 63;  // the magnitude of the lowest int64
    if (magnitude > kLowest) return false;
    // The lowest value is handled apart because its magnitude, 2^63, does not fit the signed type
    // and so cannot be cast and then negated.
    out = Json(magnitude == kLowest ? std::numeric_limits<Json::number_integer_t>::min()
                                    : -static_cast<Json::number_integer_t>(magnitude));
    return true;
  }

  static bool Real(const char* start, const char* end, Json& out) {
    // The token is copied so that strtod stops where the token does; it reads '.' only in the C locale's
    // decimal point, which TryParse checks.
    char buffer[64];
    std::string longToken;
    const size_t length = static_cast<size_t>(end - start);
    const char* token = buffer;
    // Up to 63 characters fit with the terminator; longer tokens go through the string instead.
    if (length < sizeof buffer) {
      std::copy(start, end, buffer);
      buffer[length] = '\0';
    } else {
      longToken.assign(start, end);
      token = longToken.c_str();
    }
    const double value = std::strtod(token, nullptr);
    if (!std::isfinite(value)) return false;  // beyond double: the full parser names it
    out = Json(value);
    return true;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

std::optional<nlohmann::json> JsonReader::TryParse(std::string_view text) {
  // strtod follows the current locale: with a decimal comma it would stop at the dot and read 1.5
  // as 1. Such a locale declines every text, even one without reals.
  const std::lconv* numbers = std::localeconv();
  if (!numbers || !numbers->decimal_point || std::string_view(numbers->decimal_point) != ".")
    return std::nullopt;
  Json document;
  if (!Reader(text).Document(document)) return std::nullopt;
  return document;
}

}  // namespace engine

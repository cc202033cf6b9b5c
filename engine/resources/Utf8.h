#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The code points of UTF-8 text. A malformed byte becomes U+FFFD and decoding goes on, so text
/// from a damaged file or a server never stops a label.
std::vector<uint32_t> decodeUtf8(const std::string& text);

/// UTF-8 text of code points; one that is not a Unicode scalar value (a surrogate, or beyond
/// U+10FFFF) becomes U+FFFD. `encodeUtf8(decodeUtf8(bytes))` is the bytes made valid UTF-8.
std::string encodeUtf8(const std::vector<uint32_t>& codePoints);

/// Byte offsets where each character of UTF-8 text starts, followed by `text.size()`.
std::vector<size_t> utf8Boundaries(const std::string& text);

}  // namespace engine

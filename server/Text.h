#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovaro_server {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
/// U+10FFFF) and holds no NUL character. Every text the server stores passes this check first:
/// PostgreSQL refuses NUL in text, and the game's labels expect UTF-8.
bool IsStorableText(std::string_view text);

/// The number of code points in `text`, which must be valid UTF-8.
std::size_t CountCodePoints(std::string_view text);

/// Decodes the %XX escapes of one path segment. '+' stays '+' (it only means a space in a query).
/// Empty when an escape is malformed ("%", "%4", "%zz").
std::optional<std::string> DecodePathSegment(std::string_view segment);

/// A decimal integer without sign, spaces or a leading '+', that fits in 63 bits ("0", "120").
/// Empty for anything else ("", "-1", "1e3", "12a", "99999999999999999999").
std::optional<int64_t> ParseDecimal(std::string_view text);

/// Writes `bytes` as lowercase hexadecimal, two digits per byte.
std::string ToHex(const unsigned char* bytes, std::size_t count);

}  // namespace tovaro_server

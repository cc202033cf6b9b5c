/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever is malformed
 * instead of reporting an error. Decoding and boundary finding step through the text with the same
 * helper, so their results line up character by character. The helper moves on at least one byte
 * each time, which ends both loops.
 */
#include "engine/resources/Utf8.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes the character at `i`; returns its length in bytes (at least one).
size_t decodeAt(const std::string& s, size_t i, uint32_t* out) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    // The lead byte's top bits give the length. `min` is the smallest code point that needs that
    // length: C0 80 decodes to 0, below 0x80, and is replaced as one two-byte character.
    size_t length = 0;
    uint32_t cp = 0, min = 0;
    if (lead < 0x80) {
        *out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        *out = kReplacement;
        return 1;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (i + length > s.size()) {
        *out = kReplacement;
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        // Only the lead byte is consumed here, so the bytes after it are examined afresh: E2 82 41
        // gives two replacements, then 'A'.
        if ((byte(i + k) & 0xC0) != 0x80) {
            *out = kReplacement;
            return 1;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    *out = (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp;
    return length;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp;
        i += decodeAt(text, i, &cp);
        out.push_back(cp);
    }
    return out;
}

std::string encodeUtf8(const std::vector<uint32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (uint32_t c : codePoints) {
        // Replaced before the length is chosen, so a surrogate comes out as the three bytes EF BF
        // BD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<size_t> utf8Boundaries(const std::string& text) {
    std::vector<size_t> out;
    for (size_t i = 0; i < text.size();) {
        out.push_back(i);
        uint32_t cp;
        i += decodeAt(text, i, &cp);
    }
    // The closing entry lets character k span entries k to k + 1: a one-byte then a two-byte
    // character give 0, 1, 3. Empty text gives just 0.
    out.push_back(text.size());
    return out;
}

}  // namespace engine

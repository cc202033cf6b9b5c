#pragma once

#include <string>

/// Text that comes from outside the game (a server's answer, another player's nickname) made safe
/// to show on one label line: whatever its bytes, the label gets valid UTF-8 of one line that fits
/// its box, so a hostile or broken text can neither break the label's layout nor make the font
/// cache render a texture larger than the screen.
class DisplayText {
public:
    /// The most characters (code points) kept before fitting; a longer text is cut first.
    static constexpr size_t kMaxCharacters = 64;
    /// What ends a text that was cut.
    static constexpr const char* kEllipsis = "…";

    /// `text` as valid UTF-8 (a malformed byte becomes U+FFFD) without control characters (line
    /// breaks and tabs become spaces, the others are dropped), at most `kMaxCharacters`
    /// characters, and cut at the end with `kEllipsis` where one line of it would be wider than
    /// `width` points in `fontName` at `fontSize` points. Without a face to measure with, the text
    /// is only cleaned and limited.
    static std::string OneLine(const std::string& text, const std::string& fontName, float fontSize,
                               float width);
};

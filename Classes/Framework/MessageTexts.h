#pragma once

/// The message texts the screens share in their message boxes, by index. Some hold printf
/// fields (%d) that the screen fills; "\n" is a line break inside the text.
class MessageTexts {
public:
    /// Number of texts.
    static constexpr int kCount = 23;
    /// Text `index` (UTF-8; static storage), or the empty string outside 0 to 22.
    static const char* Get(int index);
};

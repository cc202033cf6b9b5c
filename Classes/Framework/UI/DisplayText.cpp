/*
 * Turns untrusted text into one label line. The bytes are decoded and cleaned into code points,
 * limited in number, then measured with the label's font; if the line is too wide, a binary search
 * finds how much of it can stay in front of the ellipsis.
 */
#include "Framework/UI/DisplayText.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/resources/FontFace.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/Utf8.h"

namespace {

// C0 and C1 controls and DEL: nothing a label should try to draw. Line breaks and tabs are spaces.
bool IsControl(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::vector<uint32_t> Cleaned(const std::string& text) {
    std::vector<uint32_t> out;
    for (uint32_t c : engine::decodeUtf8(text)) {
        // Counts kept characters only, so dropped controls use up none of the limit; the 65th
        // merely proves that the text was too long.
        if (out.size() >= DisplayText::kMaxCharacters + 1) break;  // one more: it was cut
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (!IsControl(c)) out.push_back(c);
    }
    return out;
}

std::string Prefix(const std::vector<uint32_t>& codePoints, size_t count, bool ellipsis) {
    std::string text =
        engine::encodeUtf8(std::vector<uint32_t>(codePoints.begin(), codePoints.begin() + count));
    return ellipsis ? text + DisplayText::kEllipsis : text;
}

}  // namespace

std::string DisplayText::OneLine(const std::string& text, const std::string& fontName,
                                 float fontSize, float width) {
    std::vector<uint32_t> codePoints = Cleaned(text);
    const bool tooLong = codePoints.size() > kMaxCharacters;
    if (tooLong) codePoints.resize(kMaxCharacters);
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    const engine::FontFace* face = engine::FontTable::getInstance()->openFont(fontName, pixelSize);
    const std::string whole = Prefix(codePoints, codePoints.size(), tooLong);
    // Written as !(width > 0) so that a NaN width also skips the fitting.
    if (face == nullptr || !(width > 0) || face->measure(whole) <= width) return whole;
    // The longest prefix that fits with the ellipsis after it.
    size_t fits = 0, tooWide = codePoints.size();
    // A prefix of tooWide characters is known not to fit, and one of fits characters does, unless
    // fits is still 0, which is never measured. With 10 characters of which 4 fit, the middles 5,
    // 2, 3, 4 end at fits 4.
    while (fits + 1 < tooWide) {
        const size_t middle = (fits + tooWide) / 2;
        if (face->measure(Prefix(codePoints, middle, true)) <= width)
            fits = middle;
        else
            tooWide = middle;
    }
    return Prefix(codePoints, fits, true);
}

#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextAlignment.h"

namespace engine {

/// A text drawn with a TrueType face from the font cache (`FontTable`, which measures and
/// rasterises through `FontFace`), for UTF-8 text in any script the face covers, Chinese
/// included. Lines break at "\n" and, when the box has a width, wrap at spaces or between
/// characters (text without spaces). The content size is the box, or where the box has no width
/// or height, the text's own extent there; it is known at once, without a renderer. The text is
/// rendered white into a texture of that size, lazily at the next draw, and only again when the
/// string, face, size, box or alignment changes; colour and opacity tint it as it is drawn. A
/// face name the table does not know gets the default face; with no face at all (logged) the
/// label keeps its string and box and draws nothing.
class LabelTTF : public Node {
public:
    static LabelTTF* create();
    /// `fontSize` in points (pixels per em).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// A label laid out in a box of `dimensions` points (0 in a side: as large as the text).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    /// The box in points; 0 in a side means "fit the text".
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    /// Lines after wrapping (UTF-8).
    const std::vector<std::string>& getLines() const { return lines_; }
    /// The text block's own size in points (before the box).
    const Size& getTextSize() const { return textSize_; }
    /// The rendered text (rendered now if it is out of date), or null for no text or no face.
    Texture2D* getTexture();
    /// How many times the text was rendered into a texture (for tests and the frame statistics).
    unsigned getRenderCount() const { return renderCount_; }

    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    LabelTTF() = default;

private:
    std::string text_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;  // pixels
    int lineSkip_ = 0;             // pixels from one line's top to the next
    Size textSize_;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
    unsigned renderCount_ = 0;

    void layout();
    void render();
};

}  // namespace engine

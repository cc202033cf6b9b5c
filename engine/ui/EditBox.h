#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {

class EditBox;
class LabelTTF;
class LayerColor;
class Scale9Sprite;

/// Told what happens in an edit box, in this order: editing begins; the text changes (once per
/// typed, pasted or deleted piece); editing ends (the return key, a tap outside the box, another
/// box taking the keyboard, or `endEditing`); and, after the end that the return key caused,
/// the return. All but `editBoxReturn` default to doing nothing.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate();
    virtual void editBoxEditingDidBegin(EditBox* box);
    virtual void editBoxEditingDidEnd(EditBox* box);
    /// `text` is the whole new text (UTF-8).
    virtual void editBoxTextChanged(EditBox* box, const std::string& text);
    /// The return key was pressed.
    virtual void editBoxReturn(EditBox* box) = 0;
};

/// What the return key is labelled (the phone keyboard shows it; on desktop it is the Return key).
enum class EditBoxReturnType { Default, Done, Send, Search, Go };
/// What the text may hold.
enum class EditBoxInputMode {
    Any,         ///< several lines: a typed line break is kept
    SingleLine,  ///< one line: a line break acts as the return key
};

/// A one-box text field over a nine-slice background. Tapping it takes the keyboard focus
/// (`TextInput`), which shows the host's keyboard with the box's text and maximum length: in a
/// window SDL's text input (IME composition included) types into it, a phone's keyboard hands
/// its whole text back (`replaceText`), the headless runner's `text` step types into it and
/// presses return. Tapping the box again while it edits shows the keyboard again. The text is shown
/// in the font colour, the placeholder (while the text is empty) in the placeholder colour; both
/// are cut at the box's edges, and a long text scrolls so that its end stays in view.
///
/// The maximum length counts characters (Unicode code points of the UTF-8 text), not bytes, so a
/// limit of 12 allows 12 Chinese characters. Typed text beyond the limit is dropped; control
/// characters are dropped and malformed UTF-8 becomes U+FFFD.
///
/// Touch: while on stage and touch-enabled (the touch lock switches it off like any layer) it is
/// a targeted handler at `kHandlerPriority`. A touch that begins and ends inside the box starts
/// editing; a touch that begins elsewhere while it edits ends the editing (and goes on to whoever
/// else wants it). A control selector from a layout gets the `ControlEvent`s.
class EditBox : public Layer, public TouchTargetHandler, public TextInputTarget {
public:
    static constexpr int kHandlerPriority = -128;  ///< the same as menus
    static constexpr float kTextMargin = 8;        ///< points between the box's edge and the text
    /// Events sent to a control callback.
    enum ControlEvent { EditingDidBegin = 1, EditingDidEnd = 2, TextChanged = 4, Return = 8 };

    /// A box of `size` points over `background` (taken as a child, resized to the box; may be
    /// null for none).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    /// A box of no size (layouts set it).
    static EditBox* create();
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);
    bool init() override;
    ~EditBox() override;

    void setContentSize(const Size& size) override;
    /// Replaces the background (null: none).
    void setBackground(Scale9Sprite* background);
    Scale9Sprite* getBackground() const { return background_; }

    /// Sets the text without telling the delegate; it is cut to the maximum length.
    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    /// Characters (code points) in the text.
    size_t getTextLength() const;

    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceHolder(const std::string& utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }
    /// The most characters the text may hold; 0 (the default) for no limit.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setReturnType(EditBoxReturnType type) { returnType_ = type; }
    EditBoxReturnType getReturnType() const { return returnType_; }

    /// Not retained; clear it before it goes.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    /// What a control callback receives: the box and one `ControlEvent` (the layout reader's
    /// `ControlCallback`).
    using ControlCallback = std::function<void(Ref* sender, int event)>;
    /// Called with each `ControlEvent` after the delegate (a layout's control selector).
    void setControlCallback(ControlCallback callback) { controlCallback_ = std::move(callback); }

    /// Takes the keyboard focus and shows the keyboard, as a tap does.
    void beginEditing();
    /// Gives the focus back and hides the keyboard; the delegate hears the end.
    void endEditing();
    bool isEditing() const { return editing_; }

    /// The label showing the text and the one showing the placeholder (children of the box).
    LabelTTF* getTextLabel() const { return textLabel_; }
    LabelTTF* getPlaceholderLabel() const { return placeholderLabel_; }

    // TextInputTarget
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void submitText() override;
    /// The text becomes `utf8`, cleaned and cut as typed text is; the delegate hears the change.
    void replaceText(const std::string& utf8) override;

    // TouchTargetHandler
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const DrawState& parent) override;

protected:
    EditBox() = default;

private:
    Scale9Sprite* background_ = nullptr;    // child
    LabelTTF* textLabel_ = nullptr;         // child
    LabelTTF* placeholderLabel_ = nullptr;  // child
    LayerColor* caret_ = nullptr;           // child
    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 0;  // points; 0: half the box height
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{170, 170, 170};
    int maxLength_ = 0;
    EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    ControlCallback controlCallback_;
    bool editing_ = false;
    bool handlerRegistered_ = false;
    const Touch* touch_ = nullptr;
    int caretFrames_ = 0;

    /// `utf8` without control characters (line breaks kept in a multi-line box), malformed
    /// bytes as U+FFFD, cut to the maximum length.
    std::string cleanText(const std::string& utf8) const;
    void changeText(const std::string& text);
    TextInputRequest keyboardRequest() const;
    void notify(ControlEvent event);
    void layoutLabels();
    void stepCaret();
    void registerHandler();
    void unregisterHandler();
};

}  // namespace engine

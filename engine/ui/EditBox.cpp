/*
 * Runs a text field that keeps one UTF-8 string and shows it through a text label, a placeholder
 * label and a blinking caret. Keyboard input arrives at `insertText`, `deleteBackward`,
 * `replaceText` and `submitText`; edits go through `changeText`, which updates the labels before
 * it tells the delegate and then the control callback. `beginEditing` and `endEditing` change the
 * `editing_` flag and the keyboard focus together. The box registers for touches in `onEnter` and
 * gives them up in `onExit`, and a tap leads to `beginEditing`.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Utf8.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {

constexpr int kCaretBlinkFrames = 30;  // frames the caret stays on, then off
constexpr float kCaretWidth = 2;       // points
const char* const kCaretKey = "EditBox.caret";

// Appends one code point as one to four bytes: the lead byte carries the top bits, each following
// byte six more. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void appendUtf8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isLineBreak(uint32_t cp) {
    return cp == '\n' || cp == '\r';
}
// Line breaks count as control characters too, so a caller that keeps them has to except them
// itself.
bool isControl(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

TouchDispatcher* dispatcher() {
    Director* d = Director::existingInstance();
    return d ? d->getTouchDispatcher() : nullptr;
}

}  // namespace

EditBoxDelegate::~EditBoxDelegate() = default;
void EditBoxDelegate::editBoxEditingDidBegin(EditBox*) {}
void EditBoxDelegate::editBoxEditingDidEnd(EditBox*) {}
void EditBoxDelegate::editBoxTextChanged(EditBox*, const std::string&) {}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    // Until `autorelease` the box belongs to this function, hence the plain delete on failure.
    // Afterwards the caller has to retain it or add it to a parent to keep it.
    auto* box = new EditBox;
    if (!box->initWithSizeAndBackground(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox* EditBox::create() {
    return create(Size(), nullptr);
}

bool EditBox::init() {
    return initWithSizeAndBackground(Size(), nullptr);
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The size of 12 lasts only until `setContentSize` below, which has `layoutLabels` apply the
    // real one.
    textLabel_ = LabelTTF::create("", fontName_, 12);
    placeholderLabel_ = LabelTTF::create("", fontName_, 12);
    caret_ = LayerColor::create(Color4B(255, 255, 255, 255), kCaretWidth, 12);
    for (Node* n : {static_cast<Node*>(textLabel_), static_cast<Node*>(placeholderLabel_)})
        n->setAnchorPoint(Vec2(0, 0.5f));
    // With the anchor honoured, the caret's position means its left edge at mid height, as for the
    // labels, so `layoutLabels` can place all three alike.
    caret_->ignoreAnchorPointForPosition(false);
    caret_->setAnchorPoint(Vec2(0, 0.5f));
    caret_->setVisible(false);
    addChild(textLabel_, 1);
    addChild(placeholderLabel_, 1);
    addChild(caret_, 2);
    setBackground(background);
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

EditBox::~EditBox() {
    // The focus, and with it the keyboard, goes with the `TextInputTarget` part.
    unregisterHandler();
}

void EditBox::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    if (background_) background_->setContentSize(size);
    if (background_) background_->setPosition(Vec2(size.width / 2, size.height / 2));
    // The default font size and the sideways shift of a long text both derive from the box's size,
    // so they are worked out again.
    layoutLabels();
}

void EditBox::setBackground(Scale9Sprite* background) {
    if (background_) removeChild(background_, true);
    background_ = background;
    if (!background_) return;
    if (background_->getParent()) background_->removeFromParentAndCleanup(false);
    addChild(background_, 0);
    background_->setContentSize(getContentSize());
    background_->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

// ---- text ------------------------------------------------------------------------------------

size_t EditBox::getTextLength() const {
    return decodeUtf8(text_).size();
}

void EditBox::setText(const std::string& utf8) {
    text_ = cleanText(utf8);
    layoutLabels();
}

std::string EditBox::cleanText(const std::string& utf8) const {
    std::string clean;
    size_t count = 0;
    for (uint32_t cp : decodeUtf8(utf8)) {
        // In a multi-line box `a\r\nb` becomes `a\nb`, in a one-line box `ab`. Dropped characters
        // do not count towards the limit.
        if (isControl(cp) && !(inputMode_ == EditBoxInputMode::Any && cp == '\n')) continue;
        // Tested before appending, so with a limit of 3 `abcd` stops at d and gives `abc`. Cutting
        // between code points never splits a UTF-8 sequence.
        if (maxLength_ > 0 && count >= static_cast<size_t>(maxLength_)) break;
        appendUtf8(cp, &clean);
        ++count;
    }
    return clean;
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    layoutLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    layoutLabels();
}

void EditBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    layoutLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    layoutLabels();
}

void EditBox::setMaxLength(int characters) {
    // A negative limit becomes 0, which means none.
    maxLength_ = std::max(0, characters);
    // Shortening goes through `setText`, so the delegate is not told. Handing `text_` to its own
    // setter works because `cleanText` builds a new string before the assignment.
    if (maxLength_ > 0 && getTextLength() > static_cast<size_t>(maxLength_)) setText(text_);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) beginEditing();
    std::string added;
    // Starts at the length of the present text, so the limit covers old and new together: with a
    // limit of 5, inserting `xyz` into `abc` gives `abcxy`.
    size_t count = getTextLength();
    bool submit = false;
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (isLineBreak(cp) && inputMode_ == EditBoxInputMode::SingleLine) {
            submit = true;  // a line break is the return key of a one-line box
            break;
        }
        if (isControl(cp) && cp != '\n') continue;
        if (cp == '\r') cp = '\n';
        if (maxLength_ > 0 && count >= static_cast<size_t>(maxLength_)) break;
        appendUtf8(cp, &added);
        ++count;
    }
    // One change is reported for the whole piece, and before the return. In a one-line box
    // `hi\nyo` adds `hi` and submits; `yo` is dropped.
    if (!added.empty()) changeText(text_ + added);
    if (submit) submitText();
}

// Unlike in `insertText`, a line break in a one-line box is dropped here and does not submit:
// `a\nb` becomes `ab`.
void EditBox::replaceText(const std::string& utf8) {
    if (!editing_) beginEditing();
    // Cleaned and cut as typed text is: the keyboard's copy can never put more into the box.
    changeText(cleanText(utf8));
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    if (!editing_) beginEditing();
    // For `aé` the list ends in 1, 3, so the cut falls at byte 1 and both bytes of é go. The index
    // below needs two entries, which is why empty text has already returned.
    const std::vector<size_t> bounds = utf8Boundaries(text_);
    // The boundaries end with the text's size; the last character starts one before.
    changeText(text_.substr(0, bounds[bounds.size() - 2]));
}

void EditBox::submitText() {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);  // the delegate may remove the box
    // Ended first, so a delegate that calls `beginEditing` from `editBoxReturn` finds the box idle
    // and gets the keyboard again.
    endEditing();
    if (delegate_) delegate_->editBoxReturn(this);
    notify(Return);
}

void EditBox::changeText(const std::string& text) {
    // Unchanged text reports nothing, for example when the keyboard hands back what the box
    // already holds.
    if (text == text_) return;
    text_ = text;
    layoutLabels();
    // Restarts the blink, so the caret is on from the next `stepCaret` while typing goes on.
    caretFrames_ = 0;
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    notify(TextChanged);
}

void EditBox::notify(ControlEvent event) {
    if (controlCallback_) {
        // A copy is called, so the callback may replace or clear `controlCallback_` without
        // destroying the function that is running.
        ControlCallback callback = controlCallback_;
        callback(this, event);
    }
}

// ---- editing ---------------------------------------------------------------------------------

void EditBox::beginEditing() {
    if (editing_) return;
    // The other box ends before this one begins, so its delegate hears the end first. A focus
    // holder of another kind is left to `setFocus`.
    if (auto* other = dynamic_cast<EditBox*>(TextInput::getFocus())) other->endEditing();
    editing_ = true;
    caretFrames_ = 0;
    TextInput::setFocus(this, keyboardRequest());
    layoutLabels();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
    notify(EditingDidBegin);
}

void EditBox::endEditing() {
    if (!editing_) return;
    // Cleared before anything is called, so a nested `endEditing` from the release or the delegate
    // returns at once.
    editing_ = false;
    // A touch still held down no longer matches in `onTouchEnded`, so lifting it does not start
    // editing again.
    touch_ = nullptr;
    TextInput::release(this);
    layoutLabels();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    notify(EditingDidEnd);
}

TextInputRequest EditBox::keyboardRequest() const {
    TextInputRequest request;
    request.text = text_;
    request.maxLength = maxLength_;
    request.multiLine = inputMode_ == EditBoxInputMode::Any;
    const Rect box = nodeToWorldTransform().apply(Rect(Vec2(), getContentSize()));
    request.pixels = box;
    Director* d = Director::existingInstance();
    if (d && d->getOpenGLView()) {
        // World y runs up and screen y runs down, so the top left corner comes from the smallest x
        // and the largest y; that keeps the height below positive. Without a view the world
        // rectangle is passed on.
        Vec2 topLeft = d->convertToUI(Vec2(box.getMinX(), box.getMaxY()));
        Vec2 bottomRight = d->convertToUI(Vec2(box.getMaxX(), box.getMinY()));
        request.pixels = Rect(topLeft, Size(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
    }
    return request;
}

// ---- drawing ---------------------------------------------------------------------------------

void EditBox::layoutLabels() {
    if (!textLabel_) return;  // still initialising
    const Size& size = getContentSize();
    // A height of 40 gives 20. The floor of 1 keeps a box that has no size yet from asking for a
    // font of size 0.
    const float fontSize = fontSize_ > 0 ? fontSize_ : std::max(1.0f, size.height / 2);
    for (LabelTTF* label : {textLabel_, placeholderLabel_}) {
        if (label->getFontName() != fontName_) label->setFontName(fontName_);
        if (label->getFontSize() != fontSize) label->setFontSize(fontSize);
    }
    textLabel_->setString(text_);
    textLabel_->setColor(fontColor_);
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setColor(placeholderColor_);
    placeholderLabel_->setVisible(text_.empty());
    // A text wider than the box slides left so that its end, where typing goes on, stays in view.
    const float room = size.width - 2 * kTextMargin;
    const float width = text_.empty() ? 0 : textLabel_->getContentSize().width;
    // In a box 100 wide the room is 84. A text of 50 starts at 8; one of 120 starts at 100 - 8 -
    // 120 = -28 and ends at 92, with the caret at 93.
    const float x = width > room ? size.width - kTextMargin - width : kTextMargin;
    textLabel_->setPosition(Vec2(x, size.height / 2));
    placeholderLabel_->setPosition(Vec2(kTextMargin, size.height / 2));
    caret_->setContentSize(Size(kCaretWidth, fontSize));
    caret_->setColor(fontColor_);
    caret_->setPosition(Vec2(x + width + 1, size.height / 2));
    caret_->setVisible(editing_ && (caretFrames_ / kCaretBlinkFrames) % 2 == 0);
}

void EditBox::stepCaret() {
    ++caretFrames_;
    // Frames 0 to 29 show the caret, 30 to 59 hide it, and 60 shows it again.
    caret_->setVisible(editing_ && (caretFrames_ / kCaretBlinkFrames) % 2 == 0);
}

void EditBox::visit(Renderer* renderer, const DrawState& parent) {
    if (!isVisible()) return;
    if (!renderer) {
        Layer::visit(renderer, parent);
        return;
    }
    // The text never spills out of the box.
    renderer->pushClip(ownState(parent).transform.apply(Rect(Vec2(), getContentSize())));
    Layer::visit(renderer, parent);
    // Has to match the push above on each path, or whatever is drawn next would be clipped to this
    // box.
    renderer->popClip();
}

// ---- stage and touch -------------------------------------------------------------------------

void EditBox::onEnter() {
    Layer::onEnter();
    registerHandler();
    // Asking by key keeps a box that enters the stage again from getting a second step, which
    // would double the blink rate.
    if (!isScheduled(kCaretKey)) schedule([this](float) { stepCaret(); }, kCaretKey);
}

void EditBox::onExit() {
    // Gives the keyboard back and tells the delegate before the box leaves the stage.
    endEditing();
    unregisterHandler();
    Layer::onExit();
}

void EditBox::registerHandler() {
    TouchDispatcher* td = dispatcher();
    // Without a dispatcher the flag stays false, so a later `onEnter` tries again.
    if (!td || handlerRegistered_) return;
    td->addTargetedHandler(this, this, kHandlerPriority, true);
    handlerRegistered_ = true;
}

void EditBox::unregisterHandler() {
    if (!handlerRegistered_) return;
    handlerRegistered_ = false;
    if (TouchDispatcher* td = dispatcher())
        td->removeHandler(static_cast<TouchTargetHandler*>(this));
}

bool EditBox::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchEnabled() || !isVisible() || !isRunning()) return false;
    const bool inside =
        Rect(Vec2(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
    if (!inside) {
        if (editing_) endEditing();
        return false;
    }
    // Only remembered here; editing starts when the touch ends inside. A second touch that begins
    // inside takes over, and the end of the first is then ignored.
    touch_ = touch;
    return true;
}

void EditBox::onTouchEnded(Touch* touch, Event*) {
    if (touch != touch_) return;
    touch_ = nullptr;
    if (!Rect(Vec2(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch))) return;
    if (editing_)
        TextInput::setFocus(this, keyboardRequest());  // a phone's keyboard may have been put away
    else
        beginEditing();
}

}  // namespace engine

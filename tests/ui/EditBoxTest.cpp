#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TextInput.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

class EditBoxTest : public testing_support::UiTest, public EditBoxDelegate {
protected:
    void SetUp() override {
        UiTest::SetUp();
        EditBox::setTextInputHooks(
            [this](const Rect& pixels) {
                calls_.push_back("start");
                pixels_ = pixels;
            },
            [this] { calls_.push_back("stop"); });
        box_ = EditBox::create(Size(464, 50), Scale9Sprite::create());
        box_->setPosition(Vec2(352, 523));  // its centre
        box_->setMaxLength(12);
        box_->setReturnType(EditBoxReturnType::Done);
        box_->setDelegate(this);
        layer_->addChild(box_.get());
    }
    void TearDown() override {
        box_ = nullptr;
        EditBox::setTextInputHooks(nullptr, nullptr);
        UiTest::TearDown();
    }
    void editBoxEditingDidBegin(EditBox*) override { calls_.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls_.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls_.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox* box) override { calls_.push_back("return:" + box->getText()); }

    RefPtr<EditBox> box_;
    std::vector<std::string> calls_;
    Rect pixels_;
};

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    tap(352, 523);
    ASSERT_EQ(TextInput::getFocus(), box_.get());
    TextInput::getFocus()->insertText("一二三四五六七八九十");  // 10 characters, 30 bytes
    TextInput::getFocus()->insertText(
        "ab"
        "cd");  // only 2 more fit
    EXPECT_EQ(box_->getText(), "一二三四五六七八九十ab");
    EXPECT_EQ(box_->getTextLength(), 12u);
    TextInput::getFocus()->insertText("x");  // full: nothing changes, nobody is told
    TextInput::getFocus()->deleteBackward();
    TextInput::getFocus()->deleteBackward();
    TextInput::getFocus()->deleteBackward();  // removes a whole three-byte character
    EXPECT_EQ(box_->getText(), "一二三四五六七八九");
    box_->setText("0123456789abcdef");  // set by code: cut too, without telling
    EXPECT_EQ(box_->getText(), "0123456789ab");
    EXPECT_EQ(calls_, (std::vector<std::string>{
                          "start", "begin", "changed:一二三四五六七八九十",
                          "changed:一二三四五六七八九十ab", "changed:一二三四五六七八九十a",
                          "changed:一二三四五六七八九十", "changed:一二三四五六七八九"}));
}

TEST_F(EditBoxTest, DelegateHearsBeginChangesEndAndReturnInOrder) {
    tap(352, 523);
    // The IME's candidate window goes by the box, in frame pixels.
    EXPECT_EQ(pixels_, Rect(120, 1056 - 548, 464, 50));
    TextInput::getFocus()->insertText(
        "a\x01"
        "b");  // a control character is dropped
    TextInput::getFocus()->submitText();
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "begin", "changed:ab", "stop", "end",
                                                "return:ab"}));
    EXPECT_EQ(TextInput::getFocus(), nullptr);
    EXPECT_FALSE(box_->isEditing());
    EXPECT_FALSE(box_->getPlaceholderLabel()->isVisible());
}

TEST_F(EditBoxTest, LineBreakInAOneLineBoxIsTheReturnKeyAndATapOutsideEndsEditing) {
    tap(352, 523);
    TextInput::getFocus()->insertText("hi\nthere");
    EXPECT_EQ(box_->getText(), "hi");
    EXPECT_EQ(calls_.back(), "return:hi");

    calls_.clear();
    tap(352, 523);
    tap(352, 900);  // outside: editing ends, no return
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "begin", "stop", "end"}));
    EXPECT_EQ(TextInput::getFocus(), nullptr);
}

TEST_F(EditBoxTest, TouchLockedBoxIgnoresTaps) {
    box_->setTouchEnabled(false);  // what the message box's touch lock does to layers
    tap(352, 523);
    EXPECT_FALSE(box_->isEditing());
    EXPECT_TRUE(calls_.empty());
}

}  // namespace

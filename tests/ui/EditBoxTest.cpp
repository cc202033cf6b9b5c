#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/host/HostKeyboard.h"
#include "engine/host/NativeHostTable.h"
#include "engine/input/TextInput.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

/// A keyboard that writes down when it is shown and hidden, and what it was asked to edit.
class RecordingKeyboard : public TextInputBackend {
public:
    explicit RecordingKeyboard(std::vector<std::string>* calls) : calls_(calls) {}
    void showKeyboard(const TextInputRequest& request) override {
        calls_->push_back("start");
        request_ = request;
    }
    void hideKeyboard() override { calls_->push_back("stop"); }
    TextInputRequest request_;

private:
    std::vector<std::string>* calls_;
};

class EditBoxTest : public testing_support::UiTest, public EditBoxDelegate {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TextInput::setBackend(&keyboard_);
        box_ = EditBox::create(Size(464, 50), Scale9Sprite::create());
        box_->setPosition(Vec2(352, 523));  // its centre
        box_->setMaxLength(12);
        box_->setReturnType(EditBoxReturnType::Done);
        box_->setDelegate(this);
        layer_->addChild(box_.get());
    }
    void TearDown() override {
        box_ = nullptr;
        TextInput::setBackend(nullptr);
        UiTest::TearDown();
    }
    void editBoxEditingDidBegin(EditBox*) override { calls_.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls_.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls_.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox* box) override { calls_.push_back("return:" + box->getText()); }

    std::vector<std::string> calls_;
    RecordingKeyboard keyboard_{&calls_};
    const Rect& pixels_ = keyboard_.request_.pixels;
    RefPtr<EditBox> box_;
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

TEST_F(EditBoxTest, KeyboardGetsTheTextAndLimitAgainOnATapAndItsWholeTextComesBack) {
    box_->setText("玩家");
    tap(352, 523);
    EXPECT_EQ(keyboard_.request_.text, "玩家");
    EXPECT_EQ(keyboard_.request_.maxLength, 12);
    EXPECT_FALSE(keyboard_.request_.multiLine);
    TextInput::commitText("玩家一", false);  // the keyboard's copy, still open
    tap(352, 523);  // again while editing: the keyboard (put away, perhaps) comes back
    EXPECT_EQ(keyboard_.request_.text, "玩家一");
    // A copy longer than the box allows, with a line break: cleaned and cut as typing is.
    TextInput::commitText("玩家一\n二三四五六七八九😀😀", true);
    EXPECT_EQ(box_->getText(), "玩家一二三四五六七八九😀");
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "begin", "changed:玩家一", "start",
                                                "changed:玩家一二三四五六七八九😀", "stop", "end",
                                                "return:玩家一二三四五六七八九😀"}));
    calls_.clear();
    TextInput::commitText("late", true);  // nobody has the focus: dropped
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(box_->getText(), "玩家一二三四五六七八九😀");
}

/// The edit box on the host's keyboard: the host's methods hear it shown and hidden, and text the
/// host commits from its own thread reaches the box at the next frame.
class HostKeyboardTest : public EditBoxTest {
protected:
    void SetUp() override {
        EditBoxTest::SetUp();
        table_.setVoidStringInt(HostKeyboard::kShowMethod,
                                [this](const std::string& text, int max) {
                                    host_.push_back("show:" + text + ":" + std::to_string(max));
                                });
        table_.setVoid(HostKeyboard::kHideMethod, [this] { host_.push_back("hide"); });
        HostBridge::setBackend(&table_);
        TextInput::setBackend(HostKeyboard::getInstance());
    }
    void TearDown() override {
        TextInput::setBackend(nullptr);
        HostBridge::setBackend(nullptr);
        EditBoxTest::TearDown();
    }
    static void commitFromHostThread(const std::string& text, bool done) {
        std::thread([&] { HostKeyboard::getInstance()->commitFromHost(text, done); }).join();
    }
    NativeHostTable table_;
    std::vector<std::string> host_;
};

TEST_F(HostKeyboardTest, HostThreadTextReachesTheBoxAtTheNextFrameAndStaleTextIsDropped) {
    box_->setText("ab");
    tap(352, 523);
    EXPECT_TRUE(HostKeyboard::getInstance()->isShown());
    commitFromHostThread("玩家", true);
    EXPECT_EQ(box_->getText(), "ab") << "not before the engine thread's next frame";
    frames(1);
    EXPECT_EQ(box_->getText(), "玩家");
    EXPECT_FALSE(HostKeyboard::getInstance()->isShown());
    EXPECT_EQ(host_, (std::vector<std::string>{"show:ab:12", "hide"}));
    EXPECT_EQ(calls_, (std::vector<std::string>{"begin", "changed:玩家", "end", "return:玩家"}));

    // Sent by the keyboard of the last session, arriving after the box took the focus again:
    // it belongs to no keyboard now shown.
    commitFromHostThread("stale", false);
    tap(352, 523);
    frames(1);
    EXPECT_EQ(box_->getText(), "玩家");
    // Sent while the keyboard is hidden.
    tap(352, 900);
    commitFromHostThread("hidden", true);
    frames(1);
    EXPECT_EQ(box_->getText(), "玩家");
    EXPECT_EQ(host_.back(), "hide");
}

}  // namespace

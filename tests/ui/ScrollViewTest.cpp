#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "support/RecordingRenderer.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

/// A vertical view of 200 x 100 at (100, 100) onto a 200 x 400 container.
class ScrollViewTest : public testing_support::UiTest, public ScrollViewDelegate {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view_ = ScrollView::create(Size(200, 100));
        view_->setPosition(Vec2(100, 100));
        view_->setDirection(ScrollViewDirection::Vertical);
        view_->setContainerSize(Size(200, 400));
        view_->setDelegate(this);
        layer_->addChild(view_.get());
    }
    void TearDown() override {
        view_ = nullptr;
        UiTest::TearDown();
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls_; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms_; }

    MenuItemSprite* button(const std::string& name) {
        return MenuItemSprite::create(LayerColor::create(Color4B(0, 0, 0, 255), 60, 40), nullptr,
                                      nullptr, [this, name](Ref*) { pressed_.push_back(name); });
    }

    RefPtr<ScrollView> view_;
    int scrolls_ = 0, zooms_ = 0;
    std::vector<std::string> pressed_;
};

TEST_F(ScrollViewTest, ClipsItsContentToTheView) {
    testing_support::RecordingRenderer recorder(Size(704, 1056));
    Director::getInstance()->setRenderer(&recorder);
    Texture2D* t = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "white");
    Sprite* inside = Sprite::createWithTexture(t);
    inside->setPosition(Vec2(100, 50));
    Sprite* beyond = Sprite::createWithTexture(t);  // in the container, above the view
    beyond->setPosition(Vec2(100, 300));
    view_->getContainer()->addChild(inside);
    view_->getContainer()->addChild(beyond);
    Sprite* outside = Sprite::createWithTexture(t);  // not in the view at all
    outside->setPosition(Vec2(600, 600));
    layer_->addChild(outside);
    frames(1);
    Director::getInstance()->setRenderer(renderer_.get());

    const auto& batches = recorder.batches();
    ASSERT_EQ(batches.size(), 2u);
    // The content is drawn under the view's rectangle in frame pixels (y down): what lies
    // beyond it is cut away.
    EXPECT_TRUE(batches[0].clipped);
    EXPECT_EQ(batches[0].clip, Rect(100, 1056 - 200, 200, 100));
    EXPECT_EQ(batches[0].indices.size(), 12u);  // both content sprites
    EXPECT_FALSE(batches[1].clipped);
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewGetNoTouch) {
    MenuItemSprite* visible = button("visible");
    visible->setPosition(Vec2(100, 50));  // container y 50: in the view at offset 0
    MenuItemSprite* hidden = button("hidden");
    hidden->setPosition(Vec2(100, 300));  // window (200, 400): above the view
    Menu* menu = Menu::create(visible, hidden);
    menu->setPosition(Vec2(0, 0));
    view_->getContainer()->addChild(menu);

    tap(200, 150);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"visible"}));
    tap(200, 400);
    EXPECT_EQ(pressed_.size(), 1u);

    // A button of the screen at that place gets the touch the clipped one must not take.
    MenuItemSprite* screenButton = button("screen");
    screenButton->setPosition(Vec2(200, 400));
    Menu* screenMenu = Menu::create(screenButton);
    screenMenu->setPosition(Vec2(0, 0));
    layer_->addChild(screenMenu, -1);  // even below the scroll view
    tap(200, 400);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"visible", "screen"}));

    // Scrolled into view, the button works.
    view_->setContentOffset(view_->minContainerOffset());
    pressed_.clear();
    tap(200, 100 + 300 - 300);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"hidden"}));
}

TEST_F(ScrollViewTest, CoastsAfterADragAndStopsWithinTheEnds) {
    view_->setContentOffset(Vec2(0, -150));
    scrolls_ = 0;
    // 12 points a frame (past the drag threshold from the first move); the frame the finger
    // lifts in already coasts on by the last frame's move.
    drag(150, 120, 0, 12, 5);
    const float released = view_->getContentOffset().y;
    EXPECT_EQ(released, -150 + 12 * 5 + 12);
    EXPECT_TRUE(view_->isMoving());
    frames(1);
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, released + 12 * ScrollView::kDeceleration);
    frames(300);
    EXPECT_FALSE(view_->isMoving());
    const float rest = view_->getContentOffset().y;
    EXPECT_GT(rest, released + 12);
    EXPECT_LE(rest, 0);
    EXPECT_GE(rest, view_->minContainerOffset().y);
    EXPECT_GT(scrolls_, 5);
}

TEST_F(ScrollViewTest, BouncesBackFromPastAnEnd) {
    // At the near end (offset 0) pull the content up: past the end it follows by half.
    touchDown(150, 120);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        touchMove(150, 120 + 20 * i);
        frames(1);
    }
    EXPECT_EQ(view_->getContentOffset().y, 10 * 6);
    touchUp(150, 240);
    frames(1);  // let go past the end: it springs back at once, a quarter of the way a frame
    EXPECT_EQ(view_->getContentOffset().y, 60 - 60 * ScrollView::kBounceReturn);
    frames(120);
    EXPECT_EQ(view_->getContentOffset().y, 0);
    EXPECT_FALSE(view_->isMoving());

    // Without bouncing it stops at the end.
    view_->setBounceable(false);
    drag(150, 120, 0, 20, 6);
    EXPECT_EQ(view_->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, HeldFingerStopsTheCoastingAndRestingFingerGivesNone) {
    view_->setContentOffset(Vec2(0, -300));
    touchDown(150, 120);
    frames(1);
    touchMove(150, 150);
    frames(1);
    frames(3);  // the finger rests
    touchUp(150, 150);
    frames(1);
    EXPECT_EQ(view_->getContentOffset().y, -300 + 30);
    EXPECT_FALSE(view_->isMoving());
}

TEST_F(ScrollViewTest, ZoomKeepsTheCentreAndTellsTheDelegate) {
    view_->setMaxScale(2);
    view_->setContentOffset(Vec2(0, -100));  // the view shows container y 100..200
    view_->setZoomScale(2);
    EXPECT_EQ(zooms_, 1);
    EXPECT_EQ(view_->getZoomScale(), 2);
    // Container point (100, 150) was at the view's centre and still is.
    EXPECT_EQ(view_->getContentOffset(), Vec2(-100, -250));
    view_->setZoomScale(5);  // clamped to the maximum: no change
    EXPECT_EQ(zooms_, 1);
}

}  // namespace

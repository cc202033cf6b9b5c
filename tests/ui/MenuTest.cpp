/*
 * Drives a menu with queued touches and checks which item fires, what it shows and what reaches
 * the layer behind it. The fixture puts a touch-counting layer and, above it, a menu with one
 * button into a running scene. Each touch helper call queues one event and runs a frame, so the
 * expectations after it see the result. The callback counts its calls and keeps the sender, and
 * tests reset those counters where earlier touches would blur the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "support/RecordingRenderer.h"
#include "support/ResourceFixtures.h"

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

Sprite* image(int w, int h) {
    return Sprite::createWithTexture(Texture2D::createWithPixels(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255), "button"));
}

/// Counts the touches that reach the multi-touch layer behind the menu.
class Behind : public Layer {
public:
    // The layer is handed to the autorelease pool, so it has to be added to a parent before the
    // pool is emptied.
    static Behind* create() {
        auto* l = new Behind;
        l->init();
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    void ccTouchesBegan(const TouchSet&, Event*) override { ++began; }
    int began = 0;
};

// A 100 x 50 button centred on (200, 300): it spans x 150..250 and y 275..325.
class MenuTest : public testing_support::ResourceTest {
protected:
    // The scene is built completely and given to the director before the first frame runs, because
    // the members are plain pointers that do not keep the nodes alive. The menu's z order of 1
    // puts it in front of the layer, which has the default order.
    void SetUp() override {
        ResourceTest::SetUp();
        scene_ = Scene::create();
        behind_ = Behind::create();
        scene_->addChild(behind_);
        normal_ = image(100, 50);
        pressed_ = image(100, 50);
        item_ = MenuItemSprite::create(normal_, pressed_, [this](Ref* sender) {
            ++fired_;
            sender_ = sender;
        });
        item_->setPosition(200, 300);
        item_->setTag(7);
        menu_ = Menu::create(item_);
        scene_->addChild(menu_, 1);
        Director::getInstance()->runWithScene(scene_);
        frames(1);
    }

    // Touch events in design points (frame pixels here are design points with y down).
    void touch(char phase, float x, float y) {
        // The same touch id is used throughout, so a sequence of calls reads as one finger. The y
        // axis is flipped on the way in: design y 300 is queued as 756.
        Director* d = Director::getInstance();
        if (phase == 'b') d->queueTouchBegin(1, x, 1056 - y);
        if (phase == 'm') d->queueTouchMove(1, x, 1056 - y);
        if (phase == 'e') d->queueTouchEnd(1, x, 1056 - y);
        if (phase == 'c') d->queueTouchCancel(1, x, 1056 - y);
        frames(1);
    }

    Scene* scene_ = nullptr;
    Behind* behind_ = nullptr;
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    MenuItemSprite* item_ = nullptr;
    Menu* menu_ = nullptr;
    int fired_ = 0;
    Ref* sender_ = nullptr;
};

struct Step {
    char phase;
    float x, y;
};

struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    int fires;
};

TEST_F(MenuTest, ItemFiresOnReleaseInsideOnlyAndShowsSelectedWhileTheFingerIsOnIt) {
    // With the button spanning x 150..250 and y 275..325, the release at (240, 320) is still
    // inside, while x 251 is one point past the right edge.
    const TouchCase cases[] = {
        {"tap inside", {{'b', 200, 300}, {'e', 240, 320}}, 1},
        {"slide off and release outside", {{'b', 200, 300}, {'m', 200, 400}, {'e', 200, 400}}, 0},
        {"slide off then back on",
         {{'b', 200, 300}, {'m', 300, 300}, {'m', 160, 280}, {'e', 160, 280}},
         1},
        {"release just outside the edge", {{'b', 200, 300}, {'e', 251, 300}}, 0},
        {"cancelled", {{'b', 200, 300}, {'c', 200, 300}}, 0},
        {"lands outside, slides on", {{'b', 100, 300}, {'m', 200, 300}, {'e', 200, 300}}, 0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one item and one counter, so each starts again from zero.
        fired_ = 0;
        for (const Step& s : c.steps) {
            touch(s.phase, s.x, s.y);
            if (s.phase == 'b' || s.phase == 'm') {
                // Being over the item is not enough: the menu must also have taken the touch when
                // it began. In the case that lands at (100, 300) and slides to (200, 300), the
                // point is on the button but the item must stay unselected.
                const bool on =
                    item_->containsWorldPoint(Vec2(s.x, s.y)) && menu_->getSelectedItem();
                EXPECT_EQ(item_->isSelected(), on);
                EXPECT_EQ(pressed_->isVisible(), on);
                EXPECT_EQ(normal_->isVisible(), !on);
            }
        }
        EXPECT_EQ(fired_, c.fires);
        EXPECT_FALSE(item_->isSelected());
        EXPECT_TRUE(normal_->isVisible());
    }
    // The callback got the item itself, which keeps its tag.
    EXPECT_EQ(sender_, item_);
    EXPECT_EQ(static_cast<Node*>(item_)->getTag(), 7);
}

TEST_F(MenuTest, AMenuThatLeavesTheStageLeavesNoHandlerBehind) {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // The fixture's own nodes may hold handlers already, so the checks are relative to this count.
    const size_t before = dispatcher->getHandlerCount();
    for (int i = 0; i < 3; ++i) {
        Menu* other =
            Menu::create(MenuItemSprite::create(image(10, 10), image(10, 10), [](Ref*) {}));
        scene_->addChild(other);
        // Both counts are checked before a frame runs: the handler has to come and go with the
        // node itself, not at some later clean-up.
        EXPECT_EQ(dispatcher->getHandlerCount(), before + 1);
        other->removeFromParent();  // destroyed with the frame's pool: no handler may point at it
        EXPECT_EQ(dispatcher->getHandlerCount(), before);
        frames(1);
    }
    // The menu that stayed still answers.
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 1);
}

TEST_F(MenuTest, DisabledItemNeverFiresAndLetsTheTouchThrough) {
    item_->setEnabled(false);
    behind_->began = 0;
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 0);
    EXPECT_EQ(behind_->began, 1);  // not claimed: the layer behind received it

    // Switched off while pressed: releasing on it fires nothing.
    item_->setEnabled(true);
    touch('b', 200, 300);
    EXPECT_TRUE(item_->isSelected());
    // The item is disabled between press and release, so the state at the release has to count,
    // not only the one at the press.
    item_->setEnabled(false);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 0);

    // A switched-off menu claims nothing; a claimed touch does not reach the layer.
    item_->setEnabled(true);
    // The item is enabled again first, which leaves the menu's own switch as the sole reason for
    // not firing.
    menu_->setEnabled(false);
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 0);
    menu_->setEnabled(true);
    // Cleared because the taps made while the item or menu was off may have reached the layer.
    behind_->began = 0;
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(behind_->began, 0);
}

TEST_F(MenuTest, TouchesReachMenusWhileTheDirectorIsPausedAndACallbackMayRemoveTheMenu) {
    Director::getInstance()->pause();
    // This replaces the fixture's callback. It removes the menu while the menu is still handling
    // the release, so the dispatch must survive losing its target; the second tap then finds no
    // button and the count stays 1.
    item_->setCallback([this](Ref*) {
        ++fired_;
        menu_->removeFromParent();
    });
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 1);
    touch('b', 200, 300);
    touch('e', 200, 300);
    EXPECT_EQ(fired_, 1);
    // The director is shared through getInstance, so the pause is undone before the test ends.
    Director::getInstance()->resume();
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImageOrTheNormalOneGreyed) {
    RecordingRenderer renderer;
    item_->setEnabled(false);
    EXPECT_TRUE(item_->isGreyed());
    renderer.drawFrame(item_);
    // Four vertices are one quad: the normal image alone is drawn, and the hidden pressed image
    // adds nothing.
    ASSERT_EQ(renderer.allVertices().size(), 4u);
    EXPECT_EQ(renderer.allVertices()[0].color, Color4B(MenuItemSprite::kDisabledTint, 255));
    EXPECT_EQ(normal_->getColor(), Color3B::white());  // the image's own colour is kept

    Sprite* off = image(100, 50);
    // The item is already disabled here, so setting the image has to swap the pictures at once and
    // end the greying. The vertex colour accordingly returns to plain white.
    item_->setDisabledImage(off);
    EXPECT_FALSE(item_->isGreyed());
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    renderer.drawFrame(item_);
    EXPECT_EQ(renderer.allVertices()[0].color, Color4B(255, 255, 255, 255));
    item_->setEnabled(true);
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(normal_->isVisible());
}

TEST_F(MenuTest, ImageItemFromMissingFilesIsEmptyAndLogged) {
    // The capture has to exist before the item is created, since the message is logged during
    // creation.
    LogCapture logs;
    MenuItemImage* item = MenuItemImage::create(dir_.file("btn_n.png"), dir_.file("btn_s.png"));
    EXPECT_TRUE(logs.contains("btn_n.png"));
    EXPECT_EQ(item->getContentSize(), Size());

    // These are assertions because the size check below means nothing unless both files were
    // written.
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("ok_n.png"), 80, 40));
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("ok_s.png"), 80, 40));
    MenuItemImage* ok = MenuItemImage::create(dir_.file("ok_n.png"), dir_.file("ok_s.png"), "");
    EXPECT_EQ(ok->getContentSize(), Size(80, 40));
    EXPECT_EQ(ok->getDisabledImage(), nullptr);
}

}  // namespace

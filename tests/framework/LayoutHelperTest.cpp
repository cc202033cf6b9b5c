/*
 * Reads layouts, written as JSON into the test's assets, and checks the nodes, bindings and
 * timelines that come out. LayoutHelper adds a new root under the given parent at each call, while
 * the LayoutScreen pattern reads a screen's own layout once and lets further ones follow only
 * after it. In both cases the owner is asked to bind members and resolve selectors by the names in
 * the JSON, so those must match the ones in OwnerLayer. Reference counts and kept objects are
 * checked after drain(), when only lasting holders should be left.
 */
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/LayoutScreen.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

// A screen that follows the screen-from-layout pattern: it binds "panel" and "onOk", and hears
// when its layout's timelines complete.
class OwnerLayer : public engine::Layer,
                   public LayoutScreen<OwnerLayer>,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutAnimationDelegate {
public:
    // The same name stands as a node class in the included layout, where it leads to this screen's
    // loader.
    static constexpr const char* kClassName = "OwnerLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Owner.ccbi";
    using LayoutScreen<OwnerLayer>::create;

    // Called for each node with a member name. As "panel" occurs twice in the layout, the later
    // node replaces the earlier one.
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override {
        ENGINE_BIND_MEMBER(this, "panel", engine::Node*, panel);
        return false;
    }
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override {
        // Gives a callback only if the target is this screen and the name is in the table,
        // otherwise an empty one.
        return ResolveSelector(this, target, selectorName, {{"onOk", &OwnerLayer::OnOk}});
    }
    void completedAnimationSequenceNamed(const char* name) override { completed.push_back(name); }
    // A counted reference: binding another node releases the one held before.
    engine::RefPtr<engine::Node> panel;
    int oks = 0;
    std::vector<std::string> completed;

private:
    // The constructor is private, so the base needs friendship for its create() to build the
    // screen.
    friend class LayoutScreen<OwnerLayer>;
    OwnerLayer() = default;
    void OnOk(engine::Ref*) { ++oks; }
};
using OwnerLayerLoader = LayoutScreenLoader<OwnerLayer>;

// The two "panel" nodes carry tags 1 and 2 so that a test can tell which one was bound. The menu
// must stay the last child of the root, because the tap test finds its button through back() and
// front().
constexpr const char* kScreenLayout = R"({
  "root": {"class": "Layer", "children": [
    {"class": "Node", "memberName": "panel", "tag": 1},
    {"class": "Node", "memberName": "panel", "tag": 2},
    {"class": "Node", "id": "blinker", "tag": 4},
    {"class": "Menu", "children": [
      {"class": "MenuItemImage", "selector": "onOk", "contentSize": [100, 100],
       "position": [352, 528]}]}
  ]},
  "timelines": [{"name": "blink", "duration": 0.25, "tracks": [
    {"node": "blinker", "property": "opacity",
     "keyframes": [{"time": 0, "value": 0}, {"time": 0.25, "value": 255}]}]}]
})";

// A second layout of the same screen: a node of the screen's own class and a member.
constexpr const char* kIncludedLayout = R"({
  "root": {"class": "Node", "children": [
    {"class": "OwnerLayer", "name": "inner"},
    {"class": "Node", "memberName": "panel", "tag": 3}
  ]}
})";

constexpr const char* kAnimatedLayout = R"({
  "root": {"class": "Node", "id": "root", "children": [{"class": "Node", "id": "dot"}]},
  "timelines": [{"name": "pulse", "duration": 0.5, "tracks": [
    {"node": "dot", "property": "opacity",
     "keyframes": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}]}]}]
})";

constexpr const char* kSpriteLayout = R"({"root": {"class": "Sprite"}})";

class LayoutHelperTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        WriteAsset("ccb/Scenes/Owner.ccbi", kScreenLayout);
        WriteAsset("ccb/Scenes/Include/Owner.ccbi", kIncludedLayout);
        WriteAsset("ccb/Anim.ccbi", kAnimatedLayout);
        WriteAsset("ccb/SpriteRoot.ccbi", kSpriteLayout);
        // The file only has to be there under this name: the batch test looks at how nodes are
        // nested, not at a picture.
        WriteAsset("Images/sheet.png", std::string());
    }
};

TEST_F(LayoutHelperTest, CreateLayoutAddsTheRootAtTheGivenOrDefaultZOrder) {
    OwnerLayer* owner = OwnerLayer::create();
    RunScene(owner);
    engine::Node* root =
        LayoutHelper::CreateLayout("ccb/Scenes/Owner.ccbi", "OwnerLayer",
                                   OwnerLayerLoader::loader(), owner, LayoutHelper::kDefaultZOrder);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), owner);
    // kDefaultZOrder ends up as 0, whereas the second call below passes its own value, 100.
    EXPECT_EQ(root->getLocalZOrder(), 0);

    // This owner is in no running scene, and the layout is read and attached all the same.
    OwnerLayer* other = OwnerLayer::create();
    engine::Node* second = LayoutHelper::CreateLayout("ccb/Scenes/Owner.ccbi", "OwnerLayer",
                                                      OwnerLayerLoader::loader(), other, 100);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLocalZOrder(), 100);

    // A missing file gives null and adds nothing, so the owner keeps the single child from the
    // first call.
    EXPECT_EQ(LayoutHelper::CreateLayout("ccb/Scenes/Missing.ccbi", "OwnerLayer",
                                         OwnerLayerLoader::loader(), owner, 0),
              nullptr);
    EXPECT_EQ(owner->getChildrenCount(), 1u);
}

TEST_F(LayoutHelperTest, AMemberBoundTwiceKeepsTheLastNodeAndReleasesTheFirst) {
    OwnerLayer* owner = OwnerLayer::create();
    RunScene(owner);
    engine::Node* root =
        LayoutHelper::CreateLayout("ccb/Scenes/Owner.ccbi", "OwnerLayer",
                                   OwnerLayerLoader::loader(), owner, LayoutHelper::kDefaultZOrder);
    ASSERT_NE(root, nullptr);
    engine::Node* first = root->getChildByTag(1);
    engine::Node* second = root->getChildByTag(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owner->panel.get(), second);
    // Lets go of references left over from reading, which would otherwise blur the counts compared
    // below.
    drain();
    // The first node is held by its parent alone again; the second by its parent and the owner.
    EXPECT_EQ(first->getReferenceCount(), second->getReferenceCount() - 1);

    // The selector was resolved into the owner's handler.
    TapNode(root->getChildren().back()->getChildren().front());
    EXPECT_EQ(owner->oks, 1);
}

TEST_F(LayoutHelperTest, TheScreenPatternMakesScreensScenesAndResolvesSelectorsByTable) {
    // scene() wraps a new screen but does not read its layout, which is why LoadLayout() further
    // down can still return true.
    engine::Scene* scene = OwnerLayer::scene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<OwnerLayer*>(scene->getChildren().front());
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<OwnerLayer*>(OwnerLayerLoader::loader()->createNode()), nullptr);

    Director()->runWithScene(scene);
    // True means that this call read the layout. A later false can mean that it was already there,
    // not only that reading failed.
    ASSERT_TRUE(OwnerLayer::LoadLayout(screen, 3));
    engine::Node* root = screen->GetLayoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    EXPECT_EQ(root->getLocalZOrder(), 3);
    // Once only: a second call reads nothing.
    EXPECT_FALSE(OwnerLayer::LoadLayout(screen, 3));
    EXPECT_EQ(screen->getChildrenCount(), 1u);
    EXPECT_EQ(screen->GetLayoutRoot(), root);

    // An unknown name is answered with an empty callback, so the result must be tested before it
    // is called.
    EXPECT_FALSE(screen->onResolveMenuItemSelector(screen, "onNothing"));
    EXPECT_FALSE(screen->onResolveMenuItemSelector(root, "onOk"));  // another target
    engine::MenuCallback ok = screen->onResolveMenuItemSelector(screen, "onOk");
    ASSERT_TRUE(ok);
    // A null sender will do here, as OnOk() does not look at it.
    ok(nullptr);
    EXPECT_EQ(screen->oks, 1);
}

TEST_F(LayoutHelperTest, AScreenIsTheDelegateOfItsLayoutsAnimationManager) {
    OwnerLayer* screen = OwnerLayer::create();
    RunScene(screen);
    // The manager comes with the layout, so code that may run before LoadLayout() has to expect
    // null.
    EXPECT_EQ(screen->GetLayoutAnimationManager(), nullptr);  // before the read
    ASSERT_TRUE(OwnerLayer::LoadLayout(screen));
    drain();  // the screen keeps the manager, not the reader
    engine::LayoutAnimationManager* manager = screen->GetLayoutAnimationManager();
    ASSERT_NE(manager, nullptr);
    manager->setDelegate(screen);
    ASSERT_TRUE(manager->runTimeline("blink"));
    // "blink" lasts 0.25 seconds, or 15 frames at 60 a second. 30 frames go well past its end, yet
    // it is reported just once and the opacity stays at the last keyframe.
    frames(30);
    EXPECT_EQ(screen->completed, std::vector<std::string>{"blink"});
    EXPECT_EQ(screen->GetLayoutRoot()->getChildByTag(4)->getOpacity(), 255);
    // Withdraws the screen as delegate before the test ends, as HintLayer does in its onExit().
    manager->setDelegate(nullptr);
}

TEST_F(LayoutHelperTest, ASecondLayoutIsReadWithTheScreensOwnLoaders) {
    OwnerLayer* screen = OwnerLayer::create();
    RunScene(screen);
    engine::LogCapture log;
    // Without the screen's own layout there are no loaders to read a second one with, so the call
    // gives null and logs why.
    EXPECT_EQ(OwnerLayer::AddLayout(screen, "ccb/Scenes/Include/Owner.ccbi"), nullptr);
    EXPECT_TRUE(log.contains("is read after the screen's own layout"));

    ASSERT_TRUE(OwnerLayer::LoadLayout(screen));
    // After this the loader library is there only if the screen itself holds on to it, and
    // AddLayout() depends on it.
    drain();
    ASSERT_NE(screen->GetLayoutLoaderLibrary(), nullptr);
    engine::Node* included = OwnerLayer::AddLayout(screen, "ccb/Scenes/Include/Owner.ccbi", 30);
    ASSERT_NE(included, nullptr);
    EXPECT_EQ(included->getParent(), screen);
    EXPECT_EQ(included->getLocalZOrder(), 30);
    // The screen's own loader made the node of its class, and the screen bound the member.
    EXPECT_NE(dynamic_cast<OwnerLayer*>(included->findNodeByName("inner")), nullptr);
    // The included layout binds "panel" again, so the member moves from the node with tag 2 to the
    // one with tag 3. A node pointer taken from the member before AddLayout() may no longer be the
    // bound one.
    EXPECT_EQ(screen->panel->getTag(), 3);
    EXPECT_EQ(OwnerLayer::AddLayout(screen, "ccb/Scenes/Include/Missing.ccbi"), nullptr);
}

TEST_F(LayoutHelperTest, AnAnimationObjectPlaysItsLayoutsTimelines) {
    OwnerLayer* parent = OwnerLayer::create();
    RunScene(parent);
    // This overload also sets the position and takes the visibility before the z-order: hidden at
    // first, then 7.
    LayoutAnimationObject* object = LayoutHelper::CreateLayoutAnimationObject(
        "ccb/Anim.ccbi", parent, engine::Vec2(352, 528), false, 7, "");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getParent(), parent);
    EXPECT_EQ(object->getLocalZOrder(), 7);
    EXPECT_FALSE(object->isVisible());
    EXPECT_EQ(object->getPosition(), engine::Vec2(352, 528));
    ASSERT_NE(object->GetRootNode(), nullptr);
    // The layout's root hangs below the object, so moving or hiding the object takes the whole
    // layout along.
    EXPECT_EQ(object->GetRootNode()->getParent(), object);
    EXPECT_EQ(object->GetSpriteBatchNode(), nullptr);

    engine::LayoutAnimationManager* manager = object->GetAnimationManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->runTimeline("pulse"));
    engine::Node* dot = object->GetRootNode()->getChildren().front();
    // 0.5 seconds at 60 frames a second are exactly 30 frames, enough to reach the last keyframe's
    // 255.
    frames(30);
    EXPECT_EQ(dot->getOpacity(), 255);

    LayoutAnimationObject* plain = LayoutHelper::CreateLayoutAnimationObject(
        "ccb/Anim.ccbi", parent, true, LayoutHelper::kDefaultZOrder, "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getLocalZOrder(), 0);
    EXPECT_TRUE(plain->isVisible());
    // Swapping managers retains the new one.
    plain->SetAnimationManager(manager);
    // Both objects now share one manager, which still belongs to the nodes of the first object's
    // layout.
    EXPECT_EQ(plain->GetAnimationManager(), manager);
    EXPECT_EQ(LayoutHelper::CreateLayoutAnimationObject("ccb/None.ccbi", parent, true, 0, ""),
              nullptr);
}

TEST_F(LayoutHelperTest, ASpriteRootGoesIntoABatchNodeOnlyWithABatchTexture) {
    // A null parent is accepted: the object is made and returned without being added anywhere.
    LayoutAnimationObject* batched = LayoutHelper::CreateLayoutAnimationObject(
        "ccb/SpriteRoot.ccbi", nullptr, "Images/sheet.png");
    ASSERT_NE(batched, nullptr);
    ASSERT_NE(batched->GetSpriteBatchNode(), nullptr);
    // With a batch node the layout's root is reached through GetBatchedRootSprite() and
    // GetRootNode() stays null, so code that handles both kinds has to check which one is set.
    EXPECT_EQ(batched->GetRootNode(), nullptr);
    ASSERT_NE(batched->GetBatchedRootSprite(), nullptr);
    // The nesting is object, batch node, sprite: the root is one level deeper than in the direct
    // case.
    EXPECT_EQ(batched->GetBatchedRootSprite()->getParent(), batched->GetSpriteBatchNode());
    EXPECT_EQ(batched->GetSpriteBatchNode()->getParent(), batched);

    // The same layout without a batch node: now the sprite itself is the root node.
    LayoutAnimationObject* direct =
        LayoutHelper::CreateLayoutAnimationObject("ccb/SpriteRoot.ccbi", nullptr, "");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetSpriteBatchNode(), nullptr);
    ASSERT_NE(dynamic_cast<engine::Sprite*>(direct->GetRootNode()), nullptr);
}

}  // namespace
}  // namespace framework_test

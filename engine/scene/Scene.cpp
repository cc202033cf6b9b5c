/*
 * Creates scenes of the director's window size and fires the one-shot arrival callback after the
 * base node has handled the end of entering.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (!onArrival_) return;
    // Once: moved out first, so that the callback may set another.
    std::function<void()> arrival = std::move(onArrival_);
    // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
    onArrival_ = nullptr;
    arrival();
}

}  // namespace engine

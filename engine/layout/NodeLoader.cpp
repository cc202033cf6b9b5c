/*
 * Creates plain nodes and applies the properties common to every node class. Each property is
 * fetched through the properties object, and its setter runs only when the fetch succeeds, so an
 * absent key leaves the node's current value alone. Subclasses replace single steps, such as
 * creation or child insertion, and call the base for the rest.
 */
#include "engine/layout/NodeLoader.h"

#include <string>

#include "engine/layout/LayoutNodeProperties.h"
#include "engine/scene/Node.h"

namespace engine {

NodeLoader* NodeLoader::loader() {
    auto* l = new NodeLoader;
    l->autorelease();
    return l;
}

Node* NodeLoader::createNode() {
    return Node::create();
}

void NodeLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    // Content size first: the anchor point and percentages of the children depend on it.
    Size size;
    if (p.getSize("contentSize", &size)) node->setContentSize(size);
    // These locals are reused for several keys, so each one may be read only after its own getter
    // has returned true.
    bool flag = false;
    if (p.getBool("ignoreAnchor", &flag)) node->ignoreAnchorPointForPosition(flag);
    Vec2 v;
    if (p.getVec2("anchor", &v)) node->setAnchorPoint(v);
    if (p.getPoint("position", &v)) node->setPosition(v);
    // Taken as raw JSON because two shapes are accepted, a single number or a pair.
    if (const Json::Value* scale = p.take("scale")) {
        if (LayoutNodeProperties::parseScale(*scale, &v))
            node->setScale(v.x, v.y);
        else
            p.warn("scale", "expected a number or [sx, sy]");
    }
    float f = 0;
    if (p.getFloat("rotation", &f)) node->setRotation(f);
    if (p.getBool("visible", &flag)) node->setVisible(flag);
    int i = 0;
    if (p.getInt("opacity", &i)) {
        // Checked before the cast, since uint8_t would wrap 256 to 0 and make the node invisible.
        if (i >= 0 && i <= 255)
            node->setOpacity(static_cast<uint8_t>(i));
        else
            p.warn("opacity", "expected 0..255");
    }
    Color3B color;
    if (p.getColor3("color", &color)) node->setColor(color);
    if (p.getInt("tag", &i)) node->setTag(i);
    std::string name;
    if (p.getString("name", &name)) node->setName(name);
    if (p.getBool("cascadeOpacity", &flag)) node->setCascadeOpacityEnabled(flag);
    if (p.getBool("cascadeColor", &flag)) node->setCascadeColorEnabled(flag);
}

void NodeLoader::addChild(Node* parent, Node* child, int zOrder) {
    parent->addChild(child, zOrder);
}

Size NodeLoader::childSpaceSize(Node* node) const {
    return node->getContentSize();
}

}  // namespace engine

/*
 * Builds one styled label; its position is computed once from the window size, so it is centred
 * only in a parent whose origin is the window's bottom left corner.
 */
#include "Framework/UI/ScreenNotice.h"

#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"

engine::LabelTTF* ScreenNotice::Create(const std::string& text, const std::string& name) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kFont, kFontSize);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);  // its lines under each other
    label->setColor(engine::Color3B::white());
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    label->setPosition(window.width / 2, window.height / 2);
    label->setName(name);
    return label;
}

/*
 * Draws the terms page from plain nodes and keeps at most one view of it on the visible scene. No
 * pointer to the view is stored: each sync looks it up by node name through find, then adds a new
 * one, removes the old one or leaves things as they are.
 */
#include "host/desktop/AgreementView.h"

#include <limits>

#include "Framework/UI/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace desktop {

namespace {

// Below the busy indicator, above every z-order the game uses.
constexpr int kZOrder = std::numeric_limits<int>::max() - 1;
// The page, in points of the design resolution.
constexpr float kLeft = 112, kBottom = 380, kWidth = 480, kHeight = 380;
const engine::Color3B kInk(90, 60, 40);

constexpr const char* kTitle = "TOVARO 用户协议";
constexpr const char* kTerms =
    "欢迎来到 TOVARO！\n"
    "1. 游戏免费，部分道具可用钻石购买。\n"
    "2. 请勿使用外挂或利用漏洞，保护游戏的公平。\n"
    "3. 服务器只保存账号、昵称和成绩。\n"
    "4. 条款如有变更，将在游戏中通知。";
constexpr const char* kAgreeLine = "我已阅读并同意以上全部条款";

engine::LabelTTF* Text(const char* text, const char* font, float size) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, size);
    label->setColor(kInk);
    return label;
}

}  // namespace

// The name has to be set before the view is used, since find knows it by nothing else.
AgreementView* AgreementView::create(bool ticked) {
    auto* view = new AgreementView;
    view->init();
    view->setName(kNodeName);
    view->build(ticked);
    view->autorelease();
    return view;
}

// Children are placed in design points, so the view itself must stay at the origin; middle is 112
// + 480 / 2 = 352.
void AgreementView::build(bool ticked) {
    engine::LayerColor* page =
        engine::LayerColor::create(engine::Color4B(255, 252, 245, 255), kWidth, kHeight);
    page->setPosition(engine::Vec2(kLeft, kBottom));
    addChild(page);
    const float middle = kLeft + kWidth / 2;
    engine::LabelTTF* title = Text(kTitle, "Helvetica-Bold", 30);
    title->setPosition(engine::Vec2(middle, kBottom + kHeight - 36));
    addChild(title);
    // Hung from its top left corner at (132, 690), the 440 x 230 text box ends at y 460, above the
    // check box row centred on 420.
    engine::LabelTTF* terms =
        engine::LabelTTF::create(kTerms, "Helvetica", 20, engine::Size(kWidth - 40, 230),
                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    terms->setColor(kInk);
    terms->setAnchorPoint(engine::Vec2(0, 1));
    terms->setPosition(engine::Vec2(kLeft + 20, kBottom + kHeight - 70));
    addChild(terms);
    // Without the sprite frame the page still shows, only with no box.
    if (engine::Sprite* box = engine::Sprite::createWithSpriteFrameName(
            ticked ? "checkbox_on.png" : "checkbox_off.png")) {
        box->setPosition(engine::Vec2(kLeft + 44, kBottom + 40));
        addChild(box);
    }
    engine::LabelTTF* agree = Text(kAgreeLine, "Helvetica", 22);
    agree->setAnchorPoint(engine::Vec2(0, 0.5f));
    agree->setPosition(engine::Vec2(kLeft + 84, kBottom + 40));
    addChild(agree);
}

// Null means either no scene or no view on it, so sync asks for the scene again before adding.
AgreementView* AgreementView::find() {
    engine::Scene* scene = Touch::VisibleScene();
    return scene ? dynamic_cast<AgreementView*>(scene->getChildByName(kNodeName)) : nullptr;
}

// The tick is read only when a view is created; one already on the scene keeps its box.
void AgreementView::sync(bool shown, bool ticked) {
    AgreementView* current = find();
    if (shown && !current) {
        if (engine::Scene* scene = Touch::VisibleScene()) scene->addChild(create(ticked), kZOrder);
    } else if (!shown && current) {
        current->removeFromParent();
    }
}

}  // namespace desktop

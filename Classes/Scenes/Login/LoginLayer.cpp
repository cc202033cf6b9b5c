#include "Scenes/Login/LoginLayer.h"

#include <cstdio>

#include "Data/GameData.h"
#include "Framework/GameManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

constexpr const char* kEmptyNameText = "你必须输入至少1个字符。";
constexpr const char* kSpaceText = "不能使用空格";
constexpr const char* kDuplicateText = "此昵称已经存在！";
constexpr const char* kAcceptedText = "昵称已经成功创建。";
// Codes of Utility::CheckFilterName.
constexpr int kNameTooShort = 2;
constexpr int kNameHasSpace = 5;
// The shared text of the short-gems box (3): "还需要%d个钻石。\n 是否购买？".
constexpr int kShortOfGemsText = 3;

// The edit box: as wide as the window less this, 50 points high, 5 points below the middle.
constexpr float kEditMarginWidth = 240, kEditHeight = 50, kEditBelowMiddle = 5;
constexpr const char* kEditBackground = "Images/Login/nickname_edit.png";
const engine::Color3B kEditFontColor{255, 255, 0};
constexpr int kDarkLayerOpacity = 200;
constexpr int kDarkLayerZOrder = -1;  // under the layout
constexpr int kEditBoxZOrder = 5;     // over it

GamePlatforms::User* PlatformUser() {
    return GameManager::Instance()->GetGamePlatform()->GetUser();
}

}  // namespace

LoginLayer::LoginLayer() : baseUrl_(ServerBaseUrl::Get()) {}

LoginLayer::~LoginLayer() {
    RestoreDisable();
    if (editBox_) editBox_->setDelegate(nullptr);
}

void LoginLayer::onEnter() {
    PopUp::onEnter();  // the screens below are locked before the layout adds this one's buttons
    if (IsLayoutLoaded()) return;
    AddDarkLayer();
    AddLayout();
    if (btnCreate_) btnCreate_->setEnabled(false);
}

void LoginLayer::AddDarkLayer() {
    if (darkLayer_ != nullptr) return;
    darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkLayerOpacity));
    darkLayer_->setName("loginBackdrop");
    addChild(darkLayer_, kDarkLayerZOrder);
}

void LoginLayer::RemoveDarkLayer() {
    if (darkLayer_ == nullptr) return;
    darkLayer_->removeFromParentAndCleanup(true);
    darkLayer_ = nullptr;
}

void LoginLayer::AddLayout() {
    LoadLayout(this);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::EditBox* box =
        engine::EditBox::create(engine::Size(visible.width - kEditMarginWidth, kEditHeight),
                                engine::Scale9Sprite::create(kEditBackground));
    box->setPosition(origin.x + visible.width / 2,
                     origin.y + visible.height / 2 - kEditBelowMiddle);
    box->setFontColor(kEditFontColor);
    box->setPlaceHolder(std::string("昵称") + ":");
    box->setPlaceholderFontColor(engine::Color3B::white());
    box->setMaxLength(kMaxNameCharacters);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    box->setReturnType(engine::EditBoxReturnType::Done);
    box->setDelegate(this);
    box->setName("nicknameBox");
    editBox_ = box;
    addChild(box, kEditBoxZOrder);
}

void LoginLayer::editBoxEditingDidBegin(engine::EditBox* box) {
    engine::log("editBox %p DidBegin !", static_cast<void*>(box));
}

void LoginLayer::editBoxEditingDidEnd(engine::EditBox* box) {
    engine::log("editBox %p DidEnd !", static_cast<void*>(box));
}

void LoginLayer::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    engine::log("editBox %p TextChanged, text: %s ", static_cast<void*>(box), text.c_str());
}

void LoginLayer::editBoxReturn(engine::EditBox* box) {
    engine::log("editBox %p was returned !", static_cast<void*>(box));
    if (btnCreate_) btnCreate_->setEnabled(!box->getText().empty());
}

void LoginLayer::onMenuItemLoginClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    if (pending_) return;  // one name at a time: a second answer would charge again
    const std::string name = editBox_ ? editBox_->getText() : std::string();
    switch (Utility::CheckFilterName(name.c_str(), kMinNameBytes, kMaxNameCharacters)) {
        case kNameTooShort:
            ShowMessage(kRefusedBoxTag, kEmptyNameText, "Information");
            return;
        case kNameHasSpace:
            ShowMessage(kRefusedBoxTag, kSpaceText, "Information");
            return;
        case 0:
            break;
        default:
            return;
    }
    const long long gems = GameManager::Instance()->GetSaveData()->GetTopaz();
    // Paid before the name goes: a process that ends after the server took the name has charged
    // for it. A refusal or a failed answer gives the gems back.
    if (gems < kNicknamePrice || !Wallet::PayGems(kNicknamePrice)) {
        char text[128];
        std::snprintf(text, sizeof text, MessageTexts::Get(kShortOfGemsText),
                      static_cast<int>(kNicknamePrice - gems));
        MsgBox* box = MsgBox::create();
        box->SetTag(kShortOfGemsBoxTag);
        box->Init(MSGBOX_YESNO, text, "", this, true, nullptr);
        return;
    }
    ServerEndpoint update = ServerApi::UpdateUserWithNickname(PlatformUser()->GetUuid(), name);
    pending_ = true;
    webService_.InvokeMethod(baseUrl_, update.api, update.method, update.tag, this,
                             WebService::Handler(&LoginLayer::WebServiceCallback));
}

void LoginLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                    engine::HttpResponse* response) {
    pending_ = false;
    WebService::Answer answer;
    if (response == nullptr || !WebService::ReadAnswer(response, &answer)) {
        Wallet::RefundGems(kNicknamePrice);
        if (isRunning()) ShowNetworkErrorMsgBox();
        return;
    }
    if (answer.tag.empty()) {
        Wallet::RefundGems(kNicknamePrice);
        return;
    }
    engine::log("------------- responseData:%s ;nickname:%s ;tag:%s", answer.body.c_str(),
                PlatformUser()->GetNickname().c_str(), answer.tag.c_str());
    if (answer.body == answer.tag) {
        Accepted(answer.tag);
        return;
    }
    Wallet::RefundGems(kNicknamePrice);
    if (answer.body == kDuplicateAnswer) {
        engine::log("------------- !!! Duplicate Nickname");
        if (isRunning()) ShowMessage(kRefusedBoxTag, kDuplicateText, "Confirm");
    }
}

void LoginLayer::Accepted(const std::string& name) {
    PlatformUser()->SetNickname(name);  // its 100 gems were taken and saved when it was sent
    if (!isRunning()) return;  // closed before the answer came: the name is taken all the same
    MsgBox* box = MsgBox::create();
    box->SetTag(kAcceptedBoxTag);
    box->Init(MSGBOX_OK, kAcceptedText, MSGBOX_TITLE_SUCCESS, this, true, nullptr);
}

void LoginLayer::ShowNetworkErrorMsgBox() {
    ShowMessage(kNetworkErrorBoxTag, MessageTexts::Get(kNetworkErrorBoxTag), "");
}

void LoginLayer::ShowMessage(int tag, const std::string& text, const char* title) {
    MsgBox* box = MsgBox::create();
    box->SetTag(tag);
    box->Init(MSGBOX_OK, text.c_str(), title, this, true, nullptr);
}

void LoginLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (IsExitMsgBox(box)) {
        GameLayer::OnMsgBoxCallback(box, button);
        return;
    }
    const int tag = box->GetTag();
    box->Destroy();
    // The other boxes leave the screen open, backdrop and lock included, for another try.
    if (tag == kAcceptedBoxTag) Finish();
}

void LoginLayer::Finish() {
    RemoveDarkLayer();
    RestoreDisable();
    // The main menu removes this screen, closes its open sub-screen and opens the leaderboard.
    // With none (a rename over a paused game) the screen just closes.
    MainMenuLayer* menu = GameManager::Instance()->GetMainMenuLayer();
    if (menu != nullptr) {
        if (getParent() != menu) Destroy();  // over the options screen: not the menu's child
        menu->LeaderboardFunc(this);
        return;
    }
    Destroy();
}

void LoginLayer::Destroy() {
    RemoveDarkLayer();
    RestoreDisable();
    if (editBox_) editBox_->endEditing();
    retain();  // alive to the end of the frame: the handler that closes it may go on
    autorelease();
    removeFromParentAndCleanup(true);
}

void LoginLayer::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    Destroy();
}

engine::MenuCallback LoginLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemLoginClicked", &LoginLayer::onMenuItemLoginClicked},
                            {"onMenuItemCloseClicked", &LoginLayer::onMenuItemCloseClicked}});
}

bool LoginLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                        engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "btnCreate", engine::MenuItem*, btnCreate_);
    return false;
}

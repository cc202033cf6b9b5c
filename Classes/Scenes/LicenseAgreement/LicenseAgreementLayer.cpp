/*
 * Runs the terms-of-use pop-up between the layout's buttons, the host's view and the message
 * boxes. onEnter() loads the panel and asks the host to show the terms. Taps then arrive in
 * onMenuItemClicked(), which agrees, quits, closes or opens a box, and a box's answer comes back
 * through OnMsgBoxCallback(), where its tag tells which box it was. The acceptance flag in the
 * save data steers these choices and is read afresh each time.
 */
#include "Scenes/LicenseAgreement/LicenseAgreementLayer.h"

#include <algorithm>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/Layer.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"

namespace {

constexpr const char* kShowAgreeMethod = "ShowWebViewAgreeHadler";
constexpr const char* kHideAgreeMethod = "HideWebViewAgreeHadler";
constexpr const char* kAgreeCheckedMethod = "IsAgreeChecked";

GameData* SaveData() {
    return GameManager::Instance()->GetGameDataFile()->GetGameData();
}

}  // namespace

LicenseAgreementLayer::LicenseAgreementLayer() = default;

LicenseAgreementLayer::~LicenseAgreementLayer() {
    RestoreDisable();
}

bool LicenseAgreementLayer::IsAccepted() {
    return SaveData()->GetReadLicense();
}

void LicenseAgreementLayer::onEnter() {
    PopUp::onEnter();  // the screens below are locked before the layout adds the buttons
    if (IsLayoutLoaded()) return;  // entered again: it is up already
    // Added before the layout, so that at equal z-order the backdrop is drawn beneath the panel.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropOpacity)));
    // Loading the layout is what fills menu_, through onAssignMemberVariable(), so the button
    // lookups below have to come after it.
    LoadLayout(this);
    if (IsAccepted()) {
        ShowAgree(true);
        if (menu_) {
            for (int tag : {kAgreeTag, kDeclineTag})
                if (engine::Node* button = menu_->getChildByTag(tag)) button->setVisible(false);
            if (engine::Node* close = menu_->getChildByTag(kCloseTag)) close->setVisible(true);
        }
    } else {
        ShowAgree(false);
    }
}

engine::MenuCallback LicenseAgreementLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                      const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &LicenseAgreementLayer::onMenuItemClicked}});
}

bool LicenseAgreementLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                                   engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "menu", engine::Menu*, menu_);
    return false;
}

// Two results are kept apart: the call's return value tells whether the host answered at all,
// `shown` what it answered. Without an answer nothing happens; an answer of false opens the
// network box.
void LicenseAgreementLayer::ShowAgree(bool accepted) {
    bool shown = false;
    if (!engine::HostBridge::callStaticBoolBool(kShowAgreeMethod, accepted, &shown)) return;
    if (!shown) OpenBox(kNetworkMsgBox);
}

void LicenseAgreementLayer::HideAgree() {
    engine::HostBridge::callStaticVoid(kHideAgreeMethod);
}

// No answer counts as not ticked, so Agree() is reached only on a tick the host has confirmed.
bool LicenseAgreementLayer::IsAgreeChecked() {
    bool checked = false;
    if (!engine::HostBridge::callStaticBool(kAgreeCheckedMethod, &checked)) return false;
    return checked;
}

// The tag does double duty: it picks the message text and later tells OnMsgBoxCallback() which box
// was answered.
void LicenseAgreementLayer::OpenBox(int tag) {
    MsgBox* box = MsgBox::create();
    box->SetTag(tag);
    box->Init(MSGBOX_OK, MessageTexts::Get(tag), "", this, true, nullptr);
}

void LicenseAgreementLayer::onMenuItemClicked(engine::Ref* sender) {
    SoundManager::PlayEffectClick();
    // Once the terms are accepted any button of the menu closes the pop-up, whatever its tag.
    if (IsAccepted()) {
        Close();
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // -1 matches none of the button tags, so a sender that is not a node does nothing.
    const int tag = button != nullptr ? button->getTag() : -1;
    if (tag == kAgreeTag) {
        // The view is hidden before its check box is read, so the host has to keep the tick after
        // hiding. If it is not set, the box's callback brings the terms back.
        HideAgree();
        if (IsAgreeChecked())
            Agree();
        else
            OpenBox(kNotTickedMsgBox);
    } else if (tag == kDeclineTag) {
        QuitGame();
    }
}

// A player with 3 gems and 25,000 coins ends with 10 and 25,000. Balances and flag are set before
// the one Save(), so they are stored together, and the state changes only after that.
void LicenseAgreementLayer::Agree() {
    GameData* data = SaveData();
    // The welcome balances are a floor: a player who bought gems or saved coins keeps them.
    data->SetTopaz(std::max(data->GetTopaz(), kWelcomeTopaz));
    data->SetCoin(std::max(data->GetCoin(), kWelcomeCoin));
    data->SetReadLicense(true);
    GameManager::Instance()->GetGameDataFile()->Save();
    GameManager::Instance()->ChangeState(ProducerLogoState::Instance());
}

// The terms view belongs to the host and is no child of this node, so removing the pop-up alone
// would leave it up.
void LicenseAgreementLayer::Close() {
    HideAgree();
    ClosePopUp();
}

void LicenseAgreementLayer::QuitGame() {
    // Nothing of the player's may be lost to the quit.
    GameManager::Instance()->GetGameDataFile()->Save();
    // These records go to the settings store, so flush() must follow all three calls, and end()
    // comes last.
    QuestManager::Instance()->SaveData();
    MyInformation::Instance()->SaveData();
    LifeSystem::Instance()->SaveData();
    engine::UserDefault::getInstance()->flush();
    engine::log("LicenseAgreementLayer: the terms were not accepted; the game ends");
    engine::Director::getInstance()->end();
}

void LicenseAgreementLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (box == nullptr) return;
    // The exit box belongs to the base class and is passed on before its tag can be compared with
    // this screen's own.
    if (GameLayer::IsExitMsgBox(box)) return GameLayer::OnMsgBoxCallback(box, button);
    // Read before Destroy(), after which the box must not be touched.
    const int tag = box->GetTag();
    box->Destroy();
    if (tag == kNotTickedMsgBox) {
        ShowAgree(false);
    } else if (tag == kNetworkMsgBox) {
        if (IsAccepted())
            Close();
        else
            QuitGame();
    }
}

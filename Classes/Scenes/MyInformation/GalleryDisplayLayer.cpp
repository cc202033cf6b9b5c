/*
 * Puts one gallery animal on stage as a real `Enemy` and drives its state machine from four
 * buttons. Entering the stage loads the layout, which binds the buttons, the label and
 * `aniLayer_`; `SetEnemy` needs that last one, so it must come after. A click changes the state
 * first and then refreshes the buttons and the label, which read the action back from the machine
 * instead of from a stored copy.
 */
#include "Scenes/MyInformation/GalleryDisplayLayer.h"

#include <string>

#include "Framework/SoundManager.h"
#include "Scenes/MyInformation/GalleryLayer.h"
#include "Scenes/Play/Enemy.h"
#include "Scenes/Play/EnemyStates.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/MenuItem.h"

namespace {

// The action buttons' member names, by tag.
constexpr const char* kActionMembers[GalleryDisplayLayer::kActionCount] = {
    "menu_idle", "menu_attack", "menu_angry", "menu_happy"};
// The actions' names as the buttons show them, by tag.
constexpr const char* kActionNames[GalleryDisplayLayer::kActionCount] = {"待机", "攻击", "生气",
                                                                         "开心"};

// Serves both directions: a click turns its tag into a state, and `GetAction` compares the machine
// with these same instances. A tag that is no action gives null, which the click handler ignores.
State<Enemy>* ActionState(int action) {
    switch (action) {
        case GalleryDisplayLayer::kIdle:
            return Enemy_Idle::Instance();
        case GalleryDisplayLayer::kAttack:
            return Enemy_Attack::Instance();
        case GalleryDisplayLayer::kAngry:
            return Enemy_Angry::Instance();
        case GalleryDisplayLayer::kHappy:
            return Enemy_Happy::Instance();
        default:
            return nullptr;
    }
}

}  // namespace

GalleryDisplayLayer::GalleryDisplayLayer() = default;

// `enemy_` is a plain pointer to a child of `aniLayer_`. It is taken down here, while the members
// still hold that node, because they are released after this body.
GalleryDisplayLayer::~GalleryDisplayLayer() {
    if (enemy_ != nullptr) {
        enemy_->Remove();
        enemy_->removeFromParentAndCleanup(true);
        enemy_ = nullptr;
    }
    RestoreDisable();
}

void GalleryDisplayLayer::onEnter() {
    PopUp::onEnter();  // the screens below locked before the layout adds the pop-up's buttons
    LoadLayout(this);
}

void GalleryDisplayLayer::SetEnemy(int group, int index) {
    const GalleryLayer::Animal* animal = GalleryLayer::GetAnimal(group, index);
    // `aniLayer_` is empty until the layout has loaded, so a call before the layer is on stage
    // does nothing. A second call is refused too: one pop-up keeps its first animal.
    if (animal == nullptr || !aniLayer_ || enemy_ != nullptr) return;
    enemy_ = factory_.CreateEnemy(kEnemyId, animal->kindName, animal->color, true);
    if (enemy_ == nullptr) return;
    // Points into the static `kAnimals` table, so nothing is copied or freed. It must be set
    // before `SetMenuItemEnable`, which ends by writing the name to the label.
    animalName_ = animal->displayName;
    aniLayer_->addChild(enemy_, kEnemyZOrder, kEnemyTag);
    SetMenuItemEnable(kIdle);
}

// Enabling the whole row first frees the button that was disabled before. An action out of range,
// such as -1, leaves the four enabled.
void GalleryDisplayLayer::SetMenuItemEnable(int action) {
    for (auto& button : actionButtons_)
        if (button) button->setEnabled(true);
    if (action >= 0 && action < kActionCount && actionButtons_[action])
        actionButtons_[action]->setEnabled(false);
    ShowAction();
}

// Gives -1 without an animal, and also when the machine is in a state that has no button; the
// label then shows the name alone.
int GalleryDisplayLayer::GetAction() const {
    if (enemy_ == nullptr) return -1;
    for (int action = 0; action < kActionCount; ++action)
        if (enemy_->GetFSM()->IsInState(ActionState(action))) return action;
    return -1;
}

void GalleryDisplayLayer::ShowAction() {
    if (!actionLabel_) return;
    const int action = GetAction();
    actionLabel_->setString(action < 0 ? std::string(animalName_)
                                       : std::string(animalName_) + " · " + kActionNames[action]);
}

void GalleryDisplayLayer::onMenuItemClicked(engine::Ref* sender) {
    SoundManager::PlayEffectClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const int tag = button->getTag();
    // Tested before the lookup because 10 is not an action. Nothing in the layer is touched after
    // the pop-up is closed.
    if (tag == kCloseTag) {
        ClosePopUp();
        return;
    }
    State<Enemy>* state = ActionState(tag);
    if (state == nullptr || enemy_ == nullptr) return;
    // The state must change before the buttons are refreshed, or the label would name the action
    // just left.
    enemy_->GetFSM()->ChangeState(state);
    SetMenuItemEnable(tag);
}

engine::MenuCallback GalleryDisplayLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                    const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &GalleryDisplayLayer::onMenuItemClicked}});
}

bool GalleryDisplayLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                                 engine::Node* node) {
    // A name's place in `kActionMembers` becomes the button's index, and `SetMenuItemEnable` uses
    // a tag as that index, so the order must follow the tags.
    for (int i = 0; i < kActionCount; ++i)
        ENGINE_BIND_MEMBER(this, kActionMembers[i], engine::MenuItem*, actionButtons_[i]);
    ENGINE_BIND_MEMBER(this, "aniLayer", engine::Node*, aniLayer_);
    ENGINE_BIND_MEMBER(this, "actionLabel", engine::LabelTTF*, actionLabel_);
    return false;
}

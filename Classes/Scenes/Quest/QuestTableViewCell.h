#pragma once

#include <functional>
#include <string>

#include "engine/ui/MenuItem.h"
#include "engine/ui/TableViewCell.h"

/// One row of the quest list: the quest's level icon, title, progress and state, and its detail,
/// reward and skip buttons. Its children are found by tag (the constants below); the buttons are
/// named after their role and the row they show ("detail0", "reward0", "pass0") so that a
/// scenario presses them by name.
class QuestTableViewCell : public engine::TableViewCell {
public:
    // Children by tag.
    static constexpr int kIconTag = 0;        ///< sprite "step_%d.png" with the quest's level
    static constexpr int kTitleTag = 1;       ///< the title label
    static constexpr int kMenuTag = 3;        ///< the menu of the three buttons
    static constexpr int kCoverTag = 8;       ///< "quest_befor.png": a quest of a later level
    static constexpr int kProgressBgTag = 9;  ///< "quest_bg02.png" behind the progress text
    static constexpr int kProgressTag = 10;   ///< the progress text
    static constexpr int kSuccessTag = 11;    ///< "quest_success_text.png": reward waiting
    static constexpr int kDimTag = 13;        ///< "quest_dim_bg.png": reward claimed
    // The buttons in menu 3, by tag.
    static constexpr int kDetailButtonTag = 2;  ///< the quest's detail
    static constexpr int kRewardButtonTag = 4;  ///< claim the reward
    static constexpr int kPassButtonTag = 5;    ///< skip the quest for coins

    /// What the quest's state shows.
    struct State {
        int level = 1;             ///< the quest's quest level
        std::string title;         ///< its title
        std::string progress;      ///< its progress text
        bool success = false;      ///< succeeded (or passed), the reward not necessarily claimed
        bool currentLevel = true;  ///< it belongs to the current quest level
        bool cumulative = false;   ///< its progress is shown
        bool rewarded = false;     ///< its reward was claimed
    };

    /// A new cell with all its children (autoreleased); every button calls `onButton` with
    /// itself as sender.
    static QuestTableViewCell* create(engine::MenuItem::Callback onButton);

    /// Shows `state` for row `row`: the icon, title and progress, then the covers, the texts
    /// and the buttons, in the order the quest list sets them.
    void Refresh(unsigned row, const State& state);

    static std::string DetailButtonName(unsigned row);
    static std::string RewardButtonName(unsigned row);
    static std::string PassButtonName(unsigned row);

private:
    QuestTableViewCell() = default;
    void Build(engine::MenuItem::Callback onButton);
};

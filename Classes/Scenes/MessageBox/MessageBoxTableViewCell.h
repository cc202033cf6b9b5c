#pragma once

#include <string>

#include "engine/ui/MenuItem.h"
#include "engine/ui/TableViewCell.h"

namespace GamePlatforms {
class Message;
}  // namespace GamePlatforms

/// One gift in the mailbox: its date, title and text, and its receive button. It has no members
/// of its own: its children are found by tag. The labels are named "date", "title" and "text";
/// the receive button "receive<row>" (its user data is the row it shows).
class MessageBoxTableViewCell : public engine::TableViewCell {
public:
    static constexpr int kDateTag = 100;
    static constexpr int kTitleTag = 101;
    static constexpr int kTextTag = 102;
    static constexpr int kMenuTag = 200;
    static constexpr int kReceiveButtonTag = 201;

    /// A new cell with its pictures, texts and button (autoreleased); the button calls
    /// `onReceive` with itself as sender.
    static MessageBoxTableViewCell* create(engine::MenuItem::Callback onReceive);

    /// Shows `message` in row `row`; `received` disables its button (the gift was credited).
    void Refresh(unsigned row, const GamePlatforms::Message& message, bool received);

    /// The date text of a message made at `milliseconds` since 1970, in local time
    /// ("2026/01/01"); false when the time cannot be converted.
    static bool DateText(long long milliseconds, std::string* text);
    /// The receive button's name in row `row`.
    static std::string ReceiveButtonName(unsigned row);
    /// The row a receive button stands for (its user data).
    static unsigned RowOf(const engine::Node* button);

private:
    MessageBoxTableViewCell() = default;
    void Build(engine::MenuItem::Callback onReceive);
    void SetDate(long long milliseconds);
};

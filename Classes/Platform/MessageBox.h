#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Data/IJsonSerializable.h"
#include "Platform/Message.h"
#include "Platform/WebService.h"

namespace GamePlatforms {

class User;

/// The gift mailbox: the messages of its first page, which the mailbox screen loads and empties
/// again when it goes.
class MessageBox : public IJsonSerializable {
public:
    /// The messages, in the server's order (owned).
    using MessageList = std::vector<std::unique_ptr<Message>>;

    /// `user` is the account whose mail is asked for (not owned; it outlives this record).
    explicit MessageBox(const User* user);
    ~MessageBox() override = default;

    /// Nothing: no caller converts a mailbox to or from JSON.
    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// Asks for the user's first page (getMessages, tag "getMessages"), only when the user has
    /// a uuid: without one nothing is sent and the callback never comes.
    void LoadMessages(engine::Ref* target, WebService::Callback callback);
    /// Deletes message `id` on the server (deleteMessage, tag "deleteMessage").
    void DeleteMessage(std::string id, engine::Ref* target, WebService::Callback callback);
    /// Reads a getMessages answer as Leaderboard::ReadScores does (at most 50 messages).
    bool ReadMessages(const std::string& body);

    /// The messages themselves; clearing the list deletes them.
    MessageList& GetMessages() { return messages_; }
    const MessageList& GetMessages() const { return messages_; }
    /// Pages the server has; stored, not used.
    int GetMaxPages() const { return maxPages_; }
    void SetMaxPages(int value) { maxPages_ = value; }

private:
    const User* user_;
    WebService webService_;
    std::string baseUrl_;
    std::string apiName_;

    MessageList messages_;
    int maxPages_ = 0;
};

}  // namespace GamePlatforms

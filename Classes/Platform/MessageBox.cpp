/*
 * Fetches and deletes mailbox messages on the server and parses fetched pages into an owned list.
 * The account is read at each load, so a uuid obtained after construction is used.
 */
#include "Platform/MessageBox.h"

#include <utility>

#include "Platform/ListAnswer.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "engine/base/Log.h"

namespace GamePlatforms {

MessageBox::MessageBox(const User* user)
    : user_(user), baseUrl_(ServerBaseUrl::Get()), apiName_(ServerApi::kMessages) {}

void MessageBox::Serialize(Json::Value& /*root*/) {}

void MessageBox::Deserialize(Json::Value& /*root*/) {}

void MessageBox::LoadMessages(engine::Ref* target, WebService::Callback callback) {
    // The request is built from the uuid, so there is nothing to ask for without one. Callers must
    // not wait for an answer in that case.
    if (user_ == nullptr || user_->GetUuid().empty()) return;
    ServerEndpoint get = ServerApi::GetMessages(user_->GetUuid());
    engine::log("-------- getMessages methodName : %s", get.method.c_str());
    webService_.InvokeMethod(baseUrl_, apiName_, get.method, get.tag, target, callback);
}

void MessageBox::DeleteMessage(std::string id, engine::Ref* target, WebService::Callback callback) {
    // Only the server is asked; the local list keeps its entry until the caller removes it.
    ServerEndpoint remove = ServerApi::DeleteMessage(id);
    webService_.InvokeMethod(baseUrl_, apiName_, remove.method, remove.tag, target, callback);
}

bool MessageBox::ReadMessages(const std::string& body) {
    return ReadListAnswer(body, "messages", ServerApi::kMessagesPageSize, &messages_, &maxPages_);
}

}  // namespace GamePlatforms

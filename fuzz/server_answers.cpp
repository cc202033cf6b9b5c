// The game server's answers as the client reads them: the JSON-object rule every answer goes
// through, each record an answer is loaded into (the user, the player's leaderboard entry, the
// share texts, the leaderboard and mailbox pages), and the state dump that shows them.
#include <json/value.h>

#include "Platform/GamePlatform.h"
#include "Platform/Leaderboard.h"
#include "Platform/MessageBox.h"
#include "Platform/Score.h"
#include "Platform/ServerSyncData.h"
#include "Platform/User.h"
#include "Platform/WebService.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string body = fuzz::text(data, size);
    {
        GamePlatform platform;
        Json::Value root;
        WebService::ParseJsonObject(body, &root);
        WebService::LoadJsonObject(body, platform.GetUser());
        WebService::LoadJsonObject(body, platform.GetScore());
        WebService::LoadJsonObject(body, platform.GetServerSyncData());
        platform.GetLeaderboard()->ReadScores(body);
        platform.GetMessageBox()->ReadMessages(body);
        platform.DumpSection();
    }
    fuzz::endInput();
    return 0;
}

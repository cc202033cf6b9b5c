/*
 * Turns a request into an answer: the path is split into decoded segments, matched against a fixed
 * route table and passed to an endpoint, which checks its arguments, calls the storage and wraps
 * the result as JSON or plain text. Argument checks throw a Refusal that surfaces as a 400, so the
 * endpoints need no error path for them. Requests can run in parallel; the mutable state they
 * share in this class is the count of running password hashes, guarded by a mutex and a condition
 * variable.
 */
#include "server/Api.h"

#include <exception>
#include <functional>
#include <optional>

#include "server/Log.h"
#include "server/Ranking.h"
#include "server/RecordJson.h"
#include "server/Secrets.h"
#include "server/Text.h"

namespace tovaro_server {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

Answer Text(std::string body, int status = 200) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

Answer Json(std::string body) {
    Answer answer;
    answer.contentType = kJson;
    answer.body = std::move(body);
    return answer;
}

Answer BadRequest(const std::string& reason) {
    return Text(reason + "\n", 400);
}
Answer NotFound(const std::string& reason) {
    return Text(reason + "\n", 404);
}

/// Thrown by the argument checks below and answered with a 400; never leaves this file.
struct Refusal {
    std::string reason;
};

// Hands back the reference it was given, so the result lives only as long as the argument. The
// limit is in bytes and inclusive, and an empty value passes: where emptiness matters the caller
// checks it.
const std::string& Key(const std::string& value, const char* what) {
    if (value.size() > kMaxKeyBytes) throw Refusal{std::string(what) + " is too long"};
    return value;
}

const std::string& LeaderboardName(const std::string& value) {
    if (value.empty()) throw Refusal{"the leaderboard name is empty"};
    return Key(value, "the leaderboard name");
}

int64_t Number(const std::string& value, const char* what, int64_t low, int64_t high) {
    const std::optional<int64_t> number = ParseDecimal(value);
    if (!number) throw Refusal{std::string(what) + " is not a number: " + value};
    // Both bounds are inclusive: for a page size from 1 to 500, 500 passes while 0 and 501 are
    // refused.
    if (*number < low || *number > high) {
        throw Refusal{std::string(what) + " must be from " + std::to_string(low) + " to " +
                      std::to_string(high)};
    }
    return *number;
}

/// A page number has no upper bound of its own: a page past the end is just empty.
int64_t PageNumber(const std::string& value) {
    return Number(value, "the page", 1, 999999999999999999);
}

}  // namespace

// One row of the route table. `args` is the exact number of path segments after the method's name;
// it is checked before `run` is called, which is why the endpoints index their arguments without
// looking at the size. A new row must give the count its endpoint reads.
struct Api::Route {
    const char* api;
    const char* name;
    std::size_t args;
    const char* httpMethod;
    std::function<Answer(const Api&, const Args&, const std::string& body)> run;
};

const std::vector<Api::Route>& Api::Routes() {
    // Built on the first call, which the language makes thread-safe, and not changed afterwards,
    // so parallel requests read it without a lock.
    static const std::vector<Route> kRoutes = {
        {"users/api", "create", 0, "POST",
         [](const Api& api, const Args&, const std::string& body) { return api.create(body); }},
        {"users/api", "getUserWithUuid", 1, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.getUserWithUuid(a); }},
        {"users/api", "registDeviceRegistrationId", 2, "GET",
         [](const Api& api, const Args& a, const std::string&) {
             return api.registDeviceRegistrationId(a);
         }},
        {"users/api", "getNicknameWithUuid", 1, "GET",
         [](const Api& api, const Args& a, const std::string&) {
             return api.getNicknameWithUuid(a);
         }},
        {"users/api", "updateUserWithNickname", 2, "GET",
         [](const Api& api, const Args& a, const std::string&) {
             return api.updateUserWithNickname(a);
         }},
        {"scores/api", "getScore", 2, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.getScore(a); }},
        {"scores/api", "sendScore", 3, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.sendScore(a); }},
        {"leaderboards/api", "getScores", 3, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.getScores(a); }},
        {"messages/api", "getMessages", 3, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.getMessages(a); }},
        {"messages/api", "deleteMessage", 1, "GET",
         [](const Api& api, const Args& a, const std::string&) { return api.deleteMessage(a); }},
        {"settings/api", "getSetting", 0, "GET",
         [](const Api& api, const Args&, const std::string&) { return api.getSetting(); }},
    };
    return kRoutes;
}

Api::Api(Storage& storage, Settings settings) : storage_(storage), settings_(settings) {
    // With a limit of 0 the wait in `hash` could never end, because an unsigned count is never
    // below 0.
    if (settings_.concurrentHashes == 0) settings_.concurrentHashes = 1;
}

std::string Api::hash(const std::string& password) const {
    {
        // The lock covers only the counting and is released before the hash is computed; held any
        // longer, it would make the hashes run one after another.
        std::unique_lock<std::mutex> lock(hashMutex_);
        hashDone_.wait(lock, [this] { return hashing_ < settings_.concurrentHashes; });
        ++hashing_;
    }
    // Gives the slot back on each way out, an exception from HashPassword included. Otherwise
    // every failure would use up a slot for good, and with a limit of 4 the fifth create with a
    // password would wait forever after four failures. Waking one waiter is enough, as one slot
    // became free.
    struct Done {
        const Api& api;
        ~Done() {
            std::lock_guard<std::mutex> lock(api.hashMutex_);
            --api.hashing_;
            api.hashDone_.notify_one();
        }
    } done{*this};
    return HashPassword(password, settings_.passwordIterations);
}

std::string Api::NicknameProblem(const std::string& nickname) {
    if (!IsStorableText(nickname)) return "the nickname is not UTF-8 text";
    // Length is counted in code points, not bytes: twelve Hangul syllables take 36 bytes and still
    // pass.
    const std::size_t length = CountCodePoints(nickname);
    if (length < 1 || length > kMaxNicknameCodePoints) {
        return "a nickname has 1 to " + std::to_string(kMaxNicknameCodePoints) + " characters";
    }
    for (char c : nickname) {
        if (c == ' ') return "a nickname has no spaces";
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control characters, and a letter such as é (0xC3 0xA9) would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "a nickname has no control characters";
        }
    }
    return "";
}

Answer Api::handle(const std::string& method, const std::string& target,
                   const std::string& body) const {
    // Refusal has no base class, so the std::exception handler would not catch it and it needs its
    // own. A refusal's reason goes to the client, while for the other failures the detail goes to
    // the log and the client gets a fixed text.
    try {
        return route(method, target, body);
    } catch (const Refusal& refusal) {
        return BadRequest(refusal.reason);
    } catch (const SqlError& error) {
        Log("storage failed: %s", error.what());
        return Text("the storage is unavailable\n", 503);
    } catch (const std::exception& error) {
        Log("request failed: %s", error.what());
        return Text("internal error\n", 500);
    }
}

Answer Api::route(const std::string& method, const std::string& target,
                  const std::string& body) const {
    // Cut off before the path is split, so that a slash in the query cannot add segments. With no
    // query, the search gives npos and the whole target is kept.
    std::string path = target.substr(0, target.find_first_of("?#"));
    // The added slash makes the prefix end at a segment border: "/GamePlatformX/users" does not
    // match.
    const std::string base = std::string(kBasePath) + "/";
    if (path.compare(0, base.size(), base) != 0) return NotFound("not found");
    // The game ends every URL with "/": one trailing empty segment is dropped, so that an empty
    // last argument ("getUserWithUuid//") stays an argument.
    path.erase(0, base.size());
    if (!path.empty() && path.back() == '/') path.pop_back();
    std::vector<std::string> segments;
    std::size_t start = 0;
    // Splits first and decodes each piece afterwards. In "users/api/getUserWithUuid/a%2Fb" the
    // escaped slash is no separator, so there are four segments and the last is "a/b".
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string raw =
            path.substr(start, slash == std::string::npos ? slash : slash - start);
        std::optional<std::string> decoded = DecodePathSegment(raw);
        if (!decoded) throw Refusal{"a malformed %-escape in the path"};
        if (!IsStorableText(*decoded)) throw Refusal{"the path is not UTF-8 text"};
        segments.push_back(std::move(*decoded));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Two segments name the API and the third its method. An empty path gives one empty segment
    // and ends here too; past this check `begin() + 3` is valid, at most equal to `end()`.
    if (segments.size() < 3) return NotFound("not found");
    const std::string api = segments[0] + "/" + segments[1];
    const Args args(segments.begin() + 3, segments.end());
    for (const Route& candidate : Routes()) {
        if (api != candidate.api || segments[2] != candidate.name) continue;
        // Checked before the HTTP method, so a wrong number of arguments is a 404 even when the
        // method is wrong as well.
        if (args.size() != candidate.args) return NotFound("not found");
        // A HEAD request runs the GET endpoint in full, and the answer returned from here still
        // has its body.
        if (method != candidate.httpMethod &&
            !(method == "HEAD" && std::string(candidate.httpMethod) == "GET")) {
            Answer answer = Text(std::string("use ") + candidate.httpMethod + "\n", 405);
            answer.allow = candidate.httpMethod;
            return answer;
        }
        return candidate.run(*this, args, body);
    }
    return NotFound("not found");
}

Answer Api::create(const std::string& body) const {
    std::string password;
    std::string error;
    std::optional<UserRecord> user = ParseUser(body, &password, &error);
    if (!user) return BadRequest(error);
    if (user->uuid.empty()) return BadRequest("\"uuid\" is empty");
    Key(user->uuid, "the uuid");
    // Nicknames are only given by updateUserWithNickname, which checks them; a create keeps the
    // account's nickname (none for a new one).
    user->nickname.clear();
    // The slow step comes after the checks, so a refused body never takes a hashing slot. An empty
    // password takes none either and goes to the storage as an empty hash.
    const std::string passwordHash = password.empty() ? "" : hash(password);
    return Json(UserJson(storage_.createOrUpdateUser(*user, passwordHash)));
}

Answer Api::getUserWithUuid(const Args& args) const {
    // An unknown player is a 200 with an empty body: the game creates the account only when
    // this answer succeeds without a JSON object in it.
    const std::optional<UserRecord> user = storage_.findUser(Key(args[0], "the uuid"));
    return user ? Json(UserJson(*user)) : Text("");
}

Answer Api::registDeviceRegistrationId(const Args& args) const {
    const std::string& id = args[1];
    if (id.size() > kMaxRegistrationIdBytes) throw Refusal{"the registration id is too long"};
    if (!storage_.setPushNotificationId(Key(args[0], "the uuid"), id))
        return NotFound("no such player");
    return Text(id);
}

Answer Api::getNicknameWithUuid(const Args& args) const {
    const std::optional<UserRecord> user = storage_.findUser(Key(args[0], "the uuid"));
    // An unknown player and one without a nickname get the same answer, an empty 200.
    return Text(user ? user->nickname : "");
}

Answer Api::updateUserWithNickname(const Args& args) const {
    const std::string& nickname = args[1];
    const std::string problem = NicknameProblem(nickname);
    if (!problem.empty()) return BadRequest(problem);
    switch (storage_.setNickname(Key(args[0], "the uuid"), nickname)) {
        case Storage::NicknameResult::Set:
            return Text(nickname);
        case Storage::NicknameResult::Taken:
            // Sent with status 200, so the caller can tell it from success only by the text. It
            // cannot be mistaken for an accepted nickname: it has 17 characters, and the limit is
            // 12.
            return Text("DuplicateNickname");
        case Storage::NicknameResult::NoSuchUser:
            break;
    }
    return NotFound("no such player");
}

Answer Api::getScore(const Args& args) const {
    const std::optional<ScoreEntry> entry =
        storage_.findScore(LeaderboardName(args[0]), Key(args[1], "the uuid"));
    return entry ? Json(ScoreJson(*entry)) : Text("");
}

Answer Api::sendScore(const Args& args) const {
    const std::string& leaderboard = LeaderboardName(args[0]);
    const std::string& uuid = Key(args[1], "the uuid");
    // The last of three checks made before the storage is touched, so a refused argument writes
    // nothing.
    const int64_t score = Number(args[2], "the score", 0, kMaxScore);
    if (!storage_.sendScore(leaderboard, uuid, score)) return NotFound("no such player");
    // The answer is built from what the storage holds after the write, not from the number that
    // was sent.
    const std::optional<ScoreEntry> best = storage_.findScore(leaderboard, uuid);
    return best ? Json(ScoreJson(*best)) : Text("");
}

Answer Api::getScores(const Args& args) const {
    const std::string& leaderboard = LeaderboardName(args[0]);
    const int64_t pageSize = Number(args[1], "the page size", 1, kMaxPageSize);
    return Json(ScorePageJson(storage_.scorePage(leaderboard, pageSize, PageNumber(args[2]))));
}

Answer Api::getMessages(const Args& args) const {
    const std::string& uuid = Key(args[0], "the uuid");
    const int64_t pageSize = Number(args[1], "the page size", 1, kMaxPageSize);
    return Json(MessagePageJson(storage_.messagePage(uuid, pageSize, PageNumber(args[2]))));
}

Answer Api::deleteMessage(const Args& args) const {
    // Ids are 32 hex digits; anything else cannot name a message.
    const std::string& id = args[0];
    bool wellFormed = id.size() == 32;
    for (char c : id)
        wellFormed = wellFormed && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    // A malformed id never reaches the storage and gets the same 404 as an absent message.
    // Upper-case hex digits count as malformed.
    if (!wellFormed || !storage_.deleteMessage(id)) return NotFound("no such message");
    return Text(id);
}

Answer Api::getSetting() const {
    return Json(ShareSettingJson(storage_.shareSetting()));
}

}  // namespace tovaro_server

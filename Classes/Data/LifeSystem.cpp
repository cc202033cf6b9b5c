#include "Data/LifeSystem.h"

#include <algorithm>

#include "Data/JsonField.h"
#include "Data/RecordHub.h"
#include "Data/RecordStore.h"
#include "Framework/Utility.h"
#include "engine/base/Log.h"

namespace {

LifeSystem* gLifeSystem = nullptr;

// With five lives the current life "started" T - 1200 + 5 * 300 = T + 300 s: the rules below
// measure from T - (kFullLifeCnt - 1) * kSecondsPerLife.
constexpr double kReferenceOffset = (LifeSystem::kFullLifeCnt - 1) * LifeSystem::kSecondsPerLife;

// The reference is a single-precision float of seconds on the 32-bit tick: it is rounded to a
// quarter or half of a second, and may lie a little after the moment it stands for. A wait that
// comes out at most this far below zero is that rounding, not a clock that went back (s).
constexpr float kReferenceRounding = 1.0f;

}  // namespace

LifeSystem* LifeSystem::Instance() {
    if (gLifeSystem == nullptr) gLifeSystem = new LifeSystem;
    return gLifeSystem;
}

void LifeSystem::ReleaseInstance() {
    delete gLifeSystem;
    gLifeSystem = nullptr;
}

LifeSystem::LifeSystem() {
    if (RecordStore::GetText(kRecordKey).empty()) {
        Init();  // a first start
        return;
    }
    ReadData();
    if (lifeCurrentMaxTime_ != kSecondsPerLife) {
        engine::log("LifeSystem: stored seconds per life %d is not %d; five lives",
                    lifeCurrentMaxTime_, kSecondsPerLife);
        Init();
    }
    // Lives regenerated while the game was closed.
    if (lifeCnt_ <= kFullLifeCnt - 1) GetLifeTime();
}

void LifeSystem::Serialize(Json::Value& root) {
    Json::Value record(Json::objectValue);
    record["lifeCnt"] = lifeCnt_;
    record["lifeAddTime"] = static_cast<double>(lifeAddTime_);
    record["lifeCurrentMaxTime"] = lifeCurrentMaxTime_;
    root["lifeData"] = record;
}

void LifeSystem::Deserialize(Json::Value& root) {
    // The record is the root's first member, whatever its name.
    if (!root.isObject() || root.empty()) {
        engine::log("LifeSystem: the stored record holds no life data; five lives");
        lifeCnt_ = -1;
        lifeAddTime_ = 0;
        lifeCurrentMaxTime_ = 0;
        return;
    }
    const Json::Value& record = *root.begin();
    lifeCnt_ = JsonField::GetInt(record, "lifeCnt", -1);
    lifeAddTime_ = JsonField::GetFloat(record, "lifeAddTime", 0);
    double perLife = JsonField::GetDouble(record, "lifeCurrentMaxTime", 0);
    lifeCurrentMaxTime_ = perLife > -1e9 && perLife < 1e9 ? static_cast<int>(perLife) : 0;
    if (lifeCnt_ < 0 || lifeCnt_ > kMaxLifeCnt) {
        // A count outside 0..1004 is no count the game can have made: five lives.
        engine::log("LifeSystem: stored life count %d is outside 0..%d; five lives", lifeCnt_,
                    kMaxLifeCnt);
        lifeCurrentMaxTime_ = 0;
    }
}

double LifeSystem::Now() {
    return Utility::GetTickCount() * 0.001;
}

double LifeSystem::Waited(double now) const {
    return now + kReferenceOffset - lifeCnt_ * kSecondsPerLife - lifeAddTime_;
}

bool LifeSystem::SubLifeCnt() {
    if (lifeCnt_ <= 0) return false;
    lifeCnt_ -= 1;
    if (lifeCnt_ >= kFullLifeCnt) return true;
    if (lifeCnt_ == kFullLifeCnt - 1)
        lifeAddTime_ = static_cast<float>(Now());
    else
        lifeAddTime_ += kSecondsPerLife;
    if (RecordHub* hub = RecordHub::Get()) hub->RunLifeBarTimer();
    SaveData();
    return true;
}

void LifeSystem::AddLifeCnt(int n) {
    // Summed wide: a gift's count comes from a server and may be any int.
    lifeCnt_ = static_cast<int>(
        std::clamp(static_cast<long long>(lifeCnt_) + n, 0ll, static_cast<long long>(kMaxLifeCnt)));
    if (lifeCnt_ <= kFullLifeCnt - 1)
        lifeAddTime_ -= static_cast<float>(n) * kSecondsPerLife;  // the time waited still counts
    else
        lifeAddTime_ = 0;
    RefreshLifeBar();
    SaveData();
}

void LifeSystem::SetLifeCnt(int n) {
    lifeCnt_ = std::clamp(n, 0, kMaxLifeCnt);
    if (lifeCnt_ > kFullLifeCnt - 1) lifeAddTime_ = 0;
    RefreshLifeBar();
    SaveData();
}

void LifeSystem::Init() {
    lifeAddTime_ = 0;
    lifeCnt_ = kFullLifeCnt;
    lifeCurrentMaxTime_ = kSecondsPerLife;
    SaveData();
}

float LifeSystem::GetLifeTime() {
    // A negative wait (the clock went back) gains nothing here; the check below handles it.
    double lives = Waited(Now()) / kSecondsPerLife;
    int gained = lives > 0 ? static_cast<int>(std::min(lives, double(kFullLifeCnt))) : 0;
    lifeCnt_ += gained;
    if (lifeCnt_ > kFullLifeCnt - 1) {
        lifeCnt_ = kFullLifeCnt;
        lifeAddTime_ = 0;
    }
    if (gained > 0) SaveData();
    float remaining = static_cast<float>(kSecondsPerLife - Waited(Now()));
    if (remaining > kSecondsPerLife + kReferenceRounding) {
        // The clock went backwards (a 32-bit tick wrap or a changed device clock). With five
        // lives no life is pending, so no wait is reported either.
        engine::log("LifeSystem: the clock went back; five lives");
        Init();
        return 0;
    }
    return std::clamp(remaining, 0.0f, static_cast<float>(kSecondsPerLife));
}

float LifeSystem::PeekSecondsToNextLife() const {
    if (lifeCnt_ >= kFullLifeCnt) return 0;
    float remaining = static_cast<float>(kSecondsPerLife - Waited(Now()));
    return std::clamp(remaining, 0.0f, static_cast<float>(kSecondsPerLife));
}

void LifeSystem::RefreshLifeBar() {
    RecordHub* hub = RecordHub::Get();
    if (hub != nullptr && hub->IsMainMenuState()) hub->RunLifeBarTimer();
}

void LifeSystem::SaveData() {
    RecordStore::Save(this, kRecordKey);
}

void LifeSystem::ReadData() {
    RecordStore::Read(this, kRecordKey);
}

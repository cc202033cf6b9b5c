/*
 * Keeps observers in one vector in registration order and calls the matching ones directly from
 * the post. Removal only marks an entry; the erasing waits until no post is running, so indexes
 * stay valid while callbacks add, remove or post again.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
    observers_.push_back({target, name, std::move(callback), false});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : observers_)
        if (o.target == target && o.name == name) o.removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& o : observers_)
        if (o.target == target) o.removed = true;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Entries added by a callback lie past this count and wait for the next post, while one marked
    // removed is skipped at once.
    size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        Callback callback = observers_[i].callback;  // the vector may grow inside the call
        callback(object);
    }
    --posting_;
    compact();
}

void NotificationCenter::compact() {
    // Posts can nest, so only the outermost one, which brings the counter back to zero, erases.
    if (posting_ > 0) return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

/// Posts named notifications to observers, synchronously, on the engine thread.
class NotificationCenter {
public:
    /// Called with the object given to `postNotification`.
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    /// Adds an observer of `name`. `target` identifies it for removal and is not retained.
    void addObserver(const void* target, const std::string& name, Callback callback);
    /// Removes `target`'s observation of `name`.
    void removeObserver(const void* target, const std::string& name);
    /// Removes every observation of `target`.
    void removeAllObservers(const void* target);
    /// Calls every observer of `name` registered now, in registration order. Observers added or
    /// removed by a callback take effect for the next post.
    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool removed;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
    void compact();
};

}  // namespace engine

#pragma once

#include <vector>

namespace engine {

class Ref;

/// Holds references handed over by `Ref::autorelease()` and releases them when it drains.
/// The director drains it at the end of every frame, so an object made with `create()` lives at
/// least until then and is kept beyond it only by whoever retained it.
class AutoreleasePool {
public:
    /// The process's pool (engine thread only).
    static AutoreleasePool* getInstance();

    /// Takes one reference of `object`; it is released at the next drain.
    void addObject(Ref* object);
    /// Releases every reference taken since the last drain, in the order they were added.
    /// Objects autoreleased while draining are released by the same drain.
    void drain();
    /// True when `object` has at least one reference waiting in the pool.
    bool contains(const Ref* object) const;
    /// How many references wait for the next drain.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine

#pragma once

#include <cstddef>

namespace engine {

/// Base of every engine object that is shared through an intrusive reference count.
/// A new object starts with a count of one, owned by whoever created it; `create()` factories hand
/// that reference to the autorelease pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when the count reaches zero.
    void release();
    /// Hands one reference to the current autorelease pool, which releases it when it drains.
    /// Returns this object.
    Ref* autorelease();

    /// The number of references held now.
    unsigned getReferenceCount() const { return referenceCount_; }

    /// How many engine objects are alive in the process (for leak checks in tests and soaks).
    static std::size_t liveCount();

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
};

}  // namespace engine

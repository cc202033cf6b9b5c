#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// A retaining pointer to a `Ref`-derived object: the object is retained while it is bound here
/// and released when the pointer is reset, rebound or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Binds `object`, retaining it.
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    /// Binds `object` (retained) after releasing the previous one; the new one is retained first,
    /// so rebinding the same object is safe.
    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = object_;
        object_ = object;
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

/// Makes a `RefPtr` that retains `object`.
template <class T>
RefPtr<T> makeRef(T* object) {
    return RefPtr<T>(object);
}

}  // namespace engine

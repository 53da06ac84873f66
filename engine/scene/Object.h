#pragma once
#include <memory>

namespace engine {

// Base of everything the scene owns. Its life token expires when the object is
// deleted, so timers, tweens and listeners holding a Ref drop it instead of
// touching freed memory.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return life_; }
    // Destroy was asked for; the object goes away at the end of the frame.
    virtual bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    std::shared_ptr<char> life_;
    bool destroyRequested_ = false;
};

// A checked handle: yields null once the object is gone or going.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p), token_(p ? p->LifeToken() : std::weak_ptr<char>()) {}
    T* get() const {
        if (!ptr_ || token_.expired() || ptr_->IsDestroyRequested()) return nullptr;
        return ptr_;
    }
    // The raw pointer while memory is still valid (deleted at end of frame only).
    T* getEvenIfDestroying() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine

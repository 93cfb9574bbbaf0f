#pragma once
// Base of everything a scene holds (game objects and components) and the weak handle to it.
// Handles read as null once their object is destroyed, so nobody keeps a dangling pointer.

#include <cstdint>
#include <memory>
#include <string>

namespace gs {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A cell shared with every handle: it points at the object while the object lives and is
    // cleared when it is destroyed.
    const std::shared_ptr<Object*>& aliveCell() const { return cell_; }
    std::uint64_t instanceId() const { return id_; }

    // True once Destroy() was asked for; the object still exists until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    std::shared_ptr<Object*> cell_;
    std::uint64_t id_;
    bool destroyPending_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* p = nullptr) {
        if (p) {
            cell_ = static_cast<const Object*>(p)->aliveCell();
            ptr_ = p;
        } else {
            cell_.reset();
            ptr_ = nullptr;
        }
    }

    T* get() const { return (cell_ && *cell_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Object*> cell_;
    T* ptr_ = nullptr;
};

} // namespace gs

// Liveness tokens and handles: how objects that do not own each other ask "are you still there?".
#pragma once

#include <memory>

namespace engine {

/// A token that lives exactly as long as its owner; weak references to it lapse when it dies.
class Lifetime {
 public:
  Lifetime() : _token(std::make_shared<int>(0)) {}
  Lifetime(const Lifetime&) : _token(std::make_shared<int>(0)) {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }

  /// A weak reference that expires when this lifetime ends.
  std::weak_ptr<const int> watch() const { return _token; }

 private:
  std::shared_ptr<int> _token;
};

/// A non-owning reference to an object with a `lifetime()`; `get()` is null once it is freed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* ptr) : _ptr(ptr) {
    if (ptr) _life = ptr->lifetime().watch();
  }
  template <class U>
  Handle(const Handle<U>& other) : _ptr(other.get()) {
    if (_ptr) _life = _ptr->lifetime().watch();
  }

  /// The object, or null when it has been freed (or was never set).
  T* get() const { return _life.expired() ? nullptr : _ptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<const int> _life;
};

/// Whether the object behind a handle still exists.
template <class T>
bool alive(const Handle<T>& h) {
  return h.get() != nullptr;
}

}  // namespace engine

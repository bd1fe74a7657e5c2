// Signals: a list of callbacks; a connection made for a listener lapses when the listener dies.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

/// A signal with arguments Args. Emitting calls every live connection in connection order.
template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  /// Connects a callback that lives as long as the signal; returns its id.
  int connect(Callback fn) { return _add(std::move(fn), {}, false, false); }

  /// Connects a callback on behalf of `listener`; it is skipped once the listener is freed.
  template <class L>
  int connect(const L* listener, Callback fn, bool one_shot = false) {
    return _add(std::move(fn), listener->lifetime().watch(), true, one_shot);
  }

  /// Removes the connection with this id (no effect for an unknown id).
  void disconnect(int id) {
    for (auto& c : _conns)
      if (c.id == id) c.removed = true;
    _compact();
  }

  /// Removes every connection.
  void disconnect_all() {
    for (auto& c : _conns) c.removed = true;
    _compact();
  }

  /// Calls every live connection. Connections made during the emit are not called this time.
  void emit(Args... args) {
    ++_emitting;
    size_t n = _conns.size();
    for (size_t i = 0; i < n; ++i) {
      if (_conns[i].removed) continue;
      if (_conns[i].has_listener && _conns[i].listener.expired()) {
        _conns[i].removed = true;
        continue;
      }
      if (_conns[i].one_shot) _conns[i].removed = true;
      Callback fn = _conns[i].fn;  // the callback may disconnect or connect
      fn(args...);
    }
    --_emitting;
    _compact();
  }

  /// The number of connections whose listeners are still alive.
  size_t connection_count() const {
    size_t n = 0;
    for (auto& c : _conns)
      if (!c.removed && !(c.has_listener && c.listener.expired())) ++n;
    return n;
  }

 private:
  struct Connection {
    int id;
    Callback fn;
    std::weak_ptr<const int> listener;
    bool has_listener;
    bool one_shot;
    bool removed = false;
  };

  int _add(Callback fn, std::weak_ptr<const int> life, bool has_listener, bool one_shot) {
    int id = ++_next_id;
    _conns.push_back({id, std::move(fn), std::move(life), has_listener, one_shot});
    return id;
  }

  void _compact() {
    if (_emitting) return;
    std::erase_if(_conns, [](const Connection& c) { return c.removed; });
  }

  std::vector<Connection> _conns;
  int _next_id = 0;
  int _emitting = 0;
};

}  // namespace engine

#pragma once
// xEventSource<I, N>: a typed, synchronous observer set.  Listeners implement the interface I and
// register themselves; firing calls the notification on every registered listener at once, on
// the calling thread.  Each listener has one entry with a registration count, however often it
// was added; one RemoveListener takes it out whatever the count.  The order in which listeners
// are called is unspecified (it follows the hash table, not the order of registration).
//
// The owners of the sources (the input mode, the document state, the CAD module) inherit them
// as base classes and offer one fire operation per notification, built on Fire and FireAll.
//
// A handler may remove listeners (itself included, say by deleting a panel) while the source
// fires: the notification walks a copy of the set taken when it began and skips every listener
// that is gone by the time its turn comes.  A listener added meanwhile is called from the next
// notification on.
//
// @warning GUI thread only.

#include <unordered_map>
#include <utility>
#include <vector>

template <class I, int N = 50>
class xEventSource {
 public:
  xEventSource() {
    listeners.max_load_factor(0.5f);
    listeners.reserve(N);
  }
  virtual ~xEventSource() = default;

  void AddListener(I* listener) {
    if (listener) ++listeners[listener];
  }
  void RemoveListener(I* listener) { listeners.erase(listener); }

  bool HasListener(I* listener) const { return listeners.count(listener) != 0; }
  int GetListenerCount() const { return int(listeners.size()); }

 protected:
  // Calls `notify(listener)` on every listener except the sender (a null sender skips nobody).
  template <class F>
  void Fire(const I* sender, F&& notify) const {
    for (I* listener : Snapshot())
      if ((!sender || listener != sender) && listeners.count(listener)) notify(listener);
  }
  // Calls `notify(listener)` on every listener.
  template <class F>
  void FireAll(F&& notify) const {
    for (I* listener : Snapshot())
      if (listeners.count(listener)) notify(listener);
  }

 private:
  std::vector<I*> Snapshot() const {
    std::vector<I*> copy;
    copy.reserve(listeners.size());
    for (const auto& entry : listeners) copy.push_back(entry.first);
    return copy;
  }

  std::unordered_map<I*, int> listeners;
};

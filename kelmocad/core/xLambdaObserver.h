#pragma once
// xLambdaObserver: a registry of type-erased callbacks keyed by the listening object.  Fire calls
// every stored callback whose type is the std::function of exactly the fired argument types;
// callbacks of other types are skipped.  Keys come in no particular order, the callbacks of one
// key in the order of registration.
//
// @warning GUI thread only.  A callback must not add or remove callbacks while it is fired.

#include <any>
#include <functional>
#include <unordered_map>
#include <vector>

class xLambdaObserver {
 public:
  xLambdaObserver() : callbacks(100) { callbacks.max_load_factor(0.5f); }
  virtual ~xLambdaObserver() = default;

  template <class... Args>
  void AddCallback(const void* key, std::function<void(Args...)> callback) {
    callbacks[key].emplace_back(std::move(callback));
  }
  void RemoveCallbacks(const void* key) { callbacks.erase(key); }
  void ClearCallbacks() { callbacks.clear(); }

  template <class... Args>
  void Fire(Args... args) const {
    for (const auto& entry : callbacks)
      for (const std::any& stored : entry.second)
        if (const auto* callback = std::any_cast<std::function<void(Args...)>>(&stored)) (*callback)(args...);
  }

 private:
  std::unordered_map<const void*, std::vector<std::any>> callbacks;
};

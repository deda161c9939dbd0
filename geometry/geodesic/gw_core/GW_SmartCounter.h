#pragma once
// GW_SmartCounter: the intrusive reference count of the geodesic mesh's vertices and faces.
//
// Every pointer a mesh, face or path point keeps to a vertex or face through a "set" operation
// holds one count; the object destroys itself when its last count is released.  Face neighbours
// and a vertex's reference face are plain pointers and hold none.

namespace GW {

class GW_SmartCounter {
 public:
  GW_SmartCounter() = default;
  virtual ~GW_SmartCounter();
  GW_SmartCounter(const GW_SmartCounter&) = delete;
  GW_SmartCounter& operator=(const GW_SmartCounter&) = delete;

  void UseIt();
  // Releases one count; destroys the object and returns true when none is left.  A null object
  // gives false.
  static bool ReleaseIt(GW_SmartCounter* object);
  bool ReleaseIt() { return ReleaseIt(this); }
  int GetReferenceCounter() const { return ReferenceCounter_; }

 private:
  int ReferenceCounter_ = 0;
};

}  // namespace GW

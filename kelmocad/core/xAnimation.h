#pragma once
// xAnimation: one animation the animator (xAnimator) plays: started when added, stepped by a
// fixed time on every tick until Step returns false, then finished and deleted.

class xAnimation {
 public:
  virtual ~xAnimation() = default;
  virtual void Start() = 0;
  virtual void Finish() = 0;
  // Advances by `seconds`; true while the animation still runs.
  virtual bool Step(float seconds) = 0;
};

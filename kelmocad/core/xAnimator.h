#pragma once
// xAnimator: the process-wide player of animations (GetAnimator, xCADRuntime.h).  It owns the
// running animations and advances each by a fixed 10 ms on every 10 ms tick of its timer, so a
// slow render stretches an animation instead of skipping frames; after each tick every view is
// rendered.  Deleting the animator drops the remaining animations without finishing them.
//
// @warning GUI thread only.

#include <QObject>

#include <memory>
#include <vector>

class QTimer;
class xAnimation;

class xAnimator : public QObject {
  Q_OBJECT

 public:
  static constexpr float kInterval = 10.0f;

  xAnimator();
  ~xAnimator() override;

  // Starts the animation and takes it over; starts the timer when it is not running.
  void Add(std::unique_ptr<xAnimation> animation);
  // One step of every animation (normally run by the timer).
  void Tick();
  // Every running animation put on its end at once (finished in list order, deleted, the views
  // rendered once); the timer stops.  Animations a Finish adds are kept and played on.
  void FinishAll();
  size_t GetCount() const { return animations.size(); }
  bool IsRunning() const;

 private:
  std::vector<std::unique_ptr<xAnimation>> animations;
  std::unique_ptr<QTimer> timer;
};

/*
 * Drives all running animations from one single-shot timer, which Tick rearms as its last step
 * while the list holds something, so ticks cannot pile up behind a slow render. Tick and FinishAll
 * both move the list aside before calling an animation, because Finish may come back through Add
 * and change it. The scene is rendered once, after the last animation has moved.
 */
#include "xAnimator.h"

#include "xAnimation.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"

#include <QTimer>

#include <algorithm>

xAnimator::xAnimator() : timer(std::make_unique<QTimer>()) {
  timer->setSingleShot(true);
  connect(timer.get(), &QTimer::timeout, this, &xAnimator::Tick);
}

xAnimator::~xAnimator() = default;

bool xAnimator::IsRunning() const { return timer->isActive(); }

void xAnimator::Add(std::unique_ptr<xAnimation> animation) {
  if (!animation) return;
  animation->Start();
  animations.push_back(std::move(animation));
  if (!timer->isActive()) timer->start(int(kInterval));
}

void xAnimator::Tick() {
  timer->stop();
  const float step = kInterval * 0.001f;
  std::vector<std::unique_ptr<xAnimation>> running;
  // Animations a Finish adds (through a render) are kept for the next tick.
  std::vector<std::unique_ptr<xAnimation>> current = std::move(animations);
  animations.clear();
  for (auto& animation : current) {
    if (animation->Step(step)) {
      running.push_back(std::move(animation));
    } else {
      animation->Finish();
    }
  }
  current.clear();
  // Survivors keep their order and come first; newcomers, already started by Add, get their first
  // Step on the next tick.
  for (auto& added : animations) running.push_back(std::move(added));
  animations = std::move(running);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  if (!animations.empty()) timer->start(int(kInterval));
}

void xAnimator::FinishAll() {
  if (animations.empty()) return;
  timer->stop();
  std::vector<std::unique_ptr<xAnimation>> current = std::move(animations);
  animations.clear();
  for (auto& animation : current) animation->Finish();
  current.clear();
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  if (!animations.empty()) timer->start(int(kInterval));
}

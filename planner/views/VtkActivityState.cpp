#include "VtkActivityState.h"

#include "PlannerGlobals.h"

#include <mutex>

namespace {

// The last message may arrive on a worker thread while the GUI thread reads it.
struct LastMessage {
  std::mutex mutex;
  QString text;
};

LastMessage& Last() {
  static LastMessage last;
  return last;
}

}  // namespace

int GetVtkActivityState() { return PlannerProcessingState; }

void SetVtkActivityState(int state) { PlannerProcessingState = state; }

QString GetLastVtkMessage() {
  LastMessage& last = Last();
  const std::lock_guard<std::mutex> lock(last.mutex);
  return last.text;
}

void SetLastVtkMessage(const QString& text) {
  LastMessage& last = Last();
  const std::lock_guard<std::mutex> lock(last.mutex);
  last.text = text;
}

/*
 * Sets a one-shot timer before a modal box opens, so that it can fire while the box waits and
 * close whichever modal widget is then active.
 */
#include "CdPrompts.h"

#include "PlannerModule.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace vl::cd {

void ArmAutoClose() {
  bool ok = false;
  const int ms = qEnvironmentVariable(kAutoCloseVariable).toInt(&ok);
  if (!ok || ms < 0 || !qApp) return;
  QTimer::singleShot(ms, qApp, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

int ShowCdMessage(const vl::MessageRequest& request) {
  ArmAutoClose();
  return vl::ShowMessage(request);
}

}  // namespace vl::cd

/*
 * Builds a critical message request around one translated sentence and hands it to the message
 * sink, with its strings looked up in TImplant's translation context and an empty title replaced
 * by the default.
 */
#include "ImplantCriticalBox.h"

#include "MessageSink.h"
#include "TImplant.h"

#include <QMessageBox>

namespace vl::implant {

QString CriticalText(const QString& what) {
  return TImplant::tr("Critical error! Please contact technical support. Error: %1.").arg(what);
}

void ShowCritical(const QString& what, const QString& title) {
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Critical;
  box.title = title.isEmpty() ? TImplant::tr("Critical!") : title;
  box.text = CriticalText(what);
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
}

}  // namespace vl::implant

#pragma once
// Message boxes of the volume model, with the titles its texts go with.  Internal to vl_volume.

#include "MessageSink.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace vl::volume {

inline void ShowVolumeMessage(MessageKind kind, const char* title, const QString& text) {
  MessageRequest r;
  r.kind = kind;
  r.title = QCoreApplication::translate("TRawData", title);
  r.text = text;
  r.buttons = QMessageBox::Ok;
  ShowMessage(r);
}

inline void ShowVolumeWarning(const char* title, const char* text) {
  ShowVolumeMessage(MessageKind::Warning, title, QCoreApplication::translate("TRawData", text));
}

}  // namespace vl::volume

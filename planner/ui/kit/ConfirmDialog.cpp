/*
 * Sends an OK/Cancel question to the installed message sink or, without one, to the chooser
 * dialog, whose button actions write the answer into a local variable.
 */
#include "ConfirmDialog.h"

#include "ChooserDialog.h"
#include "MessageSink.h"
#include "ResourcePaths.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Whether a sink other than the modal default is installed.
bool SinkInstalled() {
  // Installing an empty sink hands back the current one, which is tested and put straight back.
  vl::MessageSink sink = vl::SetMessageSink(vl::MessageSink());
  const bool installed = static_cast<bool>(sink);
  vl::SetMessageSink(std::move(sink));
  return installed;
}

}  // namespace

int ShowConfirmDialog(QWidget* parent, const QString& title, const QString& text, int buttons) {
  if (SinkInstalled()) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Question;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    return vl::ShowMessage(request);
  }

  // Stays No when the dialog closes without a choice, as no action runs then.
  int result = QMessageBox::No;
  const QList<ChooserButton> choices = {
      {QObject::tr("OK"), ResourceVLFolder() + QStringLiteral("ok_24px.png"), 0, [&result] { result = QMessageBox::Yes; }},
      {QObject::tr("Cancel"), ResourceVLFolder() + QStringLiteral("cancel_24px.png"), 1,
       [&result] { result = QMessageBox::No; }}};
  ShowChooserDialog(parent != nullptr ? parent : QApplication::activeWindow(), text, choices);
  return result;
}

/*
 * Describes the restart notice as a request and leaves showing it to vl::ShowMessage; both texts
 * are translated in this class's context, so derived choosers share one translation.
 */
#include "TLanguageWidget.h"

#include "MessageSink.h"

#include <QMessageBox>

TLanguageWidget::~TLanguageWidget() = default;

void TLanguageWidget::ShowRestartNotice(QWidget* parent) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Information;
  request.parent = parent;
  request.title = tr("Language changed");
  request.text = tr("Language has been changed, please restart the application for new language!");
  request.buttons = QMessageBox::Ok;
  vl::ShowMessage(request);
}

/*
 * Fills message requests with translated titles and passes them to the sink in vl; the pressed
 * button is dropped, since these boxes offer nothing but Ok.
 */
#include "MessageBoxes.h"

#include "MessageSink.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowErrorMessage(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("Messages", "Error"), text);
}

void ShowInformationMessage(const QString& text, QWidget* parent) {
  vl::MessageRequest r;
  r.kind = vl::MessageKind::Information;
  r.parent = parent;
  r.title = QCoreApplication::translate("Messages", "Information");
  r.text = text;
  r.buttons = QMessageBox::Ok;
  vl::ShowMessage(r);
}

// A null text becomes an empty string, so the box still appears.
void ShowInformationMessage(const char* text, QWidget* parent) {
  ShowInformationMessage(QString::fromUtf8(text ? text : ""), parent);
}

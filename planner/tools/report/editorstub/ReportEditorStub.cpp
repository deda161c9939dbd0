// A stand-in of the external report editor for the tests: it implements the three entry points,
// notes each call in the file named by VL_REPORT_EDITOR_STUB_LOG (one line a call, in order),
// saves the store it was handed beside it (".store") and reports one saved image through the
// callback (VL_REPORT_EDITOR_STUB_IMAGE, when set).

#include "CXml.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QWidget>

namespace {

void (*imageCallback)(const char*) = nullptr;

void Note(const QByteArray& line) {
  const QByteArray path = qgetenv("VL_REPORT_EDITOR_STUB_LOG");
  if (path.isEmpty()) return;
  QFile log(QString::fromLocal8Bit(path));
  if (log.open(QIODevice::Append)) log.write(line + "\n");
}

}  // namespace

extern "C" {

Q_DECL_EXPORT void addImageCallbackInstall(void (*callback)(const char*)) {
  imageCallback = callback;
  Note("addImageCallbackInstall");
}

Q_DECL_EXPORT void showReport(CXml* store, QWidget* parent, QString* projectFolder, int flag) {
  Note("showReport " + QByteArray(parent ? "parent" : "no parent") + " " + (projectFolder ? projectFolder->toUtf8() : "") +
       " " + QByteArray::number(flag));
  const QByteArray path = qgetenv("VL_REPORT_EDITOR_STUB_LOG");
  if (store && !path.isEmpty()) store->SaveToFile(QString::fromLocal8Bit(path) + ".store");
  const QByteArray image = qgetenv("VL_REPORT_EDITOR_STUB_IMAGE");
  if (imageCallback && !image.isEmpty()) imageCallback(image.constData());
}

Q_DECL_EXPORT void closeReport() { Note("closeReport"); }

}  // extern "C"

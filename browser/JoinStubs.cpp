// Stand-ins for the panels built beside the browser window; each is joined at merge.

#include "JoinStubs.h"

#include "MessageSink.h"
#include "TKelmoViewImpl.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>

namespace {

void TellNotAvailable(const char* what, const QString& text) {
  GlobalLog(QString("TKelmoViewImpl: %1 is not available yet").arg(QLatin1String(what)));
  vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", text);
}

}  // namespace

TLanguageWidget* JoinMakeLanguageChooser(QWidget* /*parentWindow*/) {
  // joined at merge
  TellNotAvailable("the language chooser",
                  QCoreApplication::translate("TVLOpenerToolbar", "The language chooser is not available yet."));
  return nullptr;
}

void JoinShowAboutDialog(QWidget* /*parentWindow*/, const QString& versionText) {
  // joined at merge
  TellNotAvailable("the about dialog", QCoreApplication::translate("TVLOpenerToolbar", "Version: %1").arg(versionText));
}

void TKelmoViewImpl::showSettings() {
  // joined at merge
  TellNotAvailable("the settings panel", tr("The settings panel is not available yet."));
}

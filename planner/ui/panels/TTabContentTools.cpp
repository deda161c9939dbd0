#include "TTabContentTools.h"

#include "MessageSink.h"
#include "TPlannerServices.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

bool TTabContentTools::LibraryHoldsEntry(QSettings* library, const QString& entry) {
  if (!library || entry.isEmpty()) return false;
  const QStringList groups = library->childGroups();
  if (!groups.contains(entry)) return false;
  library->beginGroup(entry);
  const bool holdsValues = !library->childKeys().isEmpty();
  library->endGroup();
  return holdsValues;
}

void TTabContentTools::WarnMissingEntry(const QString& libraryFile, const QString& entry) {
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Warning;
  box.parent = PlannerServices().GetMainWindow();
  box.title = tr("Warning");
  box.text = tr("The guide-tool library \"%1\" has no entry \"%2\". Its tool was left unset; choose an "
                "entry of the library for it.")
                 .arg(QFileInfo(libraryFile).fileName(), entry);
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
}

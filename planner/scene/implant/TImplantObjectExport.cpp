// TImplant: the export of the object's mesh to a file the user names, in a frame the user picks
// (this object's registration frame, the scan's, or another object clicked in the 3D view).
//
// The chosen filter decides the format: binary STL, ASCII STL or OBJ; a textured object is
// proposed as OBJ, and its picture goes beside an OBJ file.  The folder of the last export is
// remembered unless a fixed start folder is set.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <vtkActor.h>

namespace {

const char kBinaryStl[] = "STL(*.stl)";
const char kAsciiStl[] = "ASCII STL(*.stl)";
const char kObj[] = "OBJ(*.obj)";

// The writer's format for the chosen filter; without a filter the file's suffix, then the
// texture, decide.
QString FormatOf(const QString& filter, const QString& file, bool textured) {
  if (filter == kAsciiStl) return QStringLiteral("ascii stl");
  if (filter == kObj) return QStringLiteral("obj");
  if (filter == kBinaryStl) return QStringLiteral("stl");
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "obj") return QStringLiteral("obj");
  if (suffix == "stl") return QStringLiteral("stl");
  return textured ? QStringLiteral("obj") : QStringLiteral("stl");
}

// A button's text with two blanks either side, as the question shows them.
QString Padded(const QString& text) { return "  " + text + "  "; }

}  // namespace

QString TImplant::ProposedExportPath() {
  QString folder = ReadSettingString("MainSettings", "VL_FOLDER", "");
  if (folder.isEmpty()) {
    folder = ReadSettingString("Implant", "ObjectsSavePath", QDir::homePath() + "/Desktop");
  }
  QString base = name;
  if (base.isEmpty()) {
    const QString meshFile = GetSTLFileName();
    if (!meshFile.isEmpty()) base = QFileInfo(meshFile).baseName();
  }
  const bool textured = body && !body->GetTextureFileName().isEmpty();
  return folder + "/" + base + (textured ? ".obj" : ".stl");
}

void TImplant::ExportObject() {
  if (!body) {
    ShowErrorMessage(tr("The object has no mesh to export."));
    return;
  }
  const QString texture = body->GetTextureFileName();
  const bool textured = !texture.isEmpty();
  const QFileInfo proposal(ProposedExportPath());

  QFileDialog dialog(nullptr, tr("Export 3D Object File"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({kBinaryStl, kAsciiStl, kObj});
  dialog.setDirectory(proposal.path());
  dialog.selectFile(proposal.fileName());
  if (textured) dialog.selectNameFilter(kObj);
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  const QString file = chosen.isEmpty() ? QString() : chosen.first();
  if (file.isEmpty()) return;
  const QString format = FormatOf(dialog.selectedNameFilter(), file, textured);
  WriteSettingString("Implant", "ObjectsSavePath", QFileInfo(file).absolutePath());

  QMessageBox question;
  question.setWindowTitle(tr("Export Object"));
  question.setText(tr("Which object do you want to use for coordinate system?"));
  question.setIcon(QMessageBox::Question);
  if (QWidget* window = PlannerServices().GetMainWindow()) {
    question.setWindowIcon(window->windowIcon());
  }
  QPushButton* own = question.addButton(Padded(tr("This Object")), QMessageBox::ActionRole);
  question.addButton(Padded(tr("DICOM Image")), QMessageBox::ActionRole);
  QPushButton* pick = question.addButton(Padded(tr("Select Object in 3D")), QMessageBox::ActionRole);
  QPushButton* cancel = question.addButton(Padded(tr("Cancel")), QMessageBox::RejectRole);
  question.setDefaultButton(cancel);
  TModalRunner::ExecDialog(question);
  QAbstractButton* answer = question.clickedButton();
  if (!answer || answer == cancel) return;

  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  if (!items) {
    ShowErrorMessage(tr("The object cannot be exported: no planning objects are loaded."));
    return;
  }
  if (answer == pick) {
    if (!PlannerServices().RequestExportReferencePick(this, file, format)) {
      ShowErrorMessage(tr("No object can be picked in the 3D view."));
    }
    return;
  }
  // This object's own frame is its registration frame; the scan's frame is the world.
  vtkMatrix4x4* reference = answer == own ? GetRegistrationMatrix() : nullptr;
  // Only the exported object shows while it is written; every item's visibility comes back.
  items->SaveVisibility();
  SetVisible(1);
  GlobalLog(QString("TImplant::ExportObject %1 as %2").arg(file, format));
  items->ExportToTempFile(body.get(), body->GetActor(), reference, file, format,
                          format == "obj" ? texture : QString());
  items->RestoreVisibility();
}

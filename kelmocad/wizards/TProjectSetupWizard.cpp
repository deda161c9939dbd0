#include "TProjectSetupWizard.h"

#include "ProjectFileNames.h"
#include "TImportFromFileWidget.h"
#include "TImportFromPlannerWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xLoadSaveProject.h"
#include "xMeshLabel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const char* text) {
  auto* button = new QPushButton(QCoreApplication::translate("ProjectSetupWizard", text), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

// A section heading the style sheet draws with a rule under it.
QFrame* MakeHeader(QWidget* parent, const char* frameName, const char* labelName, const char* text) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(frameName));
  frame->setProperty("frameHeader", true);
  frame->setProperty("bottomBorder", true);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QCoreApplication::translate("ProjectSetupWizard", text), frame);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setProperty("mainFrameTitle", true);
  layout->addWidget(label);
  return frame;
}

const char* const kFilter = "Varnolith Project (*.vnpr)";

QString RunProjectFileDialog(QWidget* parent, bool save, const QString& folder) {
  if (save) {
    QFileDialog dialog(parent, QCoreApplication::translate("QObject", "Save Varnolith Project"), folder,
                       QCoreApplication::translate("QObject", kFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vnpr"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
  }
  QFileDialog dialog(parent, QStringLiteral("Open Varnolith Project"), folder, QString::fromLatin1(kFilter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  // Project files written where case does not count may end in ".VNPR": the list shows them too.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                               : QString();
}

}  // namespace

TProjectSetupWizard::TProjectSetupWizard(QWidget* parent)
    : TToolWidget(parent, 0, "TProjectSetupWizard", QT_TRANSLATE_NOOP("TProjectSetupWizard", "Project Setup")) {
  openProject = MakeButton(this, "btnOpenProject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Open Project"));
  saveProject = MakeButton(this, "btnSaveProject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Save Project"));
  importFromFile = MakeButton(this, "btnImportFromFile", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import From File"));
  importFromPlanner =
      MakeButton(this, "btnImportFromPlanner", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import From Planner"));
  importTeeth = MakeButton(this, "btnImportTeethAsWaxup", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Teeth As Waxup"));
  importImplants = MakeButton(this, "btnImportImplants", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Implants"));
  objectPlacement = MakeButton(this, "btnManipulateObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Object Placement"));
  allObjectsPlacement =
      MakeButton(this, "btnManipulateObjects", QT_TRANSLATE_NOOP("ProjectSetupWizard", "All Objects Placement"));
  editObject = MakeButton(this, "btnEditObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Edit Object"));
  objectPlacement->setCheckable(true);
  allObjectsPlacement->setCheckable(true);
  // Below the title, above the active tool's panel and the stretch that keeps the controls at the top.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    int at = 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             openProject, saveProject, MakeHeader(this, "verticalFrame", "label_6", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import")),
             importFromFile, importFromPlanner, importTeeth, importImplants,
             MakeHeader(this, "verticalFrame1", "label", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Modify Objects")),
             objectPlacement, allObjectsPlacement, editObject})
      box->insertWidget(at++, widget);
  }
  // The base switches the tools on and off and keeps each button checked while its tool is active.
  SetToolButtons({{objectPlacement, 1}, {allObjectsPlacement, 6}});
  chooseProjectFile = RunProjectFileDialog;
  connect(openProject, &QPushButton::clicked, this, &TProjectSetupWizard::OpenProject);
  connect(saveProject, &QPushButton::clicked, this, &TProjectSetupWizard::SaveProject);
  connect(importFromFile, &QPushButton::clicked, this, &TProjectSetupWizard::ImportFromFile);
  connect(importFromPlanner, &QPushButton::clicked, this, &TProjectSetupWizard::ImportFromPlanner);
  connect(editObject, &QPushButton::clicked, this, &TProjectSetupWizard::editObjectRequested);
  connect(importTeeth, &QPushButton::clicked, this, [] { xKelmoCAD::Instance().ImportTeethAsWaxup(true); });
  connect(importImplants, &QPushButton::clicked, this, [] { xKelmoCAD::Instance().ImportImplants(true); });
}

void TProjectSetupWizard::showEvent(QShowEvent* event) {
  TToolWidget::showEvent(event);
  if (QWidget* top = window())
    if (auto* title = top->findChild<QLabel*>(QStringLiteral("vlInfoTitle")))
      title->setText(QCoreApplication::translate("QObject", "Project Setup"));
}

QWidget* TProjectSetupWizard::DialogParent() {
  QWidget* main = xKelmoCAD::Instance().GetMainWindow();
  return main ? main : window();
}

void TProjectSetupWizard::Tell(const QString& text, const QString& title) const {
  if (xDocument* document = GetDocument(); document && document->ask) document->ask(text, title, false);
}

void TProjectSetupWizard::OpenProject() {
  xDocument* document = GetDocument();
  if (!document) return;
  const QString path = chooseProjectFile(DialogParent(), false, xKelmoCAD::Instance().GetProjectFolder());
  if (path.isEmpty()) return;
  const vl::cad::ProjectFileName file = vl::cad::SplitProjectFileName(path);
  const QString title = tr("Open Project");
  // A project pair is whole only with its data file; without it every record would fail, or an
  // empty project would open as if nothing were missing.
  const QString data = vl::cad::FindPairFile(file.folder, file.name, xLoadSaveProject::DataExtension(document->GetMode()));
  if (data.isEmpty()) {
    Tell(tr("The project %1 can not be opened: its data file %2 is missing. The document is as it was.")
             .arg(QDir::toNativeSeparators(path), file.name + xLoadSaveProject::DataExtension(document->GetMode())),
         title);
    return;
  }
  // LoadProject reads into a fresh document and swaps it in only when every record was read.
  if (!document->LoadProject(file.folder, file.name))
    Tell(tr("The project %1 can not be read. The document is as it was.").arg(QDir::toNativeSeparators(path)), title);
}

void TProjectSetupWizard::SaveProject() {
  xDocument* document = GetDocument();
  if (!document) return;
  const QString path = chooseProjectFile(DialogParent(), true, xKelmoCAD::Instance().GetProjectFolder());
  if (path.isEmpty()) return;
  const vl::cad::ProjectFileName file =
      vl::cad::SplitProjectFileName(path, xLoadSaveProject::ProjectExtension(document->GetMode()));
  if (!document->SaveProject(file.folder, file.name))
    Tell(tr("The project could not be saved as %1 (is the folder writable?). The files there are as they were.")
             .arg(QDir::toNativeSeparators(file.folder + QLatin1Char('/') + file.name +
                                           xLoadSaveProject::ProjectExtension(document->GetMode()))),
         tr("Save Project"));
}

void TProjectSetupWizard::ImportFromFile() {
  if (!GetDocument()) return;
  TImportFromFileWidget dialog(true, DialogParent());
  if (std::shared_ptr<xMeshLabel> label = dialog.ImportMesh()) xKelmoCAD::Instance().ImportObject(label, true, true);
}

void TProjectSetupWizard::ImportFromPlanner() {
  if (!GetDocument()) return;
  TImportFromPlannerWidget dialog(true, DialogParent());
  if (std::shared_ptr<xMeshLabel> label = dialog.ImportObject()) xKelmoCAD::Instance().ImportObject(label, true, true);
}

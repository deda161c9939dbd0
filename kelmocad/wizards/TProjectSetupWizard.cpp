#include "TProjectSetupWizard.h"

#include "IxPlannerScene.h"
#include "ProjectFileNames.h"
#include "StepPanelKit.h"
#include "TActiveToolWidget.h"
#include "TImportFromFileWidget.h"
#include "TImportFromPlannerWidget.h"
#include "TVLButton.h"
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
#include <QLocale>
#include <QSpacerItem>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("ProjectSetupWizard", text); }

TVLButton* MakeButton(QWidget* parent, const char* objectName, const char* text) {
  return vl::cad::MakeKitButton(parent, objectName, Text(text), false);
}

// A frame without a border of its own: the page's body and the column of its controls.
QFrame* MakePlainFrame(QWidget* parent, const char* objectName) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(objectName));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Plain);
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
    : TToolWidget(parent, 0, "TProjectSetupWizard", QT_TRANSLATE_NOOP("TProjectSetupWizard", "Project Setup"), false) {
  // The side panel is 300 wide: the page never grows past it, so no caption pushes it wider.
  resize(300, 827);
  setMaximumWidth(300);
  // frmBody holds the column of controls (frmItems) over a spacer that keeps them at the top.
  QFrame* body = MakePlainFrame(this, "frmBody");
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setObjectName(QStringLiteral("frmBodyLayout"));
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  QFrame* items = MakePlainFrame(body, "frmItems");
  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  itemsLayout->setSpacing(10);
  itemsLayout->setContentsMargins(10, 10, 10, 10);
  bodyLayout->addWidget(items);
  bodyLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  openProject = MakeButton(items, "btnOpenProject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Open Project"));
  saveProject = MakeButton(items, "btnSaveProject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Save Project"));
  importFromFile = MakeButton(items, "btnImportFromFile", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import From File"));
  importFromPlanner =
      MakeButton(items, "btnImportFromPlanner", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import From Planner"));
  importTeeth =
      MakeButton(items, "btnImportTeethAsWaxup", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Teeth As Waxup"));
  importImplants = MakeButton(items, "btnImportImplants", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Implants"));
  objectPlacement = MakeButton(items, "btnManipulateObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Object Placement"));
  allObjectsPlacement =
      MakeButton(items, "btnManipulateObjects", QT_TRANSLATE_NOOP("ProjectSetupWizard", "All Objects Placement"));
  editObject = MakeButton(items, "btnEditObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Edit Object"));
  objectPlacement->setCheckable(true);
  allObjectsPlacement->setCheckable(true);
  // The active tool's parameter panel, for every tool (an empty tool list).
  auto* activeTool = new TActiveToolWidget(items);
  activeTool->setObjectName(QStringLiteral("activeTool"));
  for (QWidget* widget : std::initializer_list<QWidget*>{
           openProject, saveProject,
           vl::cad::MakeHeaderFrame(items, "verticalFrame", "verticalLayout", "label_6", Text("Import")),
           importFromFile, importFromPlanner, importTeeth, importImplants,
           vl::cad::MakeHeaderFrame(items, "verticalFrame1", "verticalLayout1", "label", Text("Modify Objects")),
           objectPlacement, allObjectsPlacement, editObject, activeTool})
    itemsLayout->addWidget(widget);
  // Under the base's title, above the stretch the base ends with.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(1, body);

  // The base switches the tools on and off and keeps each button checked while its tool is active.
  SetToolButtons({{objectPlacement, 1}, {allObjectsPlacement, 6}});
  chooseProjectFile = RunProjectFileDialog;
  connect(openProject, &QAbstractButton::clicked, this, &TProjectSetupWizard::OpenProject);
  connect(saveProject, &QAbstractButton::clicked, this, &TProjectSetupWizard::SaveProject);
  connect(importFromFile, &QAbstractButton::clicked, this, &TProjectSetupWizard::ImportFromFile);
  connect(importFromPlanner, &QAbstractButton::clicked, this, &TProjectSetupWizard::ImportFromPlanner);
  connect(editObject, &QAbstractButton::clicked, this, &TProjectSetupWizard::editObjectRequested);
  connect(importTeeth, &QAbstractButton::clicked, this, [] { xKelmoCAD::Instance().ImportTeethAsWaxup(true); });
  connect(importImplants, &QAbstractButton::clicked, this, [] { xKelmoCAD::Instance().ImportImplants(true); });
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
  if (!document->LoadProject(file.folder, file.name)) {
    Tell(tr("The project %1 can not be read. The document is as it was.").arg(QDir::toNativeSeparators(path)), title);
    return;
  }
  // The work is that project now: a later save from the module (the close question's Yes, leaving
  // for the planner) must write it, not the project stored before it.
  xKelmoCAD::Instance().SetProjectPath(file.folder, file.name);
  if (IxPlannerScene* planner = xKelmoCAD::Instance().GetPlannerScene()) planner->ShowOpenedProject(file.name);
}

void TProjectSetupWizard::SaveProject() {
  xDocument* document = GetDocument();
  if (!document) return;
  const QString path = chooseProjectFile(DialogParent(), true, xKelmoCAD::Instance().GetProjectFolder());
  if (path.isEmpty()) return;
  const vl::cad::ProjectFileName file =
      vl::cad::SplitProjectFileName(path, xLoadSaveProject::ProjectExtension(document->GetMode()));
  if (!document->SaveProject(file.folder, file.name)) {
    // The two usual causes, with the free space that tells them apart: a full disk is as common
    // as a folder the user may not write to.
    const QStorageInfo disk(file.folder);
    const QString room = disk.isValid() && disk.bytesAvailable() >= 0
                             ? QLocale().formattedDataSize(disk.bytesAvailable())
                             : tr("unknown");
    Tell(tr("The project could not be saved as %1: the folder is not writable or its disk is full (free: %2). "
            "The files there are as they were.")
             .arg(QDir::toNativeSeparators(file.folder + QLatin1Char('/') + file.name +
                                           xLoadSaveProject::ProjectExtension(document->GetMode())),
                  room),
         tr("Save Project"));
    return;
  }
  // The work is that project from now on, as after the planner's own save under a new name.
  xKelmoCAD::Instance().SetProjectPath(file.folder, file.name);
  if (IxPlannerScene* planner = xKelmoCAD::Instance().GetPlannerScene()) planner->ShowOpenedProject(file.name);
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

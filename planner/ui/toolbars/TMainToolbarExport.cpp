// TMainToolbar: the export commands of the export menu and of the finish page's buttons.
//
// Each command prepares which objects and implant parts are there and shown, asks for the target
// file, hands over to the item collection's writers and puts the scene back where it changed it.
// Every command starts with the overwrite question armed again: an earlier "No" holds only for
// the files of its own run.  The patient name that proposes the file name comes from the DICOM
// data and is made safe for a file name first.

#include "TMainToolbar.h"

#include "ExportFileChooser.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkOBJExporter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {

constexpr const char* kObjectFilters = "STL(*.stl);;ASCII STL(*.stl);;OBJ(*.obj)";
constexpr int kTrayLayoutFirst = 33;
constexpr int kTrayLayoutLast = 34;

// Busy cursor for the length of a write.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The command-line folder of this run, else the folder of the last export (the desktop at
// first).  The setting keeps the last file chosen; a proposal inside that file's name would name
// no folder, and the dialog would open in the working folder.
QString StartFolder() {
  const QString commandLine = ReadSettingString("MainSettings", "VL_FOLDER", QString());
  if (!commandLine.isEmpty()) return commandLine;
  const QString last = ReadSettingString("Implant", "ObjectsSavePath", QString());
  if (last.isEmpty()) return QDir::homePath() + "/Desktop";
  const QFileInfo info(last);
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// Tells what an export wrote: the folder once, then the file names.
void ReportWrittenFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  const QString folder = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
  vl::ShowOkMessage(vl::MessageKind::Information, TMainToolbar::tr("Export"),
                    TMainToolbar::tr("%n file(s) written to %1:", nullptr, files.size()).arg(folder) + "\n" +
                        names.join('\n'));
}

QString Proposal() {
  const QString name = xRawDataGlobal ? xRawDataGlobal->GetText(TRawData::kFirstDicomLineText) : QString();
  return StartFolder() + "/" + TItem3DCollection::SafeFileNamePart(name);
}

// The path without its extension when that is the one given (case ignored).
QString WithoutExtension(const QString& path, const QString& extension) {
  return path.endsWith(extension, Qt::CaseInsensitive) ? path.left(path.size() - extension.size()) : path;
}

// path with n before its real extension (".obj", ".stl"), or at its end when it has another.
QString NumberedPath(const QString& path, int n, const QString& extension) {
  return WithoutExtension(path, extension) + QString::number(n) + extension;
}

// The shown mesh actors of a renderer (volumes and screen texts are other props).
int VisibleMeshes(vtkRenderer* scene) {
  int count = 0;
  vtkActorCollection* actors = scene->GetActors();
  vtkCollectionSimpleIterator at;
  actors->InitTraversal(at);
  while (vtkActor* actor = actors->GetNextActor(at)) count += actor->GetVisibility() ? 1 : 0;
  return count;
}

// The visible scene of the view's renderer as prefix.obj and prefix.mtl.  VTK's exporter tells of
// a file it cannot open only through its error event, so that event is listened for; false when
// it came or the scene file is missing afterwards.
bool WriteSceneOBJ(vtkRenderWindow* window, vtkRenderer* scene, const QString& prefix) {
  vtkNew<vtkOBJExporter> exporter;
  exporter->SetRenderWindow(window);
  exporter->SetActiveRenderer(scene);
  exporter->SetFilePrefix(QFile::encodeName(prefix).constData());
  bool failed = false;
  vtkNew<vtkCallbackCommand> onError;
  onError->SetClientData(&failed);
  onError->SetCallback([](vtkObject*, unsigned long, void* failedFlag, void* text) {
    *static_cast<bool*>(failedFlag) = true;
    GlobalLog(QStringLiteral("OBJ export: ") + QString::fromLocal8Bit(text ? static_cast<const char*>(text) : ""));
  });
  exporter->AddObserver(vtkCommand::ErrorEvent, onError);
  exporter->Write();
  return !failed && QFileInfo(prefix + ".obj").isFile();
}

bool IsGuideName(const QString& name) {
  return name == QLatin1String("Surgical Guide") || name == QLatin1String("Surgical Guide (finished)");
}

// The implant parts that exist now, to be put back after an export that builds or removes them.
struct PartStates {
  explicit PartStates(TItem3DCollection* items)
      : sleeves(items->HasSleeves()), guides(items->HasGuideParts()), tools(items->HasModelTools()) {}
  void Restore(TItem3DCollection* items) const {
    items->ShowSleeves(sleeves);
    items->ShowGuideParts(guides, false);
    items->ShowModelTools(tools, false);
  }
  bool sleeves;
  bool guides;
  bool tools;
};

}  // namespace

void TMainToolbar::ExportObjects(int mode, QString path) {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  const int originalMesh = ReadSettingInt("Implant", "CUSTOM_SETTING_1", 0) != 0 ? 1 : 0;
  QString filter;
  // A command that hands in the path (the guide export) tells the user itself.
  const bool asked = path.isEmpty();
  if (asked) {
    const ExportFileChoice choice = ChooseExportFile(this, tr("Export 3D Object File"), Proposal(), kObjectFilters);
    if (choice.path.isEmpty()) return;
    path = choice.path;
    filter = choice.selectedFilter;
  }
  WriteSettingString("Implant", "ObjectsSavePath", path);
  const bool ascii = filter.contains(QLatin1String("ASCII"));
  const bool obj = filter.contains(QLatin1String("OBJ(*.obj)"));
  items->overwriteMode = 1;
  {
    BusyCursor busy;
    if (obj) {
      TRenderWindow* view = window->GetRenderWindow();
      vtkRenderer* scene = view ? view->GetRenderer() : nullptr;
      const QString prefix = WithoutExtension(path, ".obj");
      if (view && view->GetVTKRenderWindow() && scene) {
        if (VisibleMeshes(scene) == 0) {
          // The volume alone is no mesh: say so rather than write an empty scene.
          vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                            tr("There is no visible object to export."));
        } else if (!WriteSceneOBJ(view->GetVTKRenderWindow(), scene, prefix)) {
          vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                            QStringLiteral("Can not save file:") + prefix + QStringLiteral(".obj"));
        } else if (asked) {
          ReportWrittenFiles({prefix + ".obj", prefix + ".mtl"});
        }
      }
    } else {
      // Mode 3 writes the parts the separate-objects command built, each object on its own.
      // "Export to STL File" (mode 2) also writes the shown objects into the file the user named.
      if (asked) items->writtenFiles.clear();
      const QString whole = mode == 2 ? WithoutExtension(path, ".stl") + ".stl" : QString();
      if (items->ExportGuideParts(WithoutExtension(path, ".stl"), mode, originalMesh, 1, ascii ? 1 : 0, whole) == 0) {
        vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                          tr("There is no visible object to export."));
      } else if (asked) {
        ReportWrittenFiles(items->writtenFiles);
      }
    }
  }
  WriteSettingString(QString(), "Export_STL_Folder", QFileInfo(path).absolutePath());
  WriteSettingInt("Custom", "EXPORT_STL", 1);
}

void TMainToolbar::ExportToSTL() {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  items->SetImplantsAndNervesVisible(false);
  TObject3D* model = qobject_cast<TObject3D*>(window->GetGuideSourceObject());
  for (int type : {_MODEL, _PROSTHESIS, _MESH_OBJECT}) {
    if (model) break;
    model = items->FindItemOfType(type);
  }
  if (model) model->SetVisible(1);
  items->ShowImplantsOnly(true, true);
  window->OnChangeItemCount(0);
  ExportObjects(2, QString());
}

void TMainToolbar::ExportToSTLFiles() { ExportObjects(1, QString()); }

void TMainToolbar::ExportEachObjectToSTLFiles() {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  const PartStates before(items);
  items->ShowSleeves(true);
  items->ShowGuideParts(true, false);
  items->ShowModelTools(true, false);
  ExportObjects(3, QString());
  before.Restore(items);
}

void TMainToolbar::ExportGroupsToSTLFiles() {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  const int kind = items->AskGuideExportKind();
  if (kind == 0) return;
  const bool milling = kind == 1;
  const PartStates before(items);
  items->ShowImplantsOnly(milling, milling);
  items->ShowGuideParts(milling, false);
  items->ShowSleeves(milling);
  items->ShowModelTools(false, false);
  items->SaveVisibility();

  const int layout = window->GetLayoutType();
  const QString currentGuideName =
      layout >= kTrayLayoutFirst && layout <= kTrayLayoutLast ? QStringLiteral("Tray") : QStringLiteral("Surgical Guide");
  std::vector<TObject3D*> guides;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item->IsDeleted()) continue;
    if (item->GetName() == currentGuideName && item->GetSubType() == _MESH_OBJECT) item->SetVisible(1);
    if (IsGuideName(item->GetName())) guides.push_back(item);
  }

  if (milling) {
    const ExportFileChoice choice = ChooseExportFile(this, tr("Export Guide to OBJ File"), Proposal(), "OBJ(*.obj)");
    if (!choice.path.isEmpty()) {
      WriteSettingString("Implant", "ObjectsSavePath", choice.path);
      BusyCursor busy;
      int n = 1;
      QStringList written;
      for (TObject3D* guide : guides) {
        items->SetImplantsAndNervesVisible(false);
        guide->SetVisible(1);
        const QString target = NumberedPath(choice.path, n, ".obj");
        if (items->WriteGuideOBJ(target, 0, nullptr)) written << target;
        ++n;
      }
      ReportWrittenFiles(written);
      WriteSettingString(QString(), "Export_Guide", QFileInfo(choice.path).absolutePath());
    }
  } else {
    const TCPRCurve* curve = items->GetCurrentCPR();
    if (curve && curve->GetJaw() == -1) items->turnGuideForPrinting = 1;
    const ExportFileChoice choice = ChooseExportFile(this, tr("Export 3D Object File"), Proposal(), kObjectFilters);
    if (!choice.path.isEmpty()) {
      int n = 1;
      items->writtenFiles.clear();
      for (TObject3D* guide : guides) {
        items->SetImplantsAndNervesVisible(false);
        guide->SetVisible(1);
        ExportObjects(2, NumberedPath(choice.path, n, ".stl"));
        ++n;
      }
      ReportWrittenFiles(items->writtenFiles);
    }
    items->turnGuideForPrinting = 0;
  }
  items->RestoreVisibility();
  before.Restore(items);
}

void TMainToolbar::ExportImplantsToTXT() {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items) return;
  const ExportFileChoice choice = ChooseExportFile(this, tr("Export to TXT File"), StartFolder(), "TXT(*.txt)");
  if (choice.path.isEmpty()) return;
  QString warning;
  QString error;
  if (!items->ExportImplantsTXT(choice.path, &warning, &error)) {
    GlobalLog("ExportImplantsToTXT: " + choice.path + ": " + error);
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"),
                      tr("The implant list could not be written to %1: %2").arg(QDir::toNativeSeparators(choice.path), error));
    return;
  }
  if (!warning.isEmpty()) vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), warning);
}

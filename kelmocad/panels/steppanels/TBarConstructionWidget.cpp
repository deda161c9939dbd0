/*
 * Connects the bar construction tool's four cross-section requests (edit, load from file, load
 * from library, save to library) to static handlers. The callbacks are installed when the tool
 * change finishes, or at the end of showing the panel if the running tool has none yet. Each
 * handler receives the bar part and a control point index and fetches the bar itself. Both load
 * paths end in ApplyBarCrossSection, while saving leaves the bar as it is and writes to the
 * library.
 */
#include "TBarConstructionWidget.h"

#include "BarCrossSectionSteps.h"
#include "TBarCrossSectionLibraryWidget.h"
#include "TEditBarCrossSectionWidget.h"
#include "xBarConstructionWidget.h"
#include "xCADRuntime.h"
#include "xCrossSectionsDatabase.h"
#include "xDocument.h"
#include "xIBar.h"
#include "xIBarReconstruction.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xLineCellOrder.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xParametricCrossSection.h"
#include "xPointSequences.h"
#include "xPolyLine2DLabel.h"
#include "ShapeFileToMesh.h"

#include <QFileDialog>
#include <QFileInfo>

#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <array>
#include <vector>

namespace {

using vl::cad::TellUser;

constexpr int kBarConstructionTool = 66;

const TSingleToolStepWidget::Form kForm{"BarConstructionWidget", kBarConstructionTool, 464, false, "activeToolWidget"};

// The dialogs cover the planner's main window (the document's window outside the planner).
QWidget* DialogParent() {
  if (QWidget* main = xKelmoCAD::Instance().GetMainWindow()) return main;
  xDocument* document = GetDocument();
  return document ? document->GetParentWidget() : nullptr;
}

// Passes a null part on as a null bar, so the handlers need one test for both.
xIBar* BarOf(xIBarReconstruction* part) { return part ? part->GetBar() : nullptr; }

QString ChooseFileByDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

// Coincident points merged, as VTK's cleaner does with its defaults.
void Clean(vtkPolyData* mesh) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(mesh);
  clean->Update();
  CopyMesh(clean->GetOutput(), mesh, true, false);
}

// The Custom section of a file's outline: one piece a line cell (in chain order), a single cell
// closed on itself; null when the file gives no points or no line cells.
std::unique_ptr<xParametricCrossSection> ReadOutline(const QString& path) {
  vtkNew<vtkPolyData> mesh;
  if (!ShapeFileToMesh(path.toUtf8().toStdString(), mesh, true)) return nullptr;
  // Cleaning first gives line cells that meet at equal coordinates a common point id, so that
  // their connection can be seen from the ids when they are put in order.
  Clean(mesh);
  OrderLineCells(mesh);
  Clean(mesh);
  // Tested after the cleaning, which drops unused points and turns a line collapsed to one point
  // into a vertex: a file that had lines may have none left.
  if (mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfLines() == 0) return nullptr;
  float centre[3];
  ComputePointsCentroid(mesh->GetPoints(), centre);
  vtkNew<vtkTransform> toOrigin;
  // Moves the outline's centre to the origin, wherever it was drawn in the file. A rectangle from
  // (10, 10) to (14, 12) has its centre at (12, 11), so its first corner lands on (-2, -1).
  toOrigin->Translate(-centre[0], -centre[1], -centre[2]);
  TransformMesh(mesh, toOrigin, false);
  xParametricCrossSection::ObjectList pieces;
  // Decides whether the outline gets closed. One cell with ids 0-1-2-3 gets its first point again
  // as a fifth; one with ids 0-1-2-0 is closed already and stays as it is. With two or more cells,
  // each piece keeps its own ends.
  const bool single = mesh->GetNumberOfLines() == 1;
  vtkNew<vtkIdList> ids;
  vtkCellArray* lines = mesh->GetLines();
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    std::vector<std::array<float, 3>> points;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      mesh->GetPoint(ids->GetId(k), p);
      points.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    // A single edge is the whole outline: closed (once: a loop the file closed already stays so).
    if (single && points.size() > 1 && ids->GetId(0) != ids->GetId(ids->GetNumberOfIds() - 1))
      points.push_back(points.front());
    pieces.push_back(std::make_unique<xPolyLine2DLabel>(points));
  }
  auto section = std::make_unique<xParametricCrossSection>(pieces);
  section->Update();
  return section;
}

bool HoldsSection(const xIBar& bar, int index) {
  // With three control points the indices 0 to 2 pass, while -1 and 3 are refused.
  return index >= 0 && index < static_cast<int>(bar.ControlPoints.size());
}

}  // namespace

// The part goes two ways: in the bag to the tool, and into barPart for the callbacks installed
// later.
TBarConstructionWidget::TBarConstructionWidget(xIBarReconstruction* part, QWidget* parent)
    : TSingleToolStepWidget(kForm, ReconstructionBag(part), nullptr, parent), barPart(part) {}

TBarConstructionWidget::~TBarConstructionWidget() = default;

void TBarConstructionWidget::OnToolChangeFinished(IxToolChangeEvent*, int tool, int) {
  // Other tools' changes, and changes that finish while the panel is hidden, must not install
  // anything.
  if (!isVisible() || tool != kBarConstructionTool || !GetDocument()) return;
  InstallCrossSectionCallbacks();
}

void TBarConstructionWidget::showEvent(QShowEvent* event) {
  // The base class starts the tool, so the active widget can be looked up only afterwards.
  TSingleToolStepWidget::showEvent(event);
  xInputMode* mode = GetInputMode();
  auto* tool = mode ? dynamic_cast<xBarConstructionWidget*>(mode->GetActiveWidget()) : nullptr;
  // The four callbacks are set together, so an empty editCallback stands for all of them. This
  // covers a tool that is active by now but was not served by OnToolChangeFinished.
  if (tool && !tool->editCallback && GetDocument()) InstallCrossSectionCallbacks();
}

void TBarConstructionWidget::InstallCrossSectionCallbacks() {
  xInputMode* mode = GetInputMode();
  auto* tool = mode ? dynamic_cast<xBarConstructionWidget*>(mode->GetActiveWidget()) : nullptr;
  // The active widget may belong to another tool or be absent; the cast then gives null and
  // nothing is installed.
  if (!tool) return;
  // Only the bar part travels with the handlers: the panel may go while the tool stays.
  xIBarReconstruction* part = barPart;
  tool->editCallback = [part](int index) { EditCrossSection(part, index); };
  tool->fileCallback = [part](int index) { LoadCrossSectionFromFile(part, index); };
  tool->libraryCallback = [part](int index) { LoadCrossSectionFromLibrary(part, index); };
  tool->saveCallback = [part](int index) { SaveCrossSectionToLibrary(part, index); };
}

void TBarConstructionWidget::EditCrossSection(xIBarReconstruction* part, int index) {
  TEditBarCrossSectionWidget editor(part, index, DialogParent());
  editor.Edit();
}

TBarConstructionWidget::FileChooser& TBarConstructionWidget::CrossSectionFileChooser() {
  // One chooser for the whole program, returned by reference so that it can be replaced, for
  // example by a function that answers a fixed path without a dialog. An empty chooser counts as a
  // cancelled dialog.
  static FileChooser chooser = ChooseFileByDialog;
  return chooser;
}

void TBarConstructionWidget::LoadCrossSectionFromFile(xIBarReconstruction* part, int index) {
  xIBar* bar = BarOf(part);
  xDocument* document = GetDocument();
  if (!bar || !HoldsSection(*bar, index) || !GetCrossSectionsDatabase() || !document) return;
  // The last folder; the document keeps it in the current CAD mode's group as
  // "ImportCrossSection_LastUsed".
  const QString group = QStringLiteral("ImportCrossSection"), key = QStringLiteral("LastUsed");
  const QString folder = document->readString ? document->readString(group, key, QString()) : QString();
  const FileChooser& choose = CrossSectionFileChooser();
  const QString path = choose ? choose(document->GetParentWidget(), QObject::tr("Import Cross-section"), folder,
                                       QObject::tr("2D CAD (*.igs *.iges *.stp *.step)"))
                              : QString();
  if (path.isEmpty()) return;
  // Stored before the outline is read, so the next dialog opens in this folder even when the file
  // proves invalid.
  if (document->writeString) document->writeString(group, key, QFileInfo(path).absolutePath());
  std::unique_ptr<xParametricCrossSection> section = ReadOutline(path);
  if (!section) {
    TellUser(QObject::tr("Invalid cross-section!"), QObject::tr("Error"));
    return;
  }
  vl::cad::ApplyBarCrossSection(*bar, index, *section, false);
}

void TBarConstructionWidget::LoadCrossSectionFromLibrary(xIBarReconstruction* part, int index) {
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  if (!library) return;
  // Must come before the emptiness test, which would otherwise judge what the library held
  // earlier.
  library->Load();
  if (library->GetEntries().empty()) {
    TellUser(QObject::tr("Cross-section library is empty!"), QObject::tr("Error"));
    return;
  }
  std::unique_ptr<xParametricCrossSection> section;
  {
    // The inner scope destroys the dialog before the section is applied; the chosen section
    // outlives it in the outer variable.
    TBarCrossSectionLibraryWidget dialog(DialogParent());
    section = dialog.ChooseCrossSection();
  }
  // Fetched after the dialog has closed, so the pointer is the one the part holds now.
  xIBar* bar = BarOf(part);
  if (!section || !bar) return;
  section->Update();
  vl::cad::ApplyBarCrossSection(*bar, index, *section, false);
}

void TBarConstructionWidget::SaveCrossSectionToLibrary(xIBarReconstruction* part, int index) {
  xIBar* bar = BarOf(part);
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  if (!bar || !HoldsSection(*bar, index) || !library) return;
  library->Load();
  xDocument* document = GetDocument();
  QWidget* parent = document ? document->GetParentWidget() : nullptr;
  QString proposal = QObject::tr("Section");
  // Repeats until a name is accepted or the user cancels. An empty name brings back the last
  // proposal, a taken one becomes the proposal so that it can be amended: after "Section" is
  // refused, the user starts from "Section" again.
  for (;;) {
    QString name = proposal;
    if (!TBarCrossSectionLibraryWidget::AskName(parent, QObject::tr("Name:"), name)) return;
    if (name.isEmpty()) {
      TellUser(QObject::tr("Invalid name!"), QObject::tr("Error"));
      continue;
    }
    // A name stored under another entry's file name would overwrite that entry's files.
    if (library->Contains(name) || library->IsFileNameTaken(name)) {
      TellUser(QObject::tr("Cross-section with the given name already exists!"), QObject::tr("Error"));
      proposal = name;
      continue;
    }
    xParametricCrossSection section = bar->GetCrossSection(index);
    if (!library->AddCrossSection(name, section))
      TellUser(QObject::tr("The cross-section could not be saved: check that the library folder may be changed."),
               QObject::tr("Error"));
    // Reached after a failed save as well: the user gets the message, but is not asked for another
    // name.
    return;
  }
}

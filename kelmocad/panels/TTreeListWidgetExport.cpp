// TTreeListWidget: the meshes of the context row as binary STL files ("Export To STL", "Export
// To Nesting") and as the planner's object "Setup/Waxup" ("Export To Planner").

#include "TTreeListWidget.h"

#include "IxPlannerScene.h"
#include "MessageSink.h"
#include "SaveStlFile.h"
#include "StlExportNames.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xVisualObject.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelSurface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <iterator>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTreeListWidget", text); }

const QString kPlannerObjectName = QStringLiteral("Setup/Waxup");

bool IsExportable(int kind) { return kind != 51 && kind != 52 && kind != 53; }

// Scans and other data brought in from outside: their placement is where the data was put after
// loading, so undoing it gives the coordinates of the file they came from.
bool IsLoadedData(int kind) {
  static constexpr int kinds[] = {0, 1, 12, 13, 47, 48, 49, 50, 53, 66};
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

vtkTransform* OwnKeepTransform(const xVisualObject& object) {
  return object.GetExportTransform() ? object.GetExportTransform() : object.GetTransformInv();
}

// What takes an object's world mesh to the original data position.  A designed object (a crown, an
// abutment, a screw access...) often carries a construction frame of its own, a library tooth's
// placement say; undoing that would put every such object on the origin.  It was designed on the
// scan, so it goes back with its jaw's scan; with no scan it stays where the world has it (null).
vtkTransform* KeepPositionTransform(const xVisualObject& object, xDocument& document) {
  if (object.GetExportTransform() || IsLoadedData(object.GetKind())) return OwnKeepTransform(object);
  const xVisualObject* scan = nullptr;
  for (const auto& candidate : document.GetObjects()) {
    if (!candidate || candidate->GetKind() != 0) continue;
    if (candidate->IsMaxilla() == object.IsMaxilla()) return OwnKeepTransform(*candidate);
    if (!scan) scan = candidate.get();
  }
  return scan ? OwnKeepTransform(*scan) : nullptr;
}

bool HasTriangles(vtkPolyData* mesh) { return mesh->GetNumberOfPoints() > 0 && mesh->GetNumberOfCells() > 0; }

// The object's surface in the world: a mesh as it is, a volume (a bone, a graft) as its zero level,
// closed where its material reaches the end of its grid so that the file holds a solid.
void WorldSurface(xVisualObject& object, vtkPolyData* out) {
  if (const auto* label = dynamic_cast<const xMeshLabel*>(&object))
    label->GetWorldMesh(out);
  else if (auto* volume = dynamic_cast<xVolumeLabel*>(&object))
    VolumeLabelSurface(*volume, out, true);
  else
    out->Initialize();
}

void SayNothingToExport(QWidget* parent, const QString& title) {
  vl::MessageRequest message;
  message.kind = vl::MessageKind::Information;
  message.parent = parent;
  message.title = title;
  message.text = Tr("There is no object here that can be exported to STL.");
  vl::ShowMessage(message);
}

QString AskSaveFile(QWidget* parent, const QString& suggestion) {
  QFileDialog dialog(parent, Tr("Select File"), suggestion, Tr("STL File (*.stl)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without suffix still gets an STL file of that name.
  dialog.setDefaultSuffix(QStringLiteral("stl"));
  dialog.selectFile(suggestion);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TTreeListWidget::SetSaveFileChooser(SaveFileChooser chooser) { saveFileChooser = std::move(chooser); }

void TTreeListWidget::ExportToStl(bool nesting) {
  xDocument* document = GetDocument();
  if (!document) return;
  if (!GetContextRow()) return;
  std::vector<xVisualObject*> objects = CollectContextObjects();
  const QString title = Tr("STL Export");
  // Only surfaces are written: a group that holds only an implant would otherwise take the user
  // through both questions and then write nothing without a word.
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [](const xVisualObject* object) { return !IsExportable(object->GetKind()); }),
                objects.end());
  if (objects.empty()) {
    SayNothingToExport(this, title);
    return;
  }
  const std::vector<QPointer<xVisualObject>> watched(objects.begin(), objects.end());

  const QString question = Tr("Do you want to keep original data position?");
  // Asked as a question: a box with OK alone could never answer Yes, and the position would never be kept.
  const bool keepPosition = document->ask && document->ask(question, title, true) == QMessageBox::Yes;

  const xVisualObject* first = objects.front();
  const QString suggestion =
      QDir::currentPath() + QLatin1Char('/') +
      vl::cad::SafeFileNamePart(vl::cad::KindAbbreviation(first->GetKind()) + QLatin1Char('_') + first->GetName()) +
      QStringLiteral(".stl");
  const QString answer = saveFileChooser ? saveFileChooser(this, suggestion) : AskSaveFile(this, suggestion);
  if (answer.isEmpty() || !GetDocument()) return;
  const QString chosen = vl::cad::WithStlSuffix(answer);

  const bool several = objects.size() > 1;
  QStringList unwritten, empty;
  QSet<QString> used;
  for (const QPointer<xVisualObject>& object : watched) {
    if (!object || !IsExportable(object->GetKind())) continue;
    const QString path = several ? vl::cad::UnusedPath(vl::cad::SiblingStlPath(
                                                           chosen, vl::cad::KindAbbreviation(object->GetKind()),
                                                           object->GetName()),
                                                       used)
                                 : chosen;
    ExportObjectToStl(object, path, nesting, keepPosition, unwritten, empty);
  }
  // What was not written is said once, after the rest is on disk.
  QString report;
  if (!empty.isEmpty())
    report += Tr("These objects have no triangles and were not exported:") + QLatin1Char('\n') +
              empty.join(QLatin1Char('\n'));
  if (!unwritten.isEmpty()) {
    if (!report.isEmpty()) report += QStringLiteral("\n\n");
    report += Tr("These files could not be written:") + QLatin1Char('\n') + unwritten.join(QLatin1Char('\n'));
  }
  if (!report.isEmpty()) {
    vl::MessageRequest message;
    message.kind = vl::MessageKind::Warning;
    message.parent = this;
    message.title = title;
    message.text = report;
    vl::ShowMessage(message);
  }
}

void TTreeListWidget::ExportObjectToStl(xVisualObject* object, const QString& path, bool nesting, bool keepPosition,
                                        QStringList& unwritten, QStringList& empty) const {
  if (!object || !IsExportable(object->GetKind())) return;
  vtkNew<vtkPolyData> mesh;
  WorldSurface(*object, mesh);
  if (!HasTriangles(mesh)) {
    empty << object->GetName();
    return;
  }
  if (keepPosition) {
    // Back to the coordinates the data had when it was loaded.
    xDocument* document = GetDocument();
    vtkTransform* back = document ? KeepPositionTransform(*object, *document) : OwnKeepTransform(*object);
    if (back) TransformMesh(mesh, back, false);
  }
  if (nesting && object->IsMaxilla()) {
    // Upside down about the centre of its own bounding box.
    double bounds[6];
    mesh->GetBounds(bounds);
    const double centre[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
    vtkNew<vtkTransform> flip;
    flip->PostMultiply();
    flip->Translate(-centre[0], -centre[1], -centre[2]);
    flip->RotateWXYZ(180, 1, 0, 0);
    flip->Translate(centre[0], centre[1], centre[2]);
    TransformMesh(mesh, flip, false);
  }
  if (!WriteStlFile(path, mesh)) unwritten << QDir::toNativeSeparators(path);
}

void TTreeListWidget::ExportToPlanner() {
  if (!GetDocument()) return;
  const std::vector<xVisualObject*> objects = CollectContextObjects();
  if (objects.empty()) return;
  // World copies: the objects' own meshes are not touched.
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  std::vector<vtkPolyData*> meshes;
  for (xVisualObject* object : objects) {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    WorldSurface(*object, copy);
    copies.push_back(copy);
    meshes.push_back(copy);
  }
  vtkNew<vtkPolyData> appended;
  AppendMeshes(meshes, appended, false, true, false);
  if (!HasTriangles(appended)) return;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  IxPlannerScene* planner = cad.GetPlannerScene();
  vtkNew<vtkTransform> toPlanner;
  if (!planner || !cad.MakePlannerToCADTransform(toPlanner, true)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Export To Planner"),
                      Tr("The planner has no volume to take the objects."));
    return;
  }
  TransformMesh(appended, toPlanner, false);
  if (!planner->ReplacePlanningMesh(kPlannerObjectName, appended, {{1.0, 1.0, 1.0}}))
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Export To Planner"),
                      Tr("The planner could not take the objects."));
}

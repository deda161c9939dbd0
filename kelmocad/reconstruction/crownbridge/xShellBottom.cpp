#include "xShellBottom.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "TMeshBoolean.h"
#include "xBooleanOperandNames.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDistanceMapAligned.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshOffsetJob.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xProjectElements.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <functional>
#include <string>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write("xShellBottom: " + text);
}

// Behind the modal progress dialog on the GUI thread, directly anywhere else.
void RunJob(const std::function<void()>& task, const QString& title) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread())
    RunTaskWithProgressDialog(task, title);
  else
    task();
}

// The iso-surface of a distance volume at value, back in the mesh's frame, facing outwards.
bool IsoSurfaceBack(vtkImageData* image, vtkTransform* back, float value, vtkPolyData* out) {
  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(image, value, surface)) return false;
  vtkNew<vtkPoints> placed;
  back->TransformPoints(surface->GetPoints(), placed);
  surface->SetPoints(placed);
  // The volumes are closed to the end of their rows, so the surface is closed: its outside is
  // found whatever winding the iso-surface came with.
  FlipTriangles(surface);
  MakeOrientationConsistent(surface, out, true);
  return out->GetNumberOfPolys() > 0;
}

void Lighten(vtkPolyData* mesh, float ratio) {
  DecimateMesh(mesh, mesh, ratio, nullptr, true, "Mesh Simplify", 5.0f);
  CleanMesh(mesh, mesh, false, false, true, "Mesh Clean");
  // The collapses may fold a thin spot through itself; the booleans refuse such a body.
  vtkNew<vtkPolyData> repaired;
  if (RepairMesh(mesh, 0, repaired, false, true) && repaired->GetNumberOfPolys() > 0) mesh->ShallowCopy(repaired);
}

// The reason as the second half of a sentence: "The crown gave ..." becomes "the crown gave ...";
// a first word in capitals ("CGAL ...") keeps them.
QString ContinuingReason(const std::string& message) {
  QString reason = QString::fromStdString(UserTextOfBooleanMessage(message)).trimmed();
  if (reason.isEmpty()) return QObject::tr("the geometry gave no reason.");
  if (reason.size() > 1 && reason[0].isUpper() && reason[1].isLower()) reason[0] = reason[0].toLower();
  return reason;
}

// Each tooth's shell is built in turn and the first failure stops the rest: the message says
// which tooth it was, so the user knows which crown to look at.
void ReportFailure(const xToothInfo* tooth, const std::string& message) {
  const QString name = tooth ? tooth->GetFDIName() : QString();
  Log("the shell" + (tooth ? " of tooth " + name.toStdString() : std::string()) + " could not be built: " + message);
  const QString head = tooth ? QObject::tr("The shell of tooth %1 could not be built; ").arg(name)
                             : QObject::tr("The shell could not be built; ");
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"),
                    head + ContinuingReason(message) + QLatin1Char('\n') +
                        QObject::tr("The crown was left as it was."));
}

// How far below its rim the outer surface is closed (mm), and the distance within which points
// count as lying on the fit surface.
constexpr float kRimClosingLength = 0.01f;
// How far a rim whose fan folds is drawn in across the insertion axis before it is closed (mm).
constexpr float kRimInset = 0.05f;
constexpr double kProtectDistance = 1e-4;

}  // namespace

xShellBottom::xShellBottom(std::int32_t abutmentId, vtkPolyData* abutmentMesh, xToothInfo* tooth_)
    : xShellBottom(tooth_) {
  BottomLabelId = abutmentId;
  CopyMesh(abutmentMesh, BottomMesh, false, false);
}

xShellBottom::xShellBottom(xToothInfo* tooth_) : BottomMesh(vtkSmartPointer<vtkPolyData>::New()), tooth(tooth_) {}

xShellBottom::~xShellBottom() = default;

void xShellBottom::SetShellParameters(float thickness, float margin) {
  shellThickness = thickness;
  shellMargin = margin;
  parametersSet = true;
}

xMeshLabel* xShellBottom::GetAbutmentLabel() const { return BottomLabelId >= 0 ? FindDocumentMesh(BottomLabelId) : nullptr; }

bool xShellBottom::IsUpperJaw() const { return tooth && tooth->IsMaxilla(); }

QDomElement xShellBottom::WriteToothDescription(QDomDocument& /*doc*/, QDomElement& toothElement) const {
  return toothElement;
}

void xShellBottom::GetBottomWorldMesh(vtkPolyData* out) const { CopyMesh(BottomMesh, out, false, false); }

bool xShellBottom::Merge(bool /*anticipate*/, bool /*booleanMerge*/, bool /*removeBoundary*/) { return Build(); }

bool xShellBottom::ExtrudeShell(const xMeshLabel* crown, vtkPolyData* work, vtkPolyData* out, const float direction[3],
                                int resolution) const {
  if (!crown || !work || !out || shellThickness <= 0.0f) return false;
  crown->GetWorldMesh(work);
  if (work->GetNumberOfPolys() == 0) return false;
  // The rim carried on along the insertion axis, so that the hollow reaches below the margin and
  // the rim's cap cuts it open there.
  RunJob([&] { xMeshOffsetJob(work, direction, extrusionLength, false, xMeshOffsetJob::AllLoops, extrusionSteps).Run(false); },
         QObject::tr("Shell Extrude"));
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits = ComputeDistanceMapAlignedF(work, image, back, direction, shellThickness, margins,
                                                              resolution, true, QObject::tr("Shell Distance Map"));
  if (image->GetNumberOfPoints() == 0) return false;
  // Deep inside (beyond the map's reach) and all along the rows under the crown is hollow; the
  // rows' last voxels close the hollow where the volume ends.
  FixDistanceSignAlongRows(image, limits.second);
  SetLastVoxelAlongRows(image, limits.second);
  SmoothImageMasked(image, 3, nullptr);
  vtkNew<vtkPolyData> wall;
  if (!IsoSurfaceBack(image, back, -shellThickness, wall)) return false;
  Lighten(wall, decimationRatio);
  out->ShallowCopy(wall);
  return out->GetNumberOfPolys() > 0;
}

void xShellBottom::ExtrudeAbutment(vtkPolyData* out) const {
  if (!out || shellMargin == 0.0f) return;
  const xMeshLabel* abutment = GetAbutmentLabel();
  if (!abutment || BottomMesh->GetNumberOfPolys() == 0) return;
  vtkNew<vtkPolyData> grown;
  CopyMesh(BottomMesh, grown, false, false);
  double d[3];
  abutment->GetUndercutDir(d);
  const float df[3] = {float(d[0]), float(d[1]), float(d[2])};
  RunJob([&] { xMeshOffsetJob(grown, df, extrusionLength, true, xMeshOffsetJob::LongestLoop, extrusionSteps).Run(false); },
         QObject::tr("Abutment Extrude"));
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits = ComputeDistanceMapAligned(grown, image, back, d, shellMargin, margins,
                                                             distanceMapResolution, true,
                                                             QObject::tr("Abutment Distance Map"));
  if (image->GetNumberOfPoints() == 0) return;
  FixDistanceSignAlongRows(image, limits.second);
  SetLastVoxelAlongRows(image, limits.second);
  vtkNew<vtkPolyData> surface;
  if (!IsoSurfaceBack(image, back, shellMargin, surface)) return;
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(surface, largest);
  Lighten(largest, decimationRatio);
  CopyMesh(largest, out, false, false);
}

bool xShellBottom::BuildBottomPieces(vtkPolyData* innerWall, vtkPolyData* out, std::string* message) const {
  const xMeshLabel* abutment = GetAbutmentLabel();
  if (!abutment || !innerWall || !out || BottomMesh->GetNumberOfPolys() == 0) return true;
  // The abutment's body: its open rim carried on along -insertion and capped, so that it is a
  // solid the boolean can unite (an abutment already closed is taken as it is).
  vtkNew<vtkPolyData> body;
  CopyMesh(BottomMesh, body, false, false);
  float d[3];
  abutment->GetUndercutDirF(d);
  RunJob([&] { xMeshOffsetJob(body, d, extrusionLength, false, xMeshOffsetJob::LongestLoop, extrusionSteps).Run(true); },
         QObject::tr("Shell Bottom (1/2)"));
  vtkNew<vtkPolyData> united;
  const BooleanResult result =
      RunCarveBoolean(innerWall, body, united, nullptr, 0, true, "Shell Bottom (2/2)", false, false, nullptr, true);
  if (!result.ok) {
    Log("the inner wall could not be closed against the abutment: " + result.message);
    // The abutment's body, its rim carried on along the axis, is the boolean's second mesh.
    if (message)
      *message = WithOperandsNamed(result.message, QObject::tr("The shell's inner wall"), QObject::tr("The abutment"))
                     .toStdString();
    CopyMesh(innerWall, out, false, false);
    return false;
  }
  CopyMesh(united, out, false, false);
  return true;
}

bool xShellBottom::HollowOut(vtkPolyData* outer, vtkPolyData* innerWall, const float direction[3],
                             vtkPolyData* result, std::string* message) {
  vtkNew<vtkPolyData> closed;
  CopyMesh(outer, closed, false, false);
  // Each open rim closed by a flat fan a hair below it along the insertion axis, so that the outer
  // surface bounds a solid and stays as it is.
  if (HasBoundaryEdges(closed)) {
    xMeshOffsetJob(closed, direction, kRimClosingLength, false, xMeshOffsetJob::AllLoops, 1).Run(true);
    // A rim that turns back on itself for a step or two seen along the axis (a tuck the margin's
    // stitch can leave where the margin drops steeply) folds that fan through itself.  The rim is
    // then drawn in a hair across the axis first, which smooths the tuck away; the band lies
    // where the hollow cuts the shell open.
    if (TMeshBoolean::Inspect(closed).selfIntersecting) {
      vtkNew<vtkPolyData> drawnIn;
      CopyMesh(outer, drawnIn, false, false);
      if (xMeshOffsetJob(drawnIn, direction, kRimInset, true, xMeshOffsetJob::AllLoops, 1).Run(true) &&
          !TMeshBoolean::Inspect(drawnIn).selfIntersecting)
        closed->ShallowCopy(drawnIn);
    }
  }
  const BooleanResult cut =
      RunCarveBoolean(closed, innerWall, result, nullptr, 2, true, "Shell", false, false, nullptr, true);
  if (!cut.ok && message) *message = cut.message;
  if (!cut.ok) return false;
  // Where the hollow passes within a hair of the outer surface or of the abutment the corefined
  // pieces may fold through each other once their near points merge; the next cut would refuse
  // such a body.
  vtkNew<vtkPolyData> repaired;
  if (RepairMesh(result, 0, repaired, false, true) && repaired->GetNumberOfPolys() > 0) result->ShallowCopy(repaired);
  return true;
}

bool xShellBottom::Build() {
  xMeshLabel* abutment = GetAbutmentLabel();
  xMeshLabel* crown = GetMergedMesh();
  if (!abutment || !crown) return false;
  if (!parametersSet) {
    Log("no shell thickness or margin yet; nothing built");
    return false;
  }
  float d[3];
  abutment->GetUndercutDirF(d);
  vtkNew<vtkPolyData> work;
  vtkNew<vtkPolyData> wall;
  if (!ExtrudeShell(crown, work, wall, d, distanceMapResolution)) {
    ReportFailure(tooth, "The crown gave no inner wall.");
    return false;
  }
  vtkNew<vtkPolyData> pieces;
  std::string joinMessage;
  if (!BuildBottomPieces(wall, pieces, &joinMessage)) {
    ReportFailure(tooth, "The inner wall could not be closed against the abutment.\n" + joinMessage);
    return false;
  }
  if (pieces->GetNumberOfPolys() == 0) pieces->ShallowCopy(wall);
  vtkNew<vtkPolyData> outer;
  crown->GetWorldMesh(outer);
  vtkNew<vtkPolyData> shell;
  std::string message;
  // The failures name the booleans' operands as the user knows them.
  if (!HollowOut(outer, pieces, d, shell, &message)) {
    ReportFailure(tooth,
                  WithOperandsNamed(message, QObject::tr("The merged crown"), QObject::tr("The shell's inner wall")).toStdString());
    return false;
  }
  vtkNew<vtkPolyData> grown;
  ExtrudeAbutment(grown);
  if (grown->GetNumberOfPoints() > 0) {
    vtkNew<vtkPolyData> cut;
    const BooleanResult result =
        RunCarveBoolean(shell, grown, cut, nullptr, 2, true, "Cut Abtument", false, false, nullptr, true);
    if (!result.ok) {
      ReportFailure(tooth, WithOperandsNamed(result.message, QObject::tr("The shell"), QObject::tr("The abutment")).toStdString());
      return false;
    }
    shell->ShallowCopy(cut);
  }
  // The crown as it was before it was first shelled: a second build starts from the shell and
  // must not make the shell the way back.
  if (!CrownMergedMesh) CrownMergedMesh = vtkSmartPointer<vtkPolyData>::New();
  if (CrownMergedMesh->GetNumberOfPolys() == 0) CopyMesh(outer, CrownMergedMesh, false, false);
  ComputeMeshNormals(shell);
  crown->SetMesh(shell, true);
  // The fit surface (where the abutment cut and the inner wall lie) stays as built.
  crown->ProtectNearMesh(grown, false, kProtectDistance);
  crown->ProtectNearMesh(pieces, true, kProtectDistance);
  return true;
}

QDomElement xShellBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("ShellBottom"));
  parent.appendChild(element);
  WriteBaseKeys(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("BottomLabelId"), &BottomLabelId, 1);
  if (project) WritePolyDataElement(doc, element, QStringLiteral("BottomMesh"), BottomMesh, project);
  return element;
}

bool xShellBottom::ReadData(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  if (!ReadBaseKey(element, project, known)) return false;
  if (known) return true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("BottomLabelId")) return ReadValues(element, &BottomLabelId, 1, 4);
  const auto Mesh = [&](vtkSmartPointer<vtkPolyData>& mesh) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    if (!mesh) mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(read);
    return true;
  };
  if (tag == QLatin1String("BottomMesh")) return Mesh(BottomMesh);
  // A wrapper element is read through: its children land in this record.
  return ReadChildren(this, element, project, false);
}

// xDenture's finish: the surface at the minimal thickness over the model, the teeth reduced
// where they cross it, the optional coped denture and the sockets cut out of the base.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xDenture.h"
#include "xDentureMeshMove.h"

#include "RunCarveBoolean.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDistanceMapAligned.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshOffsetJob.h"
#include "xToothInfo.h"
#include "xVolumeLibrary.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

// The voxels on the volume's faces raised to at least value, so that an iso-surface below it is
// closed where it meets them (a boolean needs a closed body).
void CloseAtFaces(vtkImageData* image, double value) {
  int dims[3];
  image->GetDimensions(dims);
  auto* v = static_cast<double*>(image->GetScalarPointer());
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i)
        if (i == 0 || j == 0 || k == 0 || i == dims[0] - 1 || j == dims[1] - 1 || k == dims[2] - 1) {
          double& x = v[(vtkIdType(k) * dims[1] + j) * dims[0] + i];
          x = std::max(x, value);
        }
  image->Modified();
}

// The iso-surface of image at level, cleaned, facing out and simplified.
bool SurfaceAt(vtkImageData* image, float level, float ratio, const char* title, vtkPolyData* out) {
  if (!ExtractIsoSurface(image, level, out)) return false;
  CleanMesh(out, out, false, false, false, "Mesh Clean");
  FlipTriangles(out);
  DecimateMesh(out, out, ratio, nullptr, true, title, 5.0f);
  return out->GetNumberOfPolys() > 0;
}

// Whether most of the mesh's world points lie where the distance image (whose frame toWorld
// carries into the world) is below level, i.e. inside the surface extracted at level; a point
// outside the image counts as outside.
bool LiesUnder(vtkPolyData* mesh, vtkImageData* image, vtkLinearTransform* toWorld, double level) {
  if (mesh->GetNumberOfPoints() == 0 || image->GetNumberOfPoints() == 0) return false;
  vtkLinearTransform* toVolume = toWorld->GetLinearInverse();
  const auto* values = static_cast<const double*>(image->GetScalarPointer());
  vtkIdType under = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    toVolume->TransformPoint(mesh->GetPoint(i), p);
    const vtkIdType voxel = image->FindPoint(p);
    if (voxel >= 0 && values[voxel] < level) ++under;
  }
  return 2 * under > mesh->GetNumberOfPoints();
}

}  // namespace

std::vector<std::shared_ptr<xMeshLabel>> xDenture::FinalizeDenture() {
  std::vector<std::shared_ptr<xMeshLabel>> made;
  lastMessage.clear();
  lastCancelled = false;
  xDocument* document = GetDocument();
  xMeshLabel* model = GetModel();
  xMeshLabel* base = GetDentureBase();
  if (!document || !HasProviders() || !model || !base) return made;
  if (volume->GetNumberOfPoints() == 0 || volume->GetScalarType() != VTK_DOUBLE) {
    lastMessage = QObject::tr("The denture base has no volume to finish it from.");
    return made;
  }
  const auto refuse = [&made, this](const QString& message) {
    lastMessage = message;
    made.clear();
    return made;
  };
  // The boolean's own reason goes to the log, where the next failure can be traced to its input.
  const auto refuseBoolean = [&refuse](const QString& message, const BooleanResult& done) {
    if (xCADLog* log = GetCADLog())
      log->Write(QStringLiteral("xDenture::FinalizeDenture %1 %2")
                     .arg(message, QString::fromStdString(UserTextOfBooleanMessage(done.message)))
                     .toStdString());
    return refuse(message);
  };
  // A cancelled distance map ends the finish with nothing changed and no message.
  const auto stop = [&refuse, this] {
    if (xCADLog* log = GetCADLog()) log->Write("Finalize Denture Cancelled");
    lastCancelled = true;
    return refuse(QString());
  };
  const auto toothName = [](const xToothInfo* tooth) { return tooth->GetFDIName(); };
  const float clearance = parameters.TeethOffset;
  const float minimal = parameters.MinDentureThickness + parameters.Offset + parameters.TeethOffset;
  const std::vector<std::pair<xToothInfo*, xMeshLabel*>> teeth = PlacedTeeth();

  // The minimal-thickness surface: the model's distance at the minimal thickness, carried along
  // the volume's rows (against the insertion direction) so that it has no undercut the denture
  // could not be put on over, kept out of the model's clearance and closed at the volume's faces.
  vtkNew<vtkPolyData> minimalSurface;
  vtkNew<vtkImageData> distances;
  {
    vtkNew<vtkPolyData> jaw;
    model->GetWorldMesh(jaw);
    MoveDentureMesh(jaw, volumeTransform->GetLinearInverse());
    CopyImageData(volume, distances, false);
    if (IsCancelledDistanceMap(
            ComputeWeightedDistanceMap(distances, nullptr, jaw, minimal, false, QObject::tr("Min. Denture Thickness"))))
      return stop();
    LimitDistanceSlopeAlongRows(distances, 0.0);
    SmoothImageMasked(distances, 5, nullptr);
    if (protection->GetNumberOfPoints() == distances->GetNumberOfPoints() &&
        protection->GetScalarType() == VTK_DOUBLE) {
      const double band = 2 * GetMaxSpacing(distances);
      auto* v = static_cast<double*>(distances->GetScalarPointer());
      const auto* guard = static_cast<const double*>(protection->GetScalarPointer());
      vtkSMPTools::For(0, distances->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType i = b; i < e; ++i)
          if (guard[i] < band) v[i] = std::max(v[i], guard[i]);
      });
    }
    CloseAtFaces(distances, minimal + 1.0);
    if (!SurfaceAt(distances, minimal, kBaseSimplification, "Simplify Min. Denture Thickness", minimalSurface))
      return refuse(QObject::tr("The minimal thickness leaves no surface over the model."));
    MoveDentureMesh(minimalSurface, volumeTransform);
  }

  // The coped denture: the base with each tooth's stump (its offset surface carried down along
  // its insertion direction) cut out.
  std::shared_ptr<xMeshLabel> coped;
  if (parameters.ToothReductionCoping) {
    vtkNew<vtkPolyData> body;
    base->GetWorldMesh(body);
    for (const auto& [tooth, label] : teeth) {
      double down[3];
      label->GetUndercutDir(down);
      for (double& c : down) c = -c;
      vtkNew<vtkPolyData> crown;
      label->GetWorldMesh(crown);
      vtkNew<vtkImageData> map;
      vtkNew<vtkTransform> back;
      const float margins[6] = {0, 0, 0, 0, 0, 0};
      if (IsCancelledDistanceMap(ComputeDistanceMapAligned(crown, map, back, down, clearance, margins,
                                                           kToothMapSamples, true, QObject::tr("Tooth Distance Map"))))
        return stop();
      // Carried out along the insertion direction to the map's far face, where the surface stays
      // open; its rim there is drawn on out by the coping's extrusion and closed, so that the
      // stump is a body reaching well beyond the tooth: the socket it leaves opens outwards and
      // the coping goes in along its direction.
      LimitDistanceSlopeAlongRows(map, 0.0);
      vtkNew<vtkPolyData> stump;
      if (!SurfaceAt(map, clearance, kToothSimplification, "Simplify Tooth", stump)) continue;
      MoveDentureMesh(stump, back);
      const float along[3] = {float(down[0]), float(down[1]), float(down[2])};
      if (!xMeshOffsetJob(stump, along, kCopingExtrusion, false, xMeshOffsetJob::AllLoops, 5).Run(true))
        return refuse(QObject::tr("The stump of tooth %1 could not be drawn out for the coped denture.").arg(toothName(tooth)));
      vtkNew<vtkPolyData> cut;
      const BooleanResult done = RunCarveBoolean(body, stump, cut, nullptr, 2, true, "Cut Tooth", false, false, nullptr, true);
      if (!done.ok)
        return refuseBoolean(QObject::tr("The stump of tooth %1 could not be cut from the coped denture.").arg(toothName(tooth)), done);
      body->DeepCopy(cut);
    }
    coped = std::make_shared<xMeshLabel>(*base, document->NextObjectId());
    coped->SetName(QObject::tr("Denture Coped"));
    coped->SetKind(kCopedKind);
    coped->ResetColor();
    coped->SetMesh(body, true);
  }

  // The teeth that cross the minimal-thickness surface, reduced to it (a later tooth of the same
  // number replaces an earlier one).
  std::map<int, std::shared_ptr<xMeshLabel>> reduced;
  QStringList sunk;
  for (const auto& [tooth, label] : teeth) {
    vtkNew<vtkPolyData> crown;
    label->GetWorldMesh(crown);
    vtkNew<vtkPolyData> cut;
    vtkNew<vtkPolyData> edges;
    const BooleanResult done =
        RunCarveBoolean(crown, minimalSurface, cut, edges, 2, true, "Reduce Tooth", false, false, nullptr, true);
    if (!done.ok)
      return refuseBoolean(QObject::tr("Tooth %1 could not be reduced to the denture's minimal thickness.").arg(toothName(tooth)), done);
    if (edges->GetNumberOfPoints() == 0 || cut->GetNumberOfPolys() == 0) {
      if (LiesUnder(crown, distances, volumeTransform, minimal)) sunk << toothName(tooth);
      continue;
    }
    auto crownLabel = std::make_shared<xMeshLabel>(*label, document->NextObjectId());
    // Named apart from the tooth it was cut from: both stand side by side in the object lists.
    crownLabel->SetName(QObject::tr("%1 Reduced").arg(label->GetName()));
    crownLabel->SetKind(kReducedCrownKind);
    crownLabel->SetMesh(cut, true);
    reduced[tooth->GetId()] = crownLabel;
  }

  // A tooth wholly under the minimal-thickness surface stands inside the jaw (the surface lies
  // only the minimal thickness over it, far less than a tooth's height): it would be neither
  // reduced nor carried by the base, only leave a hollow in it, so the finish waits until the
  // tooth is put on the ridge.
  if (sunk.size() == 1)
    return refuse(QObject::tr("Tooth %1 lies inside the jaw model, below the denture's minimal thickness, and cannot "
                              "be reduced; move it onto the ridge in \"Teeth Placement\" and finish again.")
                      .arg(sunk.front()));
  if (!sunk.isEmpty())
    return refuse(QObject::tr("Teeth %1 lie inside the jaw model, below the denture's minimal thickness, and cannot "
                              "be reduced; move them onto the ridge in \"Teeth Placement\" and finish again.")
                      .arg(sunk.join(QStringLiteral(", "))));

  // The sockets: each tooth (its reduced crown where it has one) grown by the teeth's clearance
  // and cut out of the base.
  vtkNew<vtkPolyData> sockets;
  base->GetWorldMesh(sockets);
  for (const auto& [tooth, label] : teeth) {
    const auto found = reduced.find(tooth->GetId());
    xMeshLabel* shown = found != reduced.end() ? found->second.get() : label;
    vtkNew<vtkPolyData> socket;
    shown->GetWorldMesh(socket);
    if (!OffsetMeshByDistanceMap(socket, clearance, true, 0.0f, false, kToothMapSamples, QObject::tr("Tooth Distance Map")))
      return refuse(QObject::tr("The socket of tooth %1 could not be made.").arg(toothName(tooth)));
    DecimateMesh(socket, socket, kToothSimplification, nullptr, true, "Simplify Tooth", 5.0f);
    vtkNew<vtkPolyData> cut;
    const BooleanResult done =
        RunCarveBoolean(sockets, socket, cut, nullptr, 2, true, "Cut Tooth From Denture", false, false, nullptr, true);
    if (!done.ok) return refuseBoolean(QObject::tr("Tooth %1 could not be cut from the denture base.").arg(toothName(tooth)), done);
    sockets->DeepCopy(cut);
  }

  // Only now does anything change: a failure above leaves the base and the record as they were.
  vtkNew<vtkPolyData> before;
  base->GetWorldMesh(before);
  finalizedDenture->DeepCopy(before);
  base->SetMesh(sockets, true);
  if (coped) {
    dentureCopedId = coped->GetId();
    made.push_back(coped);
  }
  for (const auto& entry : reduced) {
    reducedCrownIds[entry.first] = entry.second->GetId();
    made.push_back(entry.second);
  }
  return made;
}

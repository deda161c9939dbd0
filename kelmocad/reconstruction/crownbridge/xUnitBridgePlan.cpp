// TBB before Qt: Qt's emit macro breaks TBB's headers.
#include <tbb/parallel_for.h>

#include "xUnitBridgePlan.h"

#include "xBoundarySubdivision.h"
#include "xMeshFlaps.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xCrownConnector.h"
#include "xCrownOpening.h"
#include "xLineSelection.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"
#include "xProfileBands.h"
#include "xRunWithProgress.h"

#include <QObject>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <string>

namespace {

xMeshLabel* FindLabel(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

// A point on the left (side 0) or right (side 1) open end of a reduced connection tube: the tube
// holds its rows column by column, so point 0 starts its first row and point rows - 1 ends the
// first column at its last row.  Subdividing the ends later adds points and keeps these.
bool TubeEndPoint(vtkPolyData* tube, int side, double point[3]) {
  const vtkIdType rows = xCrownConnector::SplineSamples - 2;
  if (tube->GetNumberOfPoints() < 3 * rows) return false;
  tube->GetPoint(side == 0 ? 0 : rows - 1, point);
  return true;
}

// Whether Build left the connector its contours and reduced connection surface.
bool IsShaped(const xCrownConnector& connector) {
  const auto points = [](vtkPolyData* mesh) { return mesh ? mesh->GetNumberOfPoints() : vtkIdType(0); };
  return connector.ConnectionPoints.size() == 3 && points(connector.LeftContour) >= 3 &&
         points(connector.RightContour) >= 3 && connector.ReducedConnectionMesh &&
         connector.ReducedConnectionMesh->GetNumberOfPolys() > 0;
}

}  // namespace

xUnitBridgePlan::xUnitBridgePlan(const std::vector<xCrownConnector*>& list) : connectors(list) {
  int unit = -1;
  for (xCrownConnector* connector : connectors) {
    if (!connector) continue;
    if (!connector->IsEnabled()) {
      ++unit;
      continue;
    }
    if (unit == -1) unit = 0;
    units[unit].push_back(connector);
  }
}

std::vector<xMeshLabel*> xUnitBridgePlan::GetSingleCrowns() const {
  std::vector<int> inBridges, seen;
  for (const auto& unit : units)
    for (const xCrownConnector* connector : unit.second) {
      inBridges.push_back(connector->LeftId);
      inBridges.push_back(connector->RightId);
    }
  const auto contains = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  std::vector<xMeshLabel*> singles;
  for (const xCrownConnector* connector : connectors) {
    if (!connector) continue;
    for (int id : {connector->LeftId, connector->RightId}) {
      if (id < 0 || contains(inBridges, id) || contains(seen, id)) continue;
      seen.push_back(id);
      if (xMeshLabel* crown = FindLabel(id)) singles.push_back(crown);
    }
  }
  return singles;
}

QString xUnitBridgePlan::CreateUnitBridge(const Unit& bridge, vtkPolyData* out, QString& error) {
  error.clear();
  out->Initialize();
  if (bridge.empty()) return {};
  const xMeshLabel* first = bridge.front()->GetLeftCrown();
  const xMeshLabel* last = bridge.back()->GetRightCrown();
  const QString name = (first ? first->GetName() : QString()) + "-" + (last ? last->GetName() : QString());

  // The working sets: world copies of the n + 1 crowns, copies of the n reduced tubes and the
  // 2n contours (left and right of each connector).
  const size_t n = bridge.size();
  std::vector<vtkSmartPointer<vtkPolyData>> crowns, tubes, bands;
  std::vector<vtkSmartPointer<vtkPoints>> contours;
  for (size_t j = 0; j <= n; ++j) {
    const xMeshLabel* crown = j == 0 ? first : bridge[j - 1]->GetRightCrown();
    if (!crown || !crown->GetMesh() || crown->GetMesh()->GetNumberOfPolys() == 0) {
      error = QObject::tr("A crown of the unit bridge %1 is missing.").arg(name);
      return name;
    }
    crowns.push_back(vtkSmartPointer<vtkPolyData>::New());
    crown->GetWorldMesh(crowns.back());
  }
  for (const xCrownConnector* connector : bridge) {
    if (!IsShaped(*connector)) {
      error = QObject::tr("The connector %1 has no connection surface.").arg(connector->GetName());
      return name;
    }
    tubes.push_back(vtkSmartPointer<vtkPolyData>::New());
    tubes.back()->DeepCopy(connector->ReducedConnectionMesh);
    for (vtkPolyData* contour : {connector->LeftContour.Get(), connector->RightContour.Get()}) {
      contours.push_back(vtkSmartPointer<vtkPoints>::New());
      contours.back()->SetDataTypeToFloat();
      contours.back()->DeepCopy(contour->GetPoints());
    }
    for (int s = 0; s < 2; ++s) bands.push_back(vtkSmartPointer<vtkPolyData>::New());
  }

  QString failure;
  const auto job = [&] {
    std::vector<vtkSmartPointer<vtkPoints>> rims(2 * n);
    // Opening the crowns: each crown loses the contact patch inside its contour and keeps the
    // rest; its new rim replaces the contour.  Crowns are independent, so they are opened in
    // parallel, each at its left side (the right end of connector k - 1) and then its right side.
    std::vector<QString> failures(n + 1);
    tbb::parallel_for(size_t(0), n + 1, [&](size_t k) {
      // The crown's left side (the right end of connector k - 1), then its right side.
      std::vector<xCrownOpening> openings;
      std::vector<size_t> ends;
      for (int s = 1; s >= 0; --s) {
        if (s == 1 && k == 0) continue;
        const size_t j = s == 1 ? k - 1 : k;
        if (j >= n) continue;
        openings.push_back({contours[2 * j + s], bridge[j]->ConnectionPoints[s == 0 ? 0 : 2]});
        ends.push_back(2 * j + size_t(s));
      }
      std::vector<vtkSmartPointer<vtkPoints>> opened;
      size_t failed = 0;
      const xCrownOpeningResult result = OpenCrownAlongContours(crowns[k], openings, opened, failed);
      if (result != xCrownOpeningResult::Opened) {
        const QString connector = bridge[ends[failed] / 2]->GetName();
        failures[k] = result == xCrownOpeningResult::NoRim
                          ? QObject::tr("The crown opened along the connector %1 has no rim.").arg(connector)
                          : QObject::tr("The crown could not be opened along the connector %1.").arg(connector);
        return;
      }
      for (size_t i = 0; i < ends.size(); ++i) rims[ends[i]] = opened[i];
    });
    const auto takeFirst = [&failure](const std::vector<QString>& texts) {
      for (const QString& text : texts)
        if (failure.isEmpty() && !text.isEmpty()) failure = text;
    };
    takeFirst(failures);
    if (!failure.isEmpty()) return;
    // Joining: a band from each rim to its side's end of its connector's tube.  A connector's
    // bands touch only its own tube and rims, so the connectors are joined in parallel.
    std::vector<QString> joins(n);
    tbb::parallel_for(size_t(0), n, [&](size_t j) {
      for (int s = 0; s < 2; ++s) {
        const xCrownConnector& connector = *bridge[j];
        vtkPoints* rim = rims[2 * j + s];
        // The end is found by a point the tube itself has on it: where the crowns overlap, the
        // connection points cross and the contour's start can lie nearer the other end.
        double endPoint[3];
        auto end = vtkSmartPointer<vtkPoints>::New();
        if (!TubeEndPoint(tubes[j], s, endPoint) || !NearestBoundaryLoop(tubes[j], endPoint, end)) {
          joins[j] = QObject::tr("The connection surface of the connector %1 is not open at its ends.").arg(connector.GetName());
          return;
        }
        if (end->GetNumberOfPoints() < rim->GetNumberOfPoints()) {
          // The tube's end gets the rim's spacing so that the band's triangles stay even.
          ClosePointLoop(rim);
          ClosePointLoop(end);
          const float spacing = PolylineLength(rim, false) / float(rim->GetNumberOfPoints());
          OpenPointLoop(rim);
          OpenPointLoop(end);
          SubdivideBoundaryToSpacing(tubes[j], end, spacing);
          NearestBoundaryLoop(tubes[j], endPoint, end);
        }
        const Vec3f& centre = connector.ConnectionPoints[s == 0 ? 0 : 2];
        const Vec3f& normal = s == 0 ? connector.LeftNormal : connector.RightNormal;
        const Vec3f& reference = s == 0 ? connector.LeftTangent : connector.RightTangent;
        std::vector<vtkPoints*> pair{rim, end};
        OrientLoopsInPlane(pair, centre.data(), normal.data(), reference.data(), s == 0, true);
        ClosePointLoop(rim);
        ClosePointLoop(end);
        LoftBetweenPolylines(rim, end, bands[2 * j + s], false);
      }
    });
    takeFirst(joins);
    if (!failure.isEmpty()) return;
    // Assembly: tubes, crowns, bands, merged; normals ordered consistently.
    std::vector<vtkPolyData*> parts;
    for (const auto* set : {&tubes, &crowns, &bands})
      for (const auto& mesh : *set) parts.push_back(mesh);
    // Appended as they are, then merged by the merge map of CleanMesh: the same points merge and
    // are numbered as with the append's own clean pass, without a locator search per point.
    AppendMeshes(parts, out, false, true, false);
    CleanMesh(out, out, false, false, false, std::string());
    // A crown may bring flaps (two triangles on the same corners glued along non-manifold
    // edges, where its surface folded onto itself): they go, and the orientation is passed on
    // only across edges of two triangles, so that a crowded edge left over cannot turn a part
    // of the bridge inside out.
    RemoveFlaps(out);
    OrientAcrossManifoldEdges(out, out);
    ComputeMeshNormals(out);
  };
  bool thrown = false;
  RunTaskWithProgressDialog(job, QObject::tr("Create unit bridge"), &thrown);
  if (thrown && failure.isEmpty()) failure = QObject::tr("The unit bridge %1 could not be built.").arg(name);
  if (failure.isEmpty() && HasBoundaryEdges(out))
    failure = QObject::tr("The unit bridge %1 is not closed: its crowns and connectors do not meet.").arg(name);
  if (!failure.isEmpty()) {
    error = failure;
    out->Initialize();
  }
  return name;
}

#include "xCrownBottom.h"

#include "xBoundaryStitcher.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xCementGap.h"
#include "xDistanceMapAligned.h"
#include "xDocument.h"
#include "xGeodesicDistances.h"
#include "xLoadProject.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xMarginLineBorder.h"
#include "xMinimalThickness.h"
#include "xPointSequences.h"
#include "xProfileBands.h"
#include "xToothInfo.h"
#include "xToothLibrary.h"

#include <QCoreApplication>
#include <QThread>

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkLinearTransform.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <cstdint>

namespace {

// A die whose centre lies within this share of the margin's radius of the margin's plane is flat.
constexpr double kFlatDieRise = 0.1;

// Labels made on a job's worker live on in the document, on the GUI thread.
void HandToGuiThread(xMeshLabel& label) {
  if (QCoreApplication* app = QCoreApplication::instance())
    if (label.thread() != app->thread()) label.moveToThread(app->thread());
}

int NewObjectId() {
  xDocument* document = GetDocument();
  return document ? document->NextObjectId() : -1;
}

// Geodesic distances beyond this are of no interest: the tight band is a few millimetres.
constexpr float kWeightLimit = 100.0f;

// The share of the mesh's points (at most about 4000 of them, evenly by index) that fall inside
// the closed loop seen along the loop's axis; 0 for a mesh without points.
double ShareInsideLoop(vtkPolyData* mesh, vtkPoints* loop) {
  if (!mesh || mesh->GetNumberOfPoints() == 0 || loop->GetNumberOfPoints() < 3) return 0.0;
  float centre[3];
  ComputePointsCentroid(loop, centre);
  float axis[3] = {0, 0, 0};
  ComputeLoopAxis(loop, centre, axis);
  if (vtkMath::Normalize(axis) == 0.0f) return 0.0;
  float u[3];
  float v[3];
  vtkMath::Perpendiculars(axis, u, v, 0.0);
  auto Plane = [&](const double p[3]) {
    const float d[3] = {float(p[0]) - centre[0], float(p[1]) - centre[1], float(p[2]) - centre[2]};
    return std::array<double, 2>{vtkMath::Dot(d, u), vtkMath::Dot(d, v)};
  };
  std::vector<std::array<double, 2>> polygon;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) polygon.push_back(Plane(loop->GetPoint(i)));
  const vtkIdType count = mesh->GetNumberOfPoints();
  const vtkIdType stride = std::max<vtkIdType>(1, count / 4000);
  vtkIdType tested = 0;
  vtkIdType within = 0;
  for (vtkIdType i = 0; i < count; i += stride, ++tested) {
    const std::array<double, 2> q = Plane(mesh->GetPoint(i));
    bool in = false;
    for (size_t a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++) {
      const auto& pa = polygon[a];
      const auto& pb = polygon[b];
      if ((pa[1] > q[1]) != (pb[1] > q[1]) &&
          q[0] < (pb[0] - pa[0]) * (q[1] - pa[1]) / (pb[1] - pa[1]) + pa[0])
        in = !in;
    }
    if (in) ++within;
  }
  return double(within) / double(tested);
}

}  // namespace

xCrownBottom::xCrownBottom(const xToothInfo* tooth, float stitchingOffset)
    : tooth(tooth),
      crownBottomMesh(vtkSmartPointer<vtkPolyData>::New()),
      marginBorderMesh(vtkSmartPointer<vtkPolyData>::New()),
      borderLine(vtkSmartPointer<vtkPolyData>::New()),
      workMesh(vtkSmartPointer<vtkPolyData>::New()),
      topRegion(vtkSmartPointer<vtkPolyData>::New()),
      clippedMeshBottom(vtkSmartPointer<vtkPolyData>::New()),
      clippingPointsTop(vtkSmartPointer<vtkPolyData>::New()),
      clippingMeshTop(vtkSmartPointer<vtkPolyData>::New()),
      clippingPointsBottom(vtkSmartPointer<vtkPolyData>::New()),
      clippingMeshBottom(vtkSmartPointer<vtkPolyData>::New()),
      externalMillingPath(vtkSmartPointer<vtkPolyData>::New()) {
  StitchingOffset = stitchingOffset;
}

xCrownBottom::xCrownBottom(const xMeshLabel* model, xToothInfo* tooth, float stitchingOffset)
    : xCrownBottom(static_cast<const xToothInfo*>(tooth), stitchingOffset) {
  modelId = model ? model->GetId() : -1;
  // The id is taken here, on the GUI thread, for the label the cut makes later.
  labelId = NewObjectId();
  if (tooth)
    if (const xMarginLine* line = tooth->GetMarginLine(0)) margin = line->GetLinePoints();
}

xCrownBottom::xCrownBottom(vtkPolyData* mesh, const xToothInfo* tooth, float stitchingOffset)
    : xCrownBottom(tooth, stitchingOffset) {
  labelId = NewObjectId();
  AdoptLabel(mesh, nullptr, tooth && tooth->IsMaxilla());
  if (mesh) {
    crownBottomMesh->DeepCopy(mesh);
    vtkNew<vtkPoints> rim;
    xBoundaryStitcher::LongestRim(crownBottomMesh, rim);
    SetBorderLine(rim);
    ResetMarginLineBorder();
  }
}

xCrownBottom::~xCrownBottom() = default;

void xCrownBottom::AdoptLabel(vtkPolyData* mesh, const double* frame, bool maxilla) {
  label = std::make_shared<xMeshLabel>(tooth ? tooth->GetFDIName() : QString(), 3, labelId, mesh, false);
  if (frame) {
    vtkNew<vtkMatrix4x4> matrix;
    matrix->DeepCopy(frame);
    label->SetTransform(matrix);
  }
  label->SetMaxilla(maxilla);
  label->ResetColor();
  const bool upper = tooth ? tooth->IsMaxilla() : maxilla;
  const double dir[3] = {0.0, 0.0, upper ? -1.0 : 1.0};
  label->SetUndercutDir(dir);
  HandToGuiThread(*label);
}

bool xCrownBottom::IsBuilt() const {
  return crownBottomMesh->GetNumberOfPolys() > 0 && marginBorderMesh->GetNumberOfPolys() > 0;
}

void xCrownBottom::CutInsideMargin(xMeshLabel& source, vtkPolyData* inside) const {
  if (margin.size() < 3) return;
  vtkNew<vtkPoints> loop;
  for (const Vec3f& p : margin) loop->InsertNextPoint(p[0], p[1], p[2]);
  vtkNew<vtkPoints> rim;
  const xCADDefaults* defaults = GetCADDefaults();
  const double spacing = 0.5 * (defaults ? defaults->GetResampleDistance() : 0.025f);
  // A first guess at the stump's side: a point above the margin's centre along the jaw's
  // direction (down for an upper tooth).  Models do not always lie as their jaw suggests, so
  // the guess is checked below.
  float seed[3];
  ComputePointsCentroid(loop, seed);
  seed[2] += tooth && tooth->IsMaxilla() ? -3.0f : 3.0f;
  vtkNew<vtkPolyData> rest;
  source.CutInsideSplineLoop(loop, spacing, rim, inside, 0.0f, 1, seed, 1, false, rest);
  // The bottom is what lies inside the margin line: of the two parts, the one whose points
  // mostly fall within the margin loop seen along its axis.  The other part holds the rest of
  // the model (the neighbouring stumps too) and falls mostly outside it.
  vtkNew<vtkPoints> local;
  vtkLinearTransform* toLocal = source.GetTransform()->GetLinearInverse();
  for (const Vec3f& p : margin) {
    double q[3] = {p[0], p[1], p[2]};
    toLocal->TransformPoint(q, q);
    local->InsertNextPoint(q);
  }
  if (ShareInsideLoop(rest, local) > ShareInsideLoop(inside, local)) inside->ShallowCopy(rest);
}

void xCrownBottom::CutDieInsideMargin() {
  xDocument* document = GetDocument();
  auto* model = document ? document->FindMeshLabelById(modelId) : nullptr;
  if (!model) return;
  vtkNew<vtkPolyData> inside;
  CutInsideMargin(*model, inside);
  AdoptLabel(inside, &model->GetTransform()->GetMatrix()->Element[0][0], model->IsMaxilla());
}

void xCrownBottom::InitInsertDirection() {
  if (!label || margin.size() < 3) return;
  vtkNew<vtkPoints> loop;
  for (const Vec3f& p : margin) loop->InsertNextPoint(p[0], p[1], p[2]);
  float centre[3];
  ComputePointsCentroid(loop, centre);
  float axis[3] = {0, 0, 0};
  ComputeLoopAxis(loop, centre, axis);
  if (vtkMath::Norm(axis) == 0.0f) return;
  // The margin's axis points to the side the die lies on: the cut die stands beyond the margin,
  // whichever way the model lies.  The jaw's direction decides only a die without points.
  float towards[3];
  label->GetUndercutDirF(towards);
  vtkPolyData* die = label->GetMesh();
  if (die && die->GetNumberOfPoints() > 0 && die->GetNumberOfPolys() > 0) {
    vtkNew<vtkPolyData> world;
    world->DeepCopy(die);
    vtkNew<vtkTransform> frame;
    frame->SetMatrix(label->GetTransform()->GetMatrix());
    float dieCentre[3];
    vtkNew<vtkPoints> moved;
    frame->TransformPoints(world->GetPoints(), moved);
    ComputePointsCentroid(moved, dieCentre);
    float jaw[3] = {towards[0], towards[1], towards[2]};
    for (int k = 0; k < 3; ++k) towards[k] = dieCentre[k] - centre[k];
    // A die that hardly leaves the margin's plane (a margin drawn on a flat part of the model)
    // shows no side: its centre's small rise or dip would turn the crown into the model.  The
    // jaw's direction decides then.
    const double middle[3] = {centre[0], centre[1], centre[2]};
    double radius = 0.0;
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
      double p[3];
      loop->GetPoint(i, p);
      radius += std::sqrt(vtkMath::Distance2BetweenPoints(p, middle)) / double(loop->GetNumberOfPoints());
    }
    if (std::abs(vtkMath::Dot(axis, towards)) < kFlatDieRise * radius)
      for (int k = 0; k < 3; ++k) towards[k] = jaw[k];
    if (vtkMath::Dot(axis, towards) < 0)
      for (float& v : axis) v = -v;
    // Halfway between the margin's axis and the die's mean normal, turned to the axis' side.
    world->SetPoints(moved);
    ComputeMeshNormals(world);
    float mean[3] = {0, 0, 0};
    if (vtkDataArray* normals = world->GetPointData()->GetNormals())
      for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i)
        for (int k = 0; k < 3; ++k) mean[k] += static_cast<float>(normals->GetComponent(i, k));
    if (vtkMath::Normalize(mean) > 0.0f) {
      if (vtkMath::Dot(mean, axis) < 0)
        for (float& v : mean) v = -v;
      for (int k = 0; k < 3; ++k) axis[k] = 0.5f * (axis[k] + mean[k]);
    }
  } else if (vtkMath::Dot(axis, towards) < 0) {
    for (float& v : axis) v = -v;
  }
  label->SetUndercutDirF(axis);
  label->SetUndercutOriginF(centre);
}

void xCrownBottom::BuildDieOffsetSurface() {
  if (!label || label->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> scan;
  scan->DeepCopy(label->GetMesh());
  double dir[3];
  LocalDirection(dir);
  // A signed map in the insertion frame: its rows run from the occlusal side down, so that
  // everything beneath the die along a row counts as inside, also beyond the distance cap.
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> frame;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits =
      ComputeDistanceMapAligned(scan, image, frame, dir, 0.0f, margins, std::max(DistanceMapResolution, 8), true,
                                QCoreApplication::translate("xCrownBottom", "Crown Bottom Distance Map"));
  if (image->GetNumberOfPoints() == 0) return;
  FixDistanceSignAlongRows(image, limits.second);
  vtkNew<vtkPolyData> sheet;
  if (!ExtractIsoSurface(image, DistanceMapOffset, sheet) || sheet->GetNumberOfPolys() == 0) return;
  FlipTriangles(sheet);
  vtkNew<vtkPoints> placed;
  frame->TransformPoints(sheet->GetPoints(), placed);
  sheet->SetPoints(placed);
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(sheet, largest);
  CleanMesh(largest, largest, false, false, false, "Mesh Clean");
  if (largest->GetNumberOfPolys() > 0) label->SetMesh(largest, false);
}

void xCrownBottom::BuildInitialBottom() {
  if (!label) return;
  // The offset sheet runs on past the margin (round the rim and down beneath it): the bottom is
  // its part inside the margin line.
  if (margin.size() >= 3 && label->GetNumberOfCells() > 0) {
    vtkNew<vtkPolyData> inside;
    CutInsideMargin(*label, inside);
    if (inside->GetNumberOfPolys() > 0) label->SetMesh(inside, false);
  }
  // Where the margin lies on a flat shoulder, the cut of the offset sheet inside it can leave holes
  // beside the rim, from pinholes a tenth of a millimetre round to gaps of a millimetre or two on a
  // flat block.  They would stay holes in the finished bottom, in the abutment joined to it and in
  // the crown merged onto it, so every hole but the rim (the longest loop) is closed.  A bottom
  // with its rim as its only boundary is left exactly as it is.
  if (label->GetNumberOfCells() > 0) {
    // Where the margin lies on a flat shoulder, the cut of the offset sheet inside it can leave
    // holes beside the rim, from pinholes a tenth of a millimetre round to gaps of a millimetre or
    // two on a flat block.  They would stay holes in the finished bottom, in the abutment joined
    // to it and in the crown merged onto it, so every hole but the rim is closed.
    vtkNew<vtkPolyData> closed;
    closed->DeepCopy(label->GetMesh());
    if (ClosePinholesBesideRim(closed)) label->SetMesh(closed, false);
  }
  ClearMesh(crownBottomMesh);
  ClearMesh(borderLine);
  crownBottomMesh->DeepCopy(label->GetMesh());
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(crownBottomMesh, rim);
  SetBorderLine(rim);
  ResetMarginLineBorder();
  BuildMarginBorder();
}

void xCrownBottom::ResetMarginLineBorder() {
  // Built from the direction: the band leaves the margin across the insertion axis and rises
  // along it, whatever the die's surface does beyond the margin.
  marginLineBorder = std::make_shared<xMarginLineBorder>(crownBottomMesh.Get(), label && label->IsMaxilla(), false);
  if (marginLineBorder->GetBoundaryPoints()->GetNumberOfPoints() < 3) marginLineBorder.reset();
}

void xCrownBottom::SetBorderLine(vtkPoints* rim) {
  ClearMesh(borderLine);
  if (rim->GetNumberOfPoints() < 3) return;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(rim->GetNumberOfPoints() + 1);
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) line->InsertCellPoint(i);
  line->InsertCellPoint(0);
  borderLine->SetPoints(rim);
  borderLine->SetLines(line);
}

void xCrownBottom::LocalDirection(double dir[3]) const {
  label->GetUndercutDir(dir);
  label->GetTransform()->GetLinearInverse()->TransformVector(dir, dir);
  if (vtkMath::Normalize(dir) == 0.0) {
    dir[0] = dir[1] = 0.0;
    dir[2] = 1.0;
  }
}

void xCrownBottom::BuildMarginBorder() {
  ClearMesh(marginBorderMesh);
  // A project of before the border record: the border is made on the initial bottom.
  if (!marginLineBorder && label && label->GetNumberOfCells() > 0) {
    vtkNew<vtkPolyData> initial;
    initial->DeepCopy(label->GetMesh());
    marginLineBorder = std::make_shared<xMarginLineBorder>(initial.Get(), label->IsMaxilla(), false);
    if (marginLineBorder->GetBoundaryPoints()->GetNumberOfPoints() < 3) marginLineBorder.reset();
  }
  if (!label || !marginLineBorder) return;
  marginLineBorder->SetAngle(settings.Angle);
  marginLineBorder->SetAngledLength(settings.AngledLength);
  marginLineBorder->SetHorizontalOffset(settings.HorizontalOffset);
  marginLineBorder->SetVerticalOffset(settings.VerticalOffset);
  double d[3];
  LocalDirection(d);
  const float direction[3] = {float(d[0]), float(d[1]), float(d[2])};
  vtkNew<vtkPolyData> band;
  if (marginLineBorder->Build(band, direction) == 0) return;
  // The tight band and the border band share the margin's points: merged into one surface.
  std::vector<vtkPolyData*> parts{clippedMeshBottom, band};
  ::AppendMeshes(parts, marginBorderMesh, false, false, false);
  // The band's winding follows the way round the margin line was drawn; it is turned to face as
  // the tight band does (the first cells lead the consistency walk).
  MakeOrientationConsistent(marginBorderMesh, marginBorderMesh, false);
  ComputeMeshNormals(marginBorderMesh);
}

std::shared_ptr<xMeshLabel> xCrownBottom::CreateBottomMesh(const xToothLibrary* libraryTooth) const {
  if (!label) return nullptr;
  std::vector<vtkPolyData*> parts{crownBottomMesh, marginBorderMesh};
  vtkNew<vtkPolyData> joined;
  ::AppendMeshes(parts, joined, false, false, false);
  // One winding for the whole bottom, the offset surface's: a part wound against the rest would
  // be decimated into folds across the seam, and every boolean of the crown or abutment made on
  // the bottom would then find it crossing itself.
  if (joined->GetNumberOfPolys() > 0) MakeOrientationConsistent(joined, joined, false);
  if (joined->GetNumberOfPolys() > 0) DecimateMesh(joined, joined, 0.5f, nullptr, false, "Mesh Simplify", 5.0f);
  auto created = std::make_shared<xMeshLabel>(*label, NewObjectId());
  created->SetMesh(joined, false);
  if (libraryTooth) created->SetLocalFrame(libraryTooth->GetTransformation(), nullptr);
  HandToGuiThread(*created);
  return created;
}

std::shared_ptr<xMeshLabel> xCrownBottom::CreateMinimalThicknessLabel(float thickness) const {
  const xMeshLabel* created = GetCreatedMesh();
  if (!created || !label) return nullptr;
  // The inner surface in the world: the tight band and the offset region with its band.
  std::vector<vtkPolyData*> parts{clippedMeshBottom, crownBottomMesh};
  vtkNew<vtkPolyData> inner;
  ::AppendMeshes(parts, inner, false, false, false);
  if (inner->GetNumberOfPolys() == 0) return xReconstructionBottom::CreateMinimalThicknessMesh(thickness);
  TransformMesh(inner, label->GetTransform(), false);
  ComputeMeshNormals(inner);
  float direction[3];
  label->GetUndercutDirF(direction);
  xMinimalThickness shell(inner, tooth ? tooth->IsMaxilla() : label->IsMaxilla(), direction);
  shell.Compute(thickness);
  return MinimalThicknessLabel(*created, shell.GetResult());
}

std::shared_ptr<xMeshLabel> xCrownBottom::CreateMinimalThicknessMesh(float thickness) const {
  return CreateMinimalThicknessLabel(thickness);
}

void xCrownBottom::ApplyParameters(const xCrownBottomParameters& values) {
  settings = values;
  BuildMarginBorder();
}

void xCrownBottom::ComputeWeights() {
  ClearMesh(workMesh);
  // Every pass starts from the initial bottom (the label's mesh), not from the last pass's
  // result, so that repeating the step does not add the gap twice.
  vtkPolyData* initial = label && label->GetNumberOfCells() > 0 ? label->GetMesh() : crownBottomMesh.Get();
  if (initial->GetNumberOfPolys() == 0) return;
  CopyMesh(initial, workMesh, false, false);
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(workMesh, rim);
  vtkNew<vtkIdList> seeds;
  for (size_t i = 0; i < rim.size(); ++i)
    if (rim[i]) seeds->InsertNextId(static_cast<vtkIdType>(i));
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  if (seeds->GetNumberOfIds() > 0) {
    GeodesicDistanceField(workMesh, seeds, weights, kWeightLimit);
  } else {
    weights->SetNumberOfTuples(workMesh->GetNumberOfPoints());
    weights->Fill(kWeightLimit);
  }
  workMesh->GetPointData()->AddArray(weights);
}

void xCrownBottom::ApplyCementGap(const xCrownBottomParameters& values) {
  if (!label || topRegion->GetNumberOfPolys() == 0) return;
  xCementGapInput input;
  input.topRegion = topRegion;
  input.die = workMesh;
  LocalDirection(input.direction);
  input.topDistance = values.TightHeight + TightConnectionSpacing;
  input.tightSpacing = TightConnectionSpacing;
  input.volumeSamples = DistanceMapResolution;
  input.decimateBeforeMilling = DecimateBeforeMilling;
  input.millingPath = externalMillingPath->GetNumberOfPoints() > 0 ? externalMillingPath.Get() : nullptr;
  input.topStrip = clippingMeshTop;
  vtkNew<vtkPolyData> offset;
  if (::ApplyCementGap(input, values, offset))
    topRegion->ShallowCopy(offset);
  else
    ClearMesh(topRegion);
}

void xCrownBottom::BuildCrownBottomMesh() {
  ClearMesh(crownBottomMesh);
  if (!label || topRegion->GetNumberOfPolys() == 0 || clippedMeshBottom->GetNumberOfPolys() == 0) return;
  double d[3];
  LocalDirection(d);
  const float direction[3] = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
  vtkNew<vtkPolyData> band;
  if (!xBoundaryStitcher(direction, 1.0f, 1).Stitch(topRegion, clippedMeshBottom, band, false)) return;
  // The top region and the band up from the tight band; the tight band itself goes with the
  // margin border (BuildMarginBorder), so that the two make the bottom without a seam.
  std::vector<vtkPolyData*> parts{topRegion, band};
  ::AppendMeshes(parts, crownBottomMesh, false, false, false);
  ComputeMeshNormals(crownBottomMesh);
  BuildMarginBorder();
}

void xCrownBottom::ReleaseWorkMeshes() {
  // The tight band stays: it is part of the record and of the border a later border step makes.
  ClearMesh(workMesh);
  ClearMesh(topRegion);
  ResetClippingMeshes();
}

void xCrownBottom::ResetWorkMeshes() {
  workMesh = vtkSmartPointer<vtkPolyData>::New();
  topRegion = vtkSmartPointer<vtkPolyData>::New();
  clippedMeshBottom = vtkSmartPointer<vtkPolyData>::New();
}

void xCrownBottom::ReleaseBottomData() {
  xReconstructionBottom::ReleaseBottomData();
  ReleaseWorkMeshes();
}

void xCrownBottom::SetExternalMillingPath(vtkPolyData* path) {
  ClearMesh(externalMillingPath);
  if (path) externalMillingPath->DeepCopy(path);
}

QDomElement xCrownBottom::WriteToothDescription(QDomDocument& doc, QDomElement& tooth) const {
  vtkNew<vtkPolyData> rims;
  if (crownBottomMesh->GetNumberOfPolys() > 0) ExtractBoundaryLoops(crownBottomMesh, rims);
  vtkNew<vtkPoints> points;
  if (vtkCellArray* lines = rims->GetLines()) {
    vtkNew<vtkIdList> ids;
    for (lines->InitTraversal(); lines->GetNextCell(ids);) {
      // A closed loop repeats its first point at the end: every point is listed once.
      vtkIdType count = ids->GetNumberOfIds();
      if (count > 1 && ids->GetId(count - 1) == ids->GetId(0)) --count;
      for (vtkIdType k = 0; k < count; ++k) {
        double p[3];
        rims->GetPoint(ids->GetId(k), p);
        if (label) label->GetTransform()->TransformPoint(p, p);
        points->InsertNextPoint(p);
      }
    }
  }
  WritePointsVec3ListElement(doc, tooth, QStringLiteral("InternalCrownGapLimit"), points);
  if (marginLineBorder) {
    // The border's rims in the world, as the gap limit's points are.
    xMarginLineBorder world(*marginLineBorder);
    if (label) world.TransformBy(label->GetTransform());
    world.WriteBoundaries(doc, tooth);
  }
  // The emergence profile's top curve, where the restoration leaves the gingiva.
  if (EmergencyProfile) EmergencyProfile->WriteBoundary(doc, tooth);
  return tooth;
}

QDomElement xCrownBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownBottom"));
  parent.appendChild(element);
  WriteBaseKeys(doc, element, project);
  // The tuning values of the inner surface, so that a reopened project rebuilds it alike.
  WriteArray32(doc, element, QStringLiteral("TightConnectionSpacing"), &TightConnectionSpacing, 1);
  WriteArray32(doc, element, QStringLiteral("TightOffset"), &DistanceMapOffset, 1);
  WriteArray32(doc, element, QStringLiteral("ExtrudeHeight"), &ExtrudeHeight, 1);
  const std::int32_t samples = DistanceMapResolution;
  WriteArray32(doc, element, QStringLiteral("VolumeSapling"), &samples, 1);
  if (modelId >= 0) WriteArray32(doc, element, QStringLiteral("ModelId"), &modelId, 1);
  if (label) label->WriteData(doc, element, project);
  if (marginLineBorder) marginLineBorder->WriteData(doc, element, project);
  // Every surface is written, also when empty, so that a project saved at any step reopens at it.
  if (project) {
    vtkNew<vtkPolyData> none;
    WritePolyDataElement(doc, element, QStringLiteral("InitialCrownBottomMesh"), label ? label->GetMesh() : none.Get(),
                         project);
    WriteLinesElement(doc, element, QStringLiteral("InitialCrownBottomPoints"), borderLine, project);
    WritePolyDataElement(doc, element, QStringLiteral("ClippedMeshBottom"), clippedMeshBottom, project);
    WritePolyDataElement(doc, element, QStringLiteral("MarginBorderMesh"), marginBorderMesh, project);
    WritePolyDataElement(doc, element, QStringLiteral("CrownBottomMesh"), crownBottomMesh, project);
    WriteLinesElement(doc, element, QStringLiteral("ClippingPointsTop"), clippingPointsTop, project);
    WritePolyDataElement(doc, element, QStringLiteral("ClippingMeshTop"), clippingMeshTop, project);
    WritePolyDataElement(doc, element, QStringLiteral("ClippingMeshBottom"), clippingMeshBottom, project);
    WriteLinesElement(doc, element, QStringLiteral("ClippingPointsBottom"), clippingPointsBottom, project);
    WriteLinesElement(doc, element, QStringLiteral("ExternalMillingPath"), externalMillingPath, project);
  }
  return element;
}

bool xCrownBottom::ReadData(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  if (!ReadBaseKey(element, project, known)) return false;
  if (known) return true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("TightConnectionSpacing")) return ReadValues(element, &TightConnectionSpacing, 1, 4);
  if (tag == QLatin1String("TightOffset")) return ReadValues(element, &DistanceMapOffset, 1, 4);
  if (tag == QLatin1String("ExtrudeHeight")) return ReadValues(element, &ExtrudeHeight, 1, 4);
  if (tag == QLatin1String("VolumeSapling")) {
    std::int32_t samples = 0;
    if (!ReadValues(element, &samples, 1, 4)) return false;
    // A count the volumes cannot use keeps the default rather than an empty or huge volume.
    if (samples >= 8 && samples <= 500) DistanceMapResolution = samples;
    return true;
  }
  if (tag == QLatin1String("ModelId")) {
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    // The model is read before the reconstructions; anything else is no model.
    xDocument* document = GetDocument();
    modelId = document && dynamic_cast<xMeshLabel*>(document->FindObjectById(id)) ? id : -1;
    return true;
  }
  // The surfaces: one that cannot be loaded stays empty and the read goes on.
  const auto Surface = [&](vtkPolyData* mesh, bool lines) {
    vtkNew<vtkPolyData> read;
    if (project && (lines ? project->ReadLinesAt(element, read) : project->ReadPolyDataAt(element, read)))
      mesh->ShallowCopy(read);
    return true;
  };
  if (tag == QLatin1String("InitialCrownBottomMesh")) {
    // The label carries the initial bottom; its own record holds it already.
    return true;
  }
  if (tag == QLatin1String("InitialCrownBottomPoints")) return Surface(borderLine, true);
  if (tag == QLatin1String("ClippedMeshBottom")) return Surface(clippedMeshBottom, false);
  if (tag == QLatin1String("ClippingPointsTop")) return Surface(clippingPointsTop, true);
  if (tag == QLatin1String("ClippingMeshTop")) return Surface(clippingMeshTop, false);
  if (tag == QLatin1String("ClippingMeshBottom")) return Surface(clippingMeshBottom, false);
  if (tag == QLatin1String("ClippingPointsBottom")) return Surface(clippingPointsBottom, true);
  if (tag == QLatin1String("ExternalMillingPath")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadLinesAt(element, read)) return false;
    externalMillingPath->ShallowCopy(read);
    return true;
  }
  if (tag == QLatin1String("CrownBottomMesh")) {
    Surface(crownBottomMesh, false);
    // Older projects have no border line of their own: it is the bottom mesh's rim.
    if (borderLine->GetNumberOfPoints() == 0) {
      vtkNew<vtkPoints> rim;
      xBoundaryStitcher::LongestRim(crownBottomMesh, rim);
      SetBorderLine(rim);
    }
    return true;
  }
  if (tag == QLatin1String("MarginBorderMesh")) return Surface(marginBorderMesh, false);
  if (tag == QLatin1String("MarginLineBorder")) {
    auto read = std::make_shared<xMarginLineBorder>();
    if (!ReadChildren(read.get(), element, project, false)) return false;
    marginLineBorder = std::move(read);
    return true;
  }
  if (tag == QLatin1String("MeshLabel") || tag == QLatin1String("BottomLabel")) {
    const QDomElement inner =
        tag == QLatin1String("MeshLabel") ? element : element.firstChildElement(QStringLiteral("MeshLabel"));
    auto read = std::make_shared<xMeshLabel>();
    if (inner.isNull() || !ReadChildren(read.get(), inner, project, true)) return false;
    label = std::move(read);
    labelId = label->GetId();
    return true;
  }
  // A wrapper element is read through: its children land in this record.
  return ReadChildren(this, element, project, false);
}

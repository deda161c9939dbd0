// The bone graft: Apply builds the shell over the outline on the bone (a ball's cap here) from
// the record's values, the workflow adds it as kind 87 and keeps its id; the bone itself is not
// moved; an outline the generation cannot use gives a message and no object.
#include "../../core/tests/CADRuntimeFixture.h"

#include "MessageSink.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCADDefaults.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xSceneProjectRecords.h"
#include "xSerialize.h"
#include "xVolumeLabel.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkSmartPointer.h>

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace {

constexpr double kBone = 8.0;  // the ball's radius

// Where a bone is sampled: dims voxels `spacing` apart, the first at `origin`.
struct BoneGrid {
  std::array<int, 3> dims;
  double spacing;
  std::array<double, 3> origin;
};

// n voxels along each axis, centred on the origin.
BoneGrid CentredGrid(int n, double spacing) {
  const double half = 0.5 * (n - 1) * spacing;
  return {{n, n, n}, spacing, {-half, -half, -half}};
}

// A bone's value at a point: positive inside it, its depth there where the shape allows.
using BoneField = std::function<double(const double p[3])>;

// A bone of kind 45 holding `value` at each voxel of `grid`, with its surface.
std::shared_ptr<xVolumeLabel> FieldBone(const QString& name, int id, const BoneGrid& grid, const BoneField& value) {
  auto bone = std::make_shared<xVolumeLabel>(name, 45, id);
  const double step[3] = {grid.spacing, grid.spacing, grid.spacing};
  bone->SetGrid(grid.dims.data(), step, grid.origin.data());
  double* values = bone->GetVolumeValues();
  const auto& [nx, ny, nz] = grid.dims;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double p[3] = {grid.origin[0] + i * grid.spacing, grid.origin[1] + j * grid.spacing,
                             grid.origin[2] + k * grid.spacing};
        values[i + nx * (j + ny * k)] = value(p);
      }
  bone->GetVolume()->Modified();
  bone->UpdatePipeline();
  return bone;
}

// The ball of radius kBone round the origin.
double BallValue(const double p[3]) { return kBone - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// The ridge's grid: 0.5 apart, 12 out from the ball's centre each way.
const BoneGrid kRidgeGrid = CentredGrid(49, 0.5);

// A bone of kind 45: the ball alone.
std::shared_ptr<xVolumeLabel> BallBone(int id) { return FieldBone("Bone 1", id, kRidgeGrid, BallValue); }

// The outline: points on the ball's ring `degrees` from its top.
void RingOutline(vtkPoints* contour, double degrees = 40) {
  const double polar = degrees * M_PI / 180;
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * M_PI * i / 24;
    contour->InsertNextPoint(kBone * std::sin(polar) * std::cos(a), kBone * std::sin(polar) * std::sin(a),
                             kBone * std::cos(polar));
  }
}

// One bone joining a ridge (the ball) and a block over part of its top, 1.5 above the crest:
// the opposing teeth when the segmented bone takes in both jaws.  The block spans x 1..10,
// y -6..6, z kBone+1.5 .. kBone+3.5.
constexpr double kBlockX = 1.0, kBlockZ = kBone + 1.5;

constexpr double kBlockLow[3] = {kBlockX, -6.0, kBlockZ}, kBlockHigh[3] = {10.0, 6.0, kBlockZ + 2.0};

// The block's depth: the least distance to one of its faces.
double BlockValue(const double p[3]) {
  double block = 1e9;
  for (int a = 0; a < 3; ++a) block = std::min({block, p[a] - kBlockLow[a], kBlockHigh[a] - p[a]});
  return block;
}

// The bone's field in closed form: the ball's depth or the block's, whichever is larger.
double BoneValue(const double p[3]) { return std::max(BallValue(p), BlockValue(p)); }

// A plate 2 thick and 6 across resting on the ridge's cap 25 degrees off its top, its underside
// `above` over the crest there: a tooth lying on the crest, its face at a slant to every grid axis.
const double kPlateNormal[3] = {std::sin(25 * M_PI / 180) * std::sqrt(0.5), std::sin(25 * M_PI / 180) * std::sqrt(0.5),
                                std::cos(25 * M_PI / 180)};

double PlateValue(const double p[3], double above) {
  const double along = p[0] * kPlateNormal[0] + p[1] * kPlateNormal[1] + p[2] * kPlateNormal[2];
  double across2 = 0;
  for (int a = 0; a < 3; ++a) across2 += (p[a] - along * kPlateNormal[a]) * (p[a] - along * kPlateNormal[a]);
  const double plate = std::min({along - (kBone + above), kBone + above + 2.0 - along, 3.0 - std::sqrt(across2)});
  return std::max(BallValue(p), plate);
}

// The ridge under the block, or under the plate `plateAbove` over the crest when that is not
// negative.
std::shared_ptr<xVolumeLabel> RidgeUnderBlock(int id, double plateAbove = -1.0) {
  if (plateAbove < 0) return FieldBone("Bone 1", id, kRidgeGrid, BoneValue);
  return FieldBone("Bone 1", id, kRidgeGrid, [plateAbove](const double p[3]) { return PlateValue(p, plateAbove); });
}

// The graft's shell volume samples along its longest side: some 0.2 mm over these bones, still
// well finer than the bones' own 0.5 mm grid and the tooth's 0.25 mm over the crest below; the
// crumbs and films below are a voxel or two of this grid whatever its size.  The program's finer
// default only makes each graft slower to build.
constexpr int kGraftSamples = 250;

// Makes the bone of a scene, given its id.
using BoneMaker = std::function<std::shared_ptr<xVolumeLabel>(int)>;

struct GraftScene {
  explicit GraftScene(bool withBlock = false, double plateAbove = -1.0)
      : GraftScene(BoneMaker([withBlock, plateAbove](int id) {
          return withBlock ? RidgeUnderBlock(id, plateAbove) : BallBone(id);
        })) {}
  explicit GraftScene(const BoneMaker& makeBone) {
    vltest::App();  // the progress dialogs need the application
    GetCADDefaults()->SetVolumeFromMeshesSamples(kGraftSamples, GetCADDefaults()->GetVolumeFromMeshesSamplesB());
    previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages << r.text;
      return 0;
    });
    bone = makeBone(runtime.document->NextObjectId());
    runtime.document->AddObject(bone, false);
    reconstruction.NextStep(0);
    reconstruction.NextStep(1);
    graft = reconstruction.GetCurrentGraft();
    graft->SetBaseId(bone->GetId());
  }
  ~GraftScene() {
    vl::SetMessageSink(previous);
    GetCADDefaults()->SetVolumeFromMeshesSamples(graftSamplesBefore, GetCADDefaults()->GetVolumeFromMeshesSamplesB());
  }

  // Given back for the other suites of the program.
  const int graftSamplesBefore = GetCADDefaults()->GetVolumeFromMeshesSamplesA();
  CADRuntimeFixture runtime;
  vl::MessageSink previous;
  QStringList messages;
  std::shared_ptr<xVolumeLabel> bone;
  xBoneSegmentationReconstruction reconstruction;
  xBoneGraft* graft = nullptr;
};

bool InShell(xVolumeLabel& graft, double x, double y, double z) {
  const double p[3] = {x, y, z};
  double value = 0;
  return graft.SampleAt(p, value) && value > 0;
}

// The tool's values most scenes build with: 0.1 off the bone, 3 along the insertion direction
// and `across` across it, smoothed, on a lower jaw.
xVolumeFromMeshParams ShellValues(float across) {
  xVolumeFromMeshParams parameters;
  parameters.Offset = 0.1f;
  parameters.MaxThickness = 3.0f;
  parameters.PerimeterThickness = across;
  parameters.Smoothness = 3.0f;
  parameters.BoneType = 0;
  return parameters;
}

// How many bodies the shell's surface falls into.
int Pieces(vtkPolyData* shell) {
  vtkNew<vtkPolyDataConnectivityFilter> pieces;
  pieces->SetInputData(shell);
  pieces->SetExtractionModeToAllRegions();
  pieces->Update();
  return pieces->GetNumberOfExtractedRegions();
}

TEST(BoneGraft, ApplyBuildsTheShellOverTheOutline) {
  GraftScene scene;
  RingOutline(scene.graft->GetContour());
  scene.graft->offset = 0.1f;
  scene.graft->maxThickness = 2.0f;
  scene.graft->perimeterThickness = 2.0f;
  scene.graft->smoothness = 0.0f;
  auto before = vtkSmartPointer<vtkPolyData>::New();
  before->DeepCopy(scene.bone->GetMesh());

  scene.reconstruction.ApplyGraft();
  EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
  xVolumeLabel* graft = scene.graft->GetGraftObject();
  ASSERT_NE(graft, nullptr);
  EXPECT_EQ(graft->GetKind(), 87);
  EXPECT_EQ(graft->GetName(), "Bone 1 - Bone Graft");
  EXPECT_EQ(scene.graft->GetBaseId(), scene.bone->GetId());
  EXPECT_EQ(scene.graft->GetContour()->GetNumberOfPoints(), 24);
  QString message;
  EXPECT_TRUE(scene.reconstruction.CanGoNext(message, 0)) << "the graft step may go on";

  // Material from 0.1 to 2.1 over the cap, none on the bone's other side, beyond the outline or
  // past the thickness.
  const double top = kBone + 1.1, side = (kBone + 1.1) * std::sin(25 * M_PI / 180);
  EXPECT_TRUE(InShell(*graft, 0, 0, top));
  EXPECT_TRUE(InShell(*graft, side, 0, (kBone + 1.1) * std::cos(25 * M_PI / 180)));
  EXPECT_FALSE(InShell(*graft, 0, 0, kBone - 1.0)) << "not in the bone";
  EXPECT_FALSE(InShell(*graft, 0, 0, kBone + 3.5)) << "not past the thickness";
  EXPECT_FALSE(InShell(*graft, 0, 0, -top)) << "not under the bone";
  EXPECT_FALSE(InShell(*graft, kBone + 1.1, 0, 0)) << "not beyond the outline";

  // The bone is where it was, its surface untouched.
  ASSERT_EQ(scene.bone->GetMesh()->GetNumberOfPoints(), before->GetNumberOfPoints());
  for (vtkIdType i = 0; i < before->GetNumberOfPoints(); i += 97) {
    double a[3], b[3];
    before->GetPoint(i, a);
    scene.bone->GetMesh()->GetPoint(i, b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[2], b[2]);
  }
}

// The shell grows from the outlined cap alone; where the same bone faces it closer than the
// thickness it keeps out of that bone (its offset off it), and over the rest of the cap it keeps
// its full thickness.  VTK's enclosed-points test on the bone's own surface judges the vertices.
TEST(BoneGraft, TheGraftKeepsOutOfTheSameBoneFacingIt) {
  GraftScene scene(true);
  RingOutline(scene.graft->GetContour());
  scene.reconstruction.ApplyGraft(ShellValues(3.0f));
  EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
  xVolumeLabel* graft = scene.graft->GetGraftObject();
  ASSERT_NE(graft, nullptr);

  // Points along the cap's normal 25 degrees off the top: towards the block (+x) the shell
  // stops under it, away from it (-x) it runs the whole thickness.
  const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180);
  const struct {
    double x, z;
    bool in;
    const char* what;
  } cases[] = {
      {-(kBone + 0.6) * s, (kBone + 0.6) * c, true, "over the open side, near the bone"},
      {-(kBone + 2.8) * s, (kBone + 2.8) * c, true, "over the open side, near the full thickness"},
      {-(kBone + 3.5) * s, (kBone + 3.5) * c, false, "over the open side, past the thickness"},
      {-1.0, kBlockZ - 0.5, true, "beside the block"},
      {3.0, kBlockZ - 0.5, true, "in the gap under the block"},
      {3.0, kBlockZ + 0.3, false, "in the block"},
      {2.0, kBlockZ + 1.0, false, "deep in the block"},
  };
  for (const auto& p : cases) EXPECT_EQ(InShell(*graft, p.x, 0, p.z), p.in) << p.what;

  auto bone = vtkSmartPointer<vtkPolyData>::New(), shell = vtkSmartPointer<vtkPolyData>::New();
  scene.bone->GetWorldMesh(bone);
  graft->GetWorldMesh(shell);
  ASSERT_GT(shell->GetNumberOfPoints(), 100);
  // Judged twice: by the closed form of the bone's field, and by VTK's signed distance to the
  // bone's own surface (the exported shape), allowing a hundredth for its chords.
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(bone);
  vtkIdType inside = 0, insideMesh = 0, nearBlock = 0;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    if (BoneValue(p) > 0) ++inside;
    if (distance->EvaluateFunction(p) < -0.01) ++insideMesh;
    if (p[0] > kBlockX && p[2] > kBlockZ - 0.3) ++nearBlock;
  }
  EXPECT_EQ(insideMesh, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
  EXPECT_EQ(inside, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
  EXPECT_GT(nearBlock, 10) << "the shell comes up to the block and stops there";
}

// The block of kBlockLow..kBlockHigh as a bone of its own (kind 45, "Bone 2"): the opposing jaw
// segmented apart from the ridge, its teeth 1.5 over the crest.
std::shared_ptr<xVolumeLabel> BlockBone(int id) {
  const BoneGrid grid{{31, 37, 17}, 0.5, {-2.25, -9.25, kBone - 2.25}};  // no voxel on a face
  return FieldBone("Bone 2", id, grid, BlockValue);
}

// The graft keeps out of another bone as it keeps out of its own: the shell over the ridge's cap
// stops the offset short of the opposing jaw's block, a separate bone, and runs its full
// thickness elsewhere.
TEST(BoneGraft, TheGraftKeepsOutOfAnotherBone) {
  GraftScene scene;
  const std::shared_ptr<xVolumeLabel> opposing = BlockBone(scene.runtime.document->NextObjectId());
  scene.runtime.document->AddObject(opposing, false);
  RingOutline(scene.graft->GetContour());
  scene.reconstruction.ApplyGraft(ShellValues(3.0f));
  EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
  xVolumeLabel* graft = scene.graft->GetGraftObject();
  ASSERT_NE(graft, nullptr);
  EXPECT_EQ(scene.graft->GetBaseId(), scene.bone->GetId());

  const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180);
  const struct {
    double x, z;
    bool in;
    const char* what;
  } cases[] = {
      {-(kBone + 2.8) * s, (kBone + 2.8) * c, true, "over the open side, near the full thickness"},
      {3.0, kBlockZ - 0.5, true, "in the gap under the other bone"},
      {3.0, kBlockZ + 0.3, false, "in the other bone"},
      {2.0, kBlockZ + 1.0, false, "deep in the other bone"},
  };
  for (const auto& p : cases) EXPECT_EQ(InShell(*graft, p.x, 0, p.z), p.in) << p.what;

  // Judged by VTK's signed distance to the other bone's surface (its exported shape), allowing a
  // hundredth for its chords.
  auto block = vtkSmartPointer<vtkPolyData>::New(), shell = vtkSmartPointer<vtkPolyData>::New();
  opposing->GetWorldMesh(block);
  graft->GetWorldMesh(shell);
  ASSERT_GT(block->GetNumberOfPolys(), 100);
  ASSERT_GT(shell->GetNumberOfPoints(), 100);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(block);
  vtkIdType inside = 0, nearBlock = 0;
  double closest = 1e9;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    const double d = distance->EvaluateFunction(p);
    closest = std::min(closest, d);
    if (d < -0.01) ++inside;
    if (p[0] > kBlockX && p[2] > kBlockZ - 0.3) ++nearBlock;
  }
  EXPECT_EQ(inside, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
  EXPECT_GT(nearBlock, 10) << "the shell comes up to the other bone and stops there";
  EXPECT_GE(closest, 0.09) << "the offset off the other bone, to a hundredth";
}

// Cut against a tooth lying on the crest at a slant to the grid, the thin rest of the shell by
// the tooth's face and round its rim breaks into crumbs of a voxel or so: the graft comes out as
// one body, still out of the bone, with its full thickness on the open side.
TEST(BoneGraft, AGraftCutAgainstASlantedToothStaysOneBody) {
  for (const double above : {0.3, 1.0}) {
    SCOPED_TRACE(above);
    GraftScene scene(true, above);
    RingOutline(scene.graft->GetContour());
    scene.reconstruction.ApplyGraft(ShellValues(3.0f));
    EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    ASSERT_NE(graft, nullptr);

    auto shell = vtkSmartPointer<vtkPolyData>::New();
    graft->GetWorldMesh(shell);
    EXPECT_EQ(Pieces(shell), 1);

    // Over the open side (away from the tooth) the shell runs from near the bone to near its
    // full thickness; it is not in the tooth.
    const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180) * std::sqrt(0.5);
    const double tooth = kBone + above + 0.5;
    EXPECT_TRUE(InShell(*graft, -(kBone + 0.6) * s, -(kBone + 0.6) * s, (kBone + 0.6) * c));
    EXPECT_TRUE(InShell(*graft, -(kBone + 2.8) * s, -(kBone + 2.8) * s, (kBone + 2.8) * c));
    EXPECT_FALSE(InShell(*graft, tooth * kPlateNormal[0], tooth * kPlateNormal[1], tooth * kPlateNormal[2]));
    // Judged by VTK's signed distance to the bone's surface (the exported shape, whose voxels cut
    // the slanted plate's edges), allowing a hundredth for its chords: out of the bone, and the
    // offset off it even in the slot between the tooth and the crest.
    auto bone = vtkSmartPointer<vtkPolyData>::New();
    scene.bone->GetWorldMesh(bone);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(bone);
    vtkIdType inside = 0, tooClose = 0, nearTooth = 0;
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      double p[3];
      shell->GetPoint(i, p);
      const double d = distance->EvaluateFunction(p);
      if (d < -0.01) ++inside;
      if (d < 0.09) ++tooClose;
      if (PlateValue(p, above) > -0.3 && kBone - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) < -0.3) ++nearTooth;
    }
    EXPECT_EQ(inside, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
    EXPECT_EQ(tooClose, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
    EXPECT_GT(nearTooth, 10) << "the shell comes up to the tooth and stops there";
  }
}

// A tooth lying 0.25 mm or less over the crest inside the outline (under one voxel of the
// bone's 0.5 mm grid, so its surface and the ridge's run together) still gives a graft when the
// outline runs on free bone all round (55 degrees from the top, clear of the plate): the point
// a shell's middle over the crest under the tooth lies in the tooth, and the shell is seeded over
// free bone instead.  The later clip keeps it out of the bone and the tooth.
TEST(BoneGraft, AGraftRoundAToothNearlyOnTheCrestIsBuilt) {
  for (const double above : {0.0, 0.15, 0.25}) {
    SCOPED_TRACE(above);
    GraftScene scene(true, above);
    RingOutline(scene.graft->GetContour(), 55);
    scene.reconstruction.ApplyGraft(ShellValues(3.0f));
    EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    ASSERT_NE(graft, nullptr);

    // Over the open side the shell runs its thickness; not in the tooth, not past the outline.
    const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180) * std::sqrt(0.5);
    const double tooth = kBone + above + 1.0;
    EXPECT_TRUE(InShell(*graft, -(kBone + 0.6) * s, -(kBone + 0.6) * s, (kBone + 0.6) * c));
    EXPECT_TRUE(InShell(*graft, -(kBone + 2.8) * s, -(kBone + 2.8) * s, (kBone + 2.8) * c));
    EXPECT_FALSE(InShell(*graft, tooth * kPlateNormal[0], tooth * kPlateNormal[1], tooth * kPlateNormal[2]))
        << "not in the tooth";
    EXPECT_FALSE(InShell(*graft, -(kBone + 1.1), 0, 0)) << "not beyond the outline";

    auto bone = vtkSmartPointer<vtkPolyData>::New(), shell = vtkSmartPointer<vtkPolyData>::New();
    scene.bone->GetWorldMesh(bone);
    graft->GetWorldMesh(shell);
    ASSERT_GT(shell->GetNumberOfPoints(), 100);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(bone);
    vtkIdType inside = 0;
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      double p[3];
      shell->GetPoint(i, p);
      if (distance->EvaluateFunction(p) < -0.01) ++inside;
    }
    EXPECT_EQ(inside, 0) << "of " << shell->GetNumberOfPoints() << " vertices";
  }
}

// The outline round the cap 40 degrees from the top, with a finger `width` wide running out of it
// down to `tip` degrees at azimuth pi, as the paths up to a click on a crown and back run beside
// each other; clicked from azimuth 0, so that the loop's middle lies near the finger's tip.
// `steps` clicks lead along each side of the finger.
void RingWithFinger(vtkPoints* contour, double width, double tip, int steps) {
  const auto at = [contour](double polar, double azimuth) {
    const double p = polar * M_PI / 180;
    contour->InsertNextPoint(kBone * std::sin(p) * std::cos(azimuth), kBone * std::sin(p) * std::sin(azimuth),
                             kBone * std::cos(p));
  };
  const auto half = [width](double polar) { return width / 2 / (kBone * std::sin(polar * M_PI / 180)); };
  const auto polar = [tip, steps](int k) { return 40 + (tip - 40) * k / steps; };
  for (int k = 0; k <= 12; ++k) at(40, half(40) + (M_PI - half(40)) * k / 12);
  for (int k = 1; k <= steps; ++k) at(polar(k), M_PI - half(polar(k)));
  for (int k = steps; k >= 1; --k) at(polar(k), M_PI + half(polar(k)));
  for (int k = 0; k < 12; ++k) at(40, M_PI + half(40) + (M_PI - half(40)) * k / 12);
}

// Where the outline runs beside itself, the cut leaves a sliver of a few triangles at the
// finger's tip, beside the loop's middle.  The graft still covers the outlined cap as one body:
// neither the rest of the bone (which the clearance then took away: "no room for a shell") nor
// a graft over the sliver alone.
TEST(BoneGraft, AnOutlineRunningBesideItselfCoversTheOutlinedCap) {
  const struct {
    double width, tip;
    int steps;
  } cases[] = {{0.3, 80, 1}, {0.6, 60, 1}, {1.0, 80, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide to " << c.tip << " degrees, " << c.steps << " steps");
    GraftScene scene;
    RingWithFinger(scene.graft->GetContour(), c.width, c.tip, c.steps);
    scene.reconstruction.ApplyGraft(ShellValues(2.0f));
    EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    ASSERT_NE(graft, nullptr);
    const double c25 = std::cos(25 * M_PI / 180), s25 = std::sin(25 * M_PI / 180);
    EXPECT_TRUE(InShell(*graft, 0, 0, kBone + 1.1)) << "over the top";
    EXPECT_TRUE(InShell(*graft, 0, (kBone + 1.1) * s25, (kBone + 1.1) * c25)) << "over the cap";
    EXPECT_FALSE(InShell(*graft, 0, 0, -kBone - 1.1)) << "not under the bone";
    EXPECT_FALSE(InShell(*graft, kBone + 1.1, 0, 0)) << "not beyond the outline";
    auto shell = vtkSmartPointer<vtkPolyData>::New();
    graft->GetWorldMesh(shell);
    EXPECT_EQ(Pieces(shell), 1);
  }
}

// A wall like a jaw's labial face: the side of an upright disc of bone of radius kWall, 12 high,
// on a grid of 0.5; its front faces -y.
constexpr double kWall = 20.0;

std::shared_ptr<xVolumeLabel> LabialWall(int id) {
  const BoneGrid grid{{98, 98, 34}, 0.5, {-24.25, -24.25, -8.25}};  // no voxel on a face
  return FieldBone("Bone 1", id, grid, [](const double p[3]) {
    return std::min(kWall - std::sqrt(p[0] * p[0] + p[1] * p[1]), 6.0 - std::abs(p[2]));
  });
}

// The point of the wall's face at `degrees` round from its front and height z.
void WallPoint(vtkPoints* contour, double degrees, double z) {
  const double a = degrees * M_PI / 180;
  contour->InsertNextPoint(kWall * std::sin(a), -kWall * std::cos(a), z);
}

// Six clicks out along the wall's face and back `width` beside them.  Where the way back runs
// closer beside the way out than the wall's triangles, the two ways meet at vertices and part the
// strip between them into pieces: the shell stood over the largest piece alone, half the span,
// and no word was said.  Such an outline is refused with its reason; an outline whose sides
// stay apart gets a graft over the whole span, on the face only (at 2.0 apart the insertion
// direction once pointed into the wall, and the graft ran round the whole disc).
TEST(BoneGraft, AHairpinOutlineIsCoveredWholeOrRefusedWhereItsSidesMeet) {
  const struct {
    double width;
    bool made;
  } cases[] = {{1.0, false}, {1.5, true}, {2.0, true}, {3.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    GraftScene scene{BoneMaker(LabialWall)};
    for (const double a : {-50.0, 0.0, 50.0}) WallPoint(scene.graft->GetContour(), a, c.width / 2);
    for (const double a : {50.0, 0.0, -50.0}) WallPoint(scene.graft->GetContour(), a, -c.width / 2);
    scene.reconstruction.ApplyGraft(ShellValues(2.0f));
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    EXPECT_EQ(scene.runtime.document->GetVolumeLabelsOfKind(87).size(), c.made ? 1u : 0u);
    if (!c.made) {
      EXPECT_EQ(graft, nullptr);
      ASSERT_EQ(scene.messages.size(), 1);
      EXPECT_EQ(scene.messages[0].toStdString(),
                "The bone graft could not be created: the contour meets itself and parts the region it encloses; "
                "keep its sides farther apart.");
      continue;
    }
    EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
    ASSERT_NE(graft, nullptr);
    auto shell = vtkSmartPointer<vtkPolyData>::New();
    graft->GetWorldMesh(shell);
    double bounds[6];
    shell->GetBounds(bounds);
    // The end clicks stand at x = -15.3 and 15.3.
    EXPECT_LT(bounds[0], -13.0) << "over the left end";
    EXPECT_GT(bounds[1], 13.0) << "over the right end";
    EXPECT_LT(bounds[3], -10.0) << "on the face, not round the wall";
    EXPECT_EQ(Pieces(shell), 1);
  }
}

// The ball under a bowl of the same bone `gap` over the cap it covers (out to 60 degrees from the
// top): teeth biting down close over the crest, on a grid of 0.25.
std::shared_ptr<xVolumeLabel> BallUnderBowl(int id, double gap) {
  return FieldBone("Bone 1", id, CentredGrid(97, 0.25), [gap](const double p[3]) {
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const double bowl = std::min({r - (kBone + gap), kBone + 3 - r, p[2] - 4});
    return std::max(BallValue(p), bowl);
  });
}

// Bone this close over the whole outlined cap leaves a film of a shell a voxel or two thin, in
// pieces: the build refuses it with its reason instead of announcing slivers as a graft.  A
// millimetre of room still makes a graft, thin but whole.
TEST(BoneGraft, AGraftTheBoneLeavesOnlySliversOfIsRefused) {
  const struct {
    double gap;
    bool made;
  } cases[] = {{0.3, false}, {1.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    GraftScene scene{BoneMaker([&c](int id) { return BallUnderBowl(id, c.gap); })};
    RingOutline(scene.graft->GetContour());
    scene.reconstruction.ApplyGraft(ShellValues(2.0f));
    EXPECT_EQ(scene.graft->GetGraftObject() != nullptr, c.made);
    EXPECT_EQ(scene.runtime.document->GetVolumeLabelsOfKind(87).size(), c.made ? 1u : 0u);
    if (c.made) {
      EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
      EXPECT_TRUE(InShell(*scene.graft->GetGraftObject(), 0, 0, kBone + 0.5)) << "between the crest and the bowl";
    } else {
      ASSERT_EQ(scene.messages.size(), 1);
      EXPECT_EQ(scene.messages[0].toStdString(),
                "The bone graft could not be created: the bone leaves room only for slivers of a shell over the "
                "contour.");
    }
  }
}

// A second graft on the same bone is told apart by its name (in the tree and in exported files);
// built again after its result was removed it takes the same name, not the next number.
TEST(BoneGraft, ASecondGraftOnTheSameBoneGetsADistinctName) {
  GraftScene scene;
  RingOutline(scene.graft->GetContour());
  scene.reconstruction.ApplyGraft();
  ASSERT_NE(scene.graft->GetGraftObject(), nullptr);
  scene.reconstruction.NextStep(0);  // graft done
  scene.reconstruction.NextStep(0);  // back to the grafts' choice
  scene.reconstruction.NextStep(1);  // a new graft
  xBoneGraft* second = scene.reconstruction.GetCurrentGraft();
  ASSERT_NE(second, scene.graft);
  ASSERT_EQ(second->GetBaseId(), scene.bone->GetId()) << "the only bone";
  RingOutline(second->GetContour());
  for (const char* round : {"first build", "built again"}) {
    SCOPED_TRACE(round);
    scene.reconstruction.ResetGraftResult();
    scene.reconstruction.ApplyGraft();
    ASSERT_NE(second->GetGraftObject(), nullptr);
    EXPECT_EQ(scene.graft->GetGraftObject()->GetName(), "Bone 1 - Bone Graft");
    EXPECT_EQ(second->GetGraftObject()->GetName(), "Bone 1 - Bone Graft 2");
  }
  EXPECT_EQ(scene.runtime.document->GetVolumeLabelsOfKind(87).size(), 2u);
}

// The tool's values reach the shell, and the larger thickness runs along the insertion direction
// the outline gives (the bone's axis here): 2 all round ends 2.1 over the top, 3 along and 2
// across reaches 3.1 there.
TEST(BoneGraft, TheLargerThicknessRunsAlongTheInsertionDirection) {
  const struct {
    float along, across;
    bool at2_6;
  } cases[] = {{2.0f, 2.0f, false}, {3.0f, 2.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.along);
    GraftScene scene;
    RingOutline(scene.graft->GetContour());
    xVolumeFromMeshParams parameters;
    parameters.Offset = 0.1f;
    parameters.MaxThickness = c.along;
    parameters.PerimeterThickness = c.across;
    parameters.Smoothness = 0.0f;
    parameters.BoneType = 0;
    scene.reconstruction.ApplyGraft(parameters);
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    ASSERT_NE(graft, nullptr);
    EXPECT_EQ(scene.graft->maxThickness, c.along) << "the graft keeps the values it was made with";
    EXPECT_EQ(scene.graft->boneType, 0);
    EXPECT_TRUE(InShell(*graft, 0, 0, kBone + 1.6));
    EXPECT_EQ(InShell(*graft, 0, 0, kBone + 2.6), c.at2_6);
    EXPECT_FALSE(InShell(*graft, 0, 0, kBone + 3.6));
  }
}

// An upright stump of bone on a slab (a jaw's body): a post of radius kStump with a round top,
// its flank upright from the slab's top at z = -6 up to kStumpTop - kStump, on the ridge's grid.
constexpr double kStump = 5.0, kStumpTop = 7.0;

std::shared_ptr<xVolumeLabel> StumpBone(int id) {
  return FieldBone("Bone 1", id, kRidgeGrid, [](const double p[3]) {
    const double rise = p[2] - std::min(p[2], kStumpTop - kStump);
    const double post = std::min(kStump - std::sqrt(p[0] * p[0] + p[1] * p[1] + rise * rise), p[2] + 10.0);
    return std::max(post, std::min({p[2] + 11.0, -6.0 - p[2], 11.0 - std::abs(p[0]), 11.0 - std::abs(p[1])}));
  });
}

// Outlined round the post low on its flank, the shell covers the top and runs down the upright
// flank, where it stands across the insertion direction (the post's axis).  3 along and 2 across
// stand it (0.1 + 3) x 2/3 off the flank, halfway between the round top and the outline, clear
// of where the shell tapers along the outline; over the top it still reaches 3.1.
TEST(BoneGraft, TheSmallerThicknessRunsAcrossTheInsertionDirection) {
  GraftScene scene{BoneMaker(StumpBone)};
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * M_PI * i / 24;
    scene.graft->GetContour()->InsertNextPoint(kStump * std::cos(a), kStump * std::sin(a), -4.5);
  }
  xVolumeFromMeshParams parameters = ShellValues(2.0f);
  parameters.Smoothness = 0.0f;
  scene.reconstruction.ApplyGraft(parameters);
  xVolumeLabel* graft = scene.graft->GetGraftObject();
  ASSERT_NE(graft, nullptr) << scene.messages.join("\n").toStdString();
  const double slack = 1.5 * graft->GetMaxSpacing();
  EXPECT_TRUE(InShell(*graft, 0, 0, kStumpTop + 3.1 - slack)) << "along, over the top";
  const double across = (0.1 + 3.0) * 2.0 / 3.0;
  for (const double degrees : {0.0, 135.0, 250.0}) {
    SCOPED_TRACE(degrees);
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    const double inner = kStump + across - slack, outer = kStump + across + slack;
    EXPECT_TRUE(InShell(*graft, inner * c, inner * s, -1.0));
    EXPECT_FALSE(InShell(*graft, outer * c, outer * s, -1.0)) << "no thicker across than the across value";
  }
}

// Without an outline the generation refuses with its reason, and nothing is added; without a
// base there is no message at all.
TEST(BoneGraft, AnUnusableOutlineGivesAMessageAndNoObject) {
  GraftScene scene;
  scene.graft->GetContour()->InsertNextPoint(0, 0, kBone);  // one point: the same id twice
  scene.reconstruction.ApplyGraft();
  EXPECT_EQ(scene.graft->GetGraftId(), -1);
  EXPECT_TRUE(scene.runtime.document->GetVolumeLabelsOfKind(87).empty());
  ASSERT_EQ(scene.messages.size(), 1);
  EXPECT_TRUE(scene.messages[0].contains("the contour needs at least 3 points")) << scene.messages[0].toStdString();

  scene.messages.clear();
  scene.graft->SetBaseId(-1);
  EXPECT_EQ(scene.graft->CreateGraft(scene.graft->GetGraftParameters()), nullptr);
  scene.reconstruction.ApplyGraft();
  EXPECT_TRUE(scene.messages.isEmpty());
}

// Points clicked along one meridian (as along an arch's crest), or along a line on its bottom,
// part off no area seen from outside, whichever jaw the box gives and however the clicks waver a
// little across the line: the build refuses them before building, saying so, with no hint at the
// Maxilla box, and adds nothing; the step cannot go on.  An outline as long but a few
// millimetres wide is a region and is built.
TEST(BoneGraft, AnOutlineAlongALineIsRefusedAsEnclosingNoArea) {
  const struct {
    const char* name;
    double centre;  // polar angle of the middle of the clicks
    double across;  // how far the clicks waver across the line, alternately to either side
    int boneType;
    bool made;
  } cases[] = {
      {"along the top", 0, 0, 0, false},
      {"along the top, upper jaw", 0, 0, 1, false},
      {"along the bottom, wavering", 180, 0.1, 0, false},
      {"a band over the top", 0, 1.5, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GraftScene scene;
    int side = 1;
    for (const double polar : {-30.0, -10.0, 10.0, 30.0}) {
      const double p = (c.centre + polar) * M_PI / 180;
      const double y = side * c.across;
      side = -side;
      const double r = std::sqrt(kBone * kBone - y * y);
      scene.graft->GetContour()->InsertNextPoint(r * std::sin(p), y, r * std::cos(p));
    }
    if (c.made) {  // the band: back along the meridian the other side of it
      for (const double polar : {30.0, 10.0, -10.0, -30.0}) {
        const double p = (c.centre + polar) * M_PI / 180;
        const double y = -2.0;
        const double r = std::sqrt(kBone * kBone - y * y);
        scene.graft->GetContour()->InsertNextPoint(r * std::sin(p), y, r * std::cos(p));
      }
    }
    xVolumeFromMeshParams parameters = scene.graft->GetGraftParameters();
    parameters.BoneType = c.boneType;
    scene.reconstruction.ApplyGraft(parameters);
    EXPECT_EQ(scene.graft->GetGraftId() != -1, c.made);
    EXPECT_EQ(scene.runtime.document->GetVolumeLabelsOfKind(87).size(), c.made ? 1u : 0u);
    if (c.made) {
      EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
      continue;
    }
    ASSERT_EQ(scene.messages.size(), 1);
    EXPECT_EQ(scene.messages[0].toStdString(),
              "The bone graft could not be created: the contour encloses no area; click round the region the graft "
              "is to cover, not along a line.");
    QString message;
    EXPECT_FALSE(scene.reconstruction.CanGoNext(message, 0));
  }
}

// The Maxilla box gives the shell its side: down for the upper jaw, up for the lower.  A region
// outlined on the ball's bottom (an upper jaw's occlusal face or palate) with the box unticked
// used to be refused for want of room on a jaw, and here got a shell over the ball's whole upper
// part instead: it is refused, pointing at the box.  Ticked, the same outline is built under the
// bone.  The top (a lower jaw's crest) is built with the box unticked, and the reverse mismatch
// points at the box the other way.  A region on the side faces neither way: built with either.
TEST(BoneGraft, ARegionFacingAwayFromTheJawSettingPointsAtTheMaxillaBox) {
  const char* const upper =
      "The bone graft could not be created: the outlined region faces down, and a lower jaw's graft is built "
      "upwards. If the graft is on the upper jaw, tick Maxilla.";
  const char* const lower =
      "The bone graft could not be created: the outlined region faces up, and an upper jaw's graft is built "
      "downwards. If the graft is on the lower jaw, untick Maxilla.";
  // The ring's points `spread` degrees round its centre, which lies on the axis `axis` points along.
  const auto ring = [](vtkPoints* contour, const std::array<double, 3>& axis, double spread) {
    const std::array<double, 3> u = std::abs(axis[0]) > 0.5 ? std::array<double, 3>{0, 1, 0}
                                                             : std::array<double, 3>{1, 0, 0};
    const std::array<double, 3> v = {axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2],
                                     axis[0] * u[1] - axis[1] * u[0]};
    const double s = spread * M_PI / 180;
    for (int i = 0; i < 24; ++i) {
      const double a = 2 * M_PI * i / 24;
      double p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = kBone * (std::cos(s) * axis[k] + std::sin(s) * (std::cos(a) * u[k] + std::sin(a) * v[k]));
      contour->InsertNextPoint(p);
    }
  };
  const struct {
    const char* name;
    std::array<double, 3> axis;  // the outlined cap's centre direction
    int boneType;
    const char* refusal;  // null: built
  } cases[] = {
      {"bottom, box off", {0, 0, -1}, 0, upper}, {"bottom, box on", {0, 0, -1}, 1, nullptr},
      {"top, box off", {0, 0, 1}, 0, nullptr},   {"top, box on", {0, 0, 1}, 1, lower},
      {"side, box off", {0, -1, 0}, 0, nullptr}, {"side, box on", {0, -1, 0}, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GraftScene scene;
    ring(scene.graft->GetContour(), c.axis, 40);
    xVolumeFromMeshParams parameters = scene.graft->GetGraftParameters();
    parameters.BoneType = c.boneType;
    scene.reconstruction.ApplyGraft(parameters);
    xVolumeLabel* graft = scene.graft->GetGraftObject();
    if (c.refusal) {
      EXPECT_EQ(graft, nullptr);
      EXPECT_TRUE(scene.runtime.document->GetVolumeLabelsOfKind(87).empty());
      ASSERT_EQ(scene.messages.size(), 1);
      EXPECT_EQ(scene.messages[0].toStdString(), c.refusal);
      continue;
    }
    ASSERT_NE(graft, nullptr) << scene.messages.join("\n").toStdString();
    EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
    const double r = kBone + 1.1;
    EXPECT_TRUE(InShell(*graft, r * c.axis[0], r * c.axis[1], r * c.axis[2])) << "over the outlined cap";
    EXPECT_FALSE(InShell(*graft, -r * c.axis[0], -r * c.axis[1], -r * c.axis[2])) << "not on the other side";
  }

  // A ring round the ball's middle (as round a crown's flanks) faces every way at once: neither
  // taken for a line nor for a region facing away from either jaw.
  for (const int boneType : {0, 1}) {
    SCOPED_TRACE(boneType);
    GraftScene scene;
    ring(scene.graft->GetContour(), {0, 0, 1}, 90);
    xVolumeFromMeshParams parameters = scene.graft->GetGraftParameters();
    parameters.BoneType = boneType;
    scene.reconstruction.ApplyGraft(parameters);
    for (const QString& text : scene.messages) {
      EXPECT_FALSE(text.contains("encloses no area")) << text.toStdString();
      EXPECT_FALSE(text.contains("Maxilla")) << text.toStdString();
    }
  }
}

// The stored form: the keys in their order, a rewrite of what was read equal byte for byte, and
// a value read over a member copies at most the member's bytes (a shorter one only its own).
TEST(BoneGraft, TheRecordRewritesByteEqualAndReadsAtMostAMembersWidth) {
  QTemporaryDir dir;
  xBoneGraft fresh;
  const SavedRecord empty = SaveRecord(fresh, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(empty.xml));
  QStringList keys;
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(element.tagName(), "BoneGraft");
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    keys << child.tagName();
  EXPECT_EQ(keys.join(' '), "BaseId GraftId Offset MaxThickness PerimeterThickness Smoothness BoneType Contour");

  xBoneGraft written;
  written.SetBaseId(4);
  written.SetGraftId(9);
  written.offset = 0.7f;
  written.maxThickness = 4.5f;
  written.perimeterThickness = 1.5f;
  written.smoothness = 2.0f;
  written.boneType = 1;
  RingOutline(written.GetContour());
  const SavedRecord saved = SaveRecord(written, dir.path());
  xBoneGraft read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetBaseId(), 4);
  EXPECT_EQ(read.GetGraftId(), 9);
  EXPECT_EQ(read.boneType, 1);
  EXPECT_EQ(read.GetContour()->GetNumberOfPoints(), 24);
  const SavedRecord again = SaveRecord(read, dir.path());
  EXPECT_EQ(again.xml, saved.xml);
  EXPECT_EQ(again.data, saved.data);

  // One byte 0x01 over BaseId -1 (0xffffffff), eight bytes over GraftId.
  ASSERT_TRUE(doc.setContent(QByteArray("<Reconstructions><BoneGraft><BaseId Size=\"1\">AQ==</BaseId>"
                                        "<GraftId Size=\"1\">BwAAAAgAAAA=</GraftId></BoneGraft></Reconstructions>")));
  xBoneGraft partial;
  ASSERT_TRUE(partial.ReadChildren(doc.documentElement().firstChildElement(), nullptr));
  EXPECT_EQ(partial.GetBaseId(), -255);
  EXPECT_EQ(partial.GetGraftId(), 7);
}


QByteArray ScalarBytes(vtkImageData* image) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars) return {};
  return QByteArray(static_cast<const char*>(scalars->GetVoidPointer(0)),
                    int(scalars->GetNumberOfValues() * scalars->GetDataTypeSize()));
}

// The volume generation's grid reaches far round the outline; the graft keeps the voxels that
// hold it and three far layers round them.  Its project stores volume and mask at that size,
// reopens to the same voxels, surface and shell, and saves again byte for byte.
TEST(BoneGraft, AGraftKeepsTheGridThatHoldsItAndItsProjectStoresJustThat) {
  RegisterSceneProjectRecords();
  GraftScene scene;
  RingOutline(scene.graft->GetContour());
  scene.graft->offset = 0.1f;
  scene.graft->maxThickness = 2.0f;
  scene.graft->perimeterThickness = 2.0f;
  scene.graft->smoothness = 0.0f;
  scene.reconstruction.ApplyGraft();
  xVolumeLabel* graft = scene.graft->GetGraftObject();
  ASSERT_NE(graft, nullptr);

  // Every face of the grid lies within three voxels of a value that is not far.
  int dims[3];
  graft->GetDimensions(dims);
  const double *values = graft->GetVolumeValues(), *mask = graft->GetMaskValues();
  ASSERT_NE(mask, nullptr);
  std::array<int, 3> lo{dims[0], dims[1], dims[2]}, hi{-1, -1, -1};
  vtkIdType at = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i, ++at)
        if (values[at] != values[0] || mask[at] != mask[0]) {
          lo = {std::min(lo[0], i), std::min(lo[1], j), std::min(lo[2], k)};
          hi = {std::max(hi[0], i), std::max(hi[1], j), std::max(hi[2], k)};
        }
  for (int a = 0; a < 3; ++a) {
    EXPECT_LE(lo[a], 3) << "far layers before the graft on axis " << a << " of " << dims[a];
    EXPECT_GE(hi[a], dims[a] - 4) << "far layers after the graft on axis " << a << " of " << dims[a];
  }

  xDocument& document = *scene.runtime.document;
  document.SetMode(4);
  QTemporaryDir dir;
  ASSERT_TRUE(document.SaveProject(dir.path(), "graft"));
  const xLoadProject files(dir.path(), "graft", 4);
  const QByteArray data = vltest::ReadFileBytes(files.DataFilePath());
  const QByteArray volume = ScalarBytes(graft->GetVolume()), maskBytes = ScalarBytes(graft->GetVolumeMask());
  // The graft's two records are its volume and mask as they are: 76 header bytes and the voxels.
  QDomDocument xml;
  ASSERT_TRUE(xml.setContent(vltest::ReadFileBytes(files.ProjectFilePath())));
  std::int64_t volumeAt = -1, maskAt = -1;
  const QDomElement objects = xml.documentElement().firstChildElement("VisualObjects");
  for (QDomElement object = objects.firstChildElement("VolumeLabel"); !object.isNull();
       object = object.nextSiblingElement("VolumeLabel")) {
    std::int32_t kind = -1;
    xSerialize::ReadValues(object.firstChildElement("Type"), &kind, 1, 4);
    if (kind != 87) continue;
    xLoadProject::ReadOffset(object.firstChildElement("Volume"), volumeAt);
    xLoadProject::ReadOffset(object.firstChildElement("VolumeMask"), maskAt);
  }
  ASSERT_GE(volumeAt, 0);
  ASSERT_GE(maskAt, 0);
  EXPECT_TRUE(data.mid(int(volumeAt) + 76, volume.size()) == volume);
  EXPECT_TRUE(data.mid(int(maskAt) + 76, maskBytes.size()) == maskBytes);
  std::cout << "graft grid " << dims[0] << " x " << dims[1] << " x " << dims[2] << ", data file " << data.size()
            << " bytes\n";

  {
    CADRuntimeFixture reopened;
    reopened.document->SetMode(4);
    ASSERT_TRUE(reopened.document->LoadProject(dir.path(), "graft"));
    xVolumeLabel* read = reopened.document->FindVolumeLabelById(graft->GetId());
    ASSERT_NE(read, nullptr);
    int readDims[3];
    double origin[3], readOrigin[3], spacing[3], readSpacing[3];
    read->GetDimensions(readDims);
    graft->GetOrigin(origin);
    read->GetOrigin(readOrigin);
    graft->GetSpacing(spacing);
    read->GetSpacing(readSpacing);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(readDims[a], dims[a]);
      EXPECT_EQ(readOrigin[a], origin[a]);
      EXPECT_EQ(readSpacing[a], spacing[a]);
    }
    EXPECT_EQ(ScalarBytes(read->GetVolume()), volume);
    EXPECT_EQ(ScalarBytes(read->GetVolumeMask()), maskBytes);
    EXPECT_EQ(read->GetMesh()->GetNumberOfPoints(), graft->GetMesh()->GetNumberOfPoints());
    EXPECT_EQ(read->GetMesh()->GetNumberOfPolys(), graft->GetMesh()->GetNumberOfPolys());
    const double top = kBone + 1.1;
    EXPECT_TRUE(InShell(*read, 0, 0, top));
    EXPECT_FALSE(InShell(*read, 0, 0, kBone + 3.5));
    EXPECT_FALSE(InShell(*read, kBone + 1.1, 0, 0));
    ASSERT_TRUE(reopened.document->SaveProject(dir.path(), "again"));
  }
  const xLoadProject again(dir.path(), "again", 4);
  EXPECT_TRUE(vltest::ReadFileBytes(again.DataFilePath()) == data) << "saved again byte for byte";
}

// Two teeth on a ridge (a lower jaw): posts of radius 2.5 at x = -3 and 3, a 1 mm gap between
// them, round-topped at z = 7, joined where they stand on the crest at z = 0.
double TwoTeethValue(const double p[3]) {
  const double ridge = std::min({-p[2], p[2] + 8.0, 11.0 - std::abs(p[0]), 3.5 - std::abs(p[1])});
  double teeth = -1e9;
  for (const double x : {-3.0, 3.0}) {
    const double dx = p[0] - x, rise = p[2] - std::min(p[2], 4.5);
    teeth = std::max(teeth, std::min(2.5 - std::sqrt(dx * dx + p[1] * p[1] + rise * rise), p[2] + 1.0));
  }
  return std::max(ridge, teeth);
}

std::shared_ptr<xVolumeLabel> TwoTeethBone(int id) { return FieldBone("Bone 1", id, kRidgeGrid, TwoTeethValue); }

// Clicked on the ridge's cheek side and up on the two crowns, the outline's edge between the
// crowns has to run round the gap, down to the crest and up again (twice the straight line): the
// graft stood only to 2 mm under the clicks and left the crowns out (on a scanned jaw the paths
// to and from a crown click ran beside each other down to it, and the graft grew a thin fang
// there).  It is refused before building, naming the two points, and the outline stays.  With its
// upper points just over the crest, where the teeth join, the same outline is built.
TEST(BoneGraft, AnOutlineEdgeRunningRoundAGapBetweenTeethIsRefused) {
  const struct {
    double crownHeight;
    bool refused;
  } cases[] = {{4.5, true}, {0.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crownHeight);
    GraftScene scene{BoneMaker(TwoTeethBone)};
    vtkPoints* contour = scene.graft->GetContour();
    contour->InsertNextPoint(-3.0, -3.5, -2.5);
    contour->InsertNextPoint(-3.0, -2.5, c.crownHeight);
    contour->InsertNextPoint(3.0, -2.5, c.crownHeight);
    contour->InsertNextPoint(3.0, -3.5, -2.5);
    scene.reconstruction.ApplyGraft(ShellValues(2.0f));
    EXPECT_EQ(contour->GetNumberOfPoints(), 4) << "the outline stays";
    if (!c.refused) {
      EXPECT_NE(scene.graft->GetGraftObject(), nullptr) << scene.messages.join("\n").toStdString();
      continue;
    }
    EXPECT_EQ(scene.graft->GetGraftId(), -1);
    EXPECT_TRUE(scene.runtime.document->GetVolumeLabelsOfKind(87).empty());
    ASSERT_EQ(scene.messages.size(), 1);
    EXPECT_TRUE(scene.messages[0].contains("between its points 2 and 3 the outline has to run"))
        << scene.messages[0].toStdString();
  }
}

}  // namespace

// The denture record's base and its two owners, over a ball as the jaw model with the outline
// round its cap: the base is a closed mesh label of kind 19 over the cap, the record keeps the
// folded volume (its surface level now Thickness / 2), the clearance volume, a mask of one voxel
// along the rows and the volume's frame, and logs the outline's ids closed by the first; without
// a model, 3 points or a thickness no base is made, the record's last volumes are kept and the
// caller is told why; the denture and digital waxup reconstructions add the base to the document
// under its id and delete it again, emptying the volumes.  Over a horseshoe arch, whose outline is
// not convex, the base is the cap over the crest all along.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../core/tests/TestLog.h"
#include "../../../scene/tests/VolumeGenerationFixture.h"
#include "DentureTestMeshes.h"
#include "TestSupport.h"
#include "xCADDefaults.h"
#include "xDenture.h"
#include "xDentureReconstruction.h"
#include "xDentureRecordIO.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xSaveProject.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The base volume's samples along its longest side: about 0.16 mm over the ball, about half the
// default offset, so the offset, the blocked-out gap and the protection band each span voxels.
// The program's finer default only makes each base several times slower to build.
constexpr int kBaseSamples = 200;

struct DentureFixture : ::testing::Test {
  DentureFixture() {
    vltest::App();
    GetCADDefaults()->SetDentureBaseSamples(kBaseSamples);
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                         volumetest::Ball(), false);
    model->SetMaxilla(false);
    runtime.document->AddObject(model, false);
    denture.ModelProvider = [this] { return model.get(); };
  }
  // Points of the model's mesh round its cap, 50 degrees from the top, in drawing order.
  vtkSmartPointer<vtkPoints> Outline(int count = 24) const {
    auto points = vtkSmartPointer<vtkPoints>::New();
    for (const vtkIdType id : volumetest::RingIds(model->GetMesh(), 50, count))
      points->InsertNextPoint(model->GetMesh()->GetPoint(id));
    points->SetNumberOfPoints(points->GetNumberOfPoints() - 1);  // the ring's closing repeat
    return points;
  }

  ~DentureFixture() override { GetCADDefaults()->SetDentureBaseSamples(defaultSamples); }

  // Given back for the other suites of the program.
  const int defaultSamples = GetCADDefaults()->GetDentureBaseSamples();
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xDenture denture;
};

}  // namespace

using denturetest::OpenOrSharedEdges;

TEST_F(DentureFixture, TheBaseIsAClosedShellOverTheCapAndTheRecordKeepsItsVolumes) {
  TestLog log;
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 2.0f;
  values.TeethOffset = 0.7f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, Outline());
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  EXPECT_TRUE(denture.GetLastMessage().isEmpty());
  EXPECT_EQ(base->GetKind(), xDenture::kBaseKind);
  vtkPolyData* mesh = base->GetMesh();
  ASSERT_GT(mesh->GetNumberOfPolys(), 0);
  EXPECT_EQ(OpenOrSharedEdges(mesh), 0) << "closed";
  vtkNew<vtkPolyData> world;
  base->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  EXPECT_GT(bounds[5], volumetest::kRadius + 1.5) << "over the cap";
  EXPECT_LT(bounds[5], volumetest::kRadius + 2.3 + 0.5);
  EXPECT_GT(bounds[4], volumetest::kRadius * std::cos(50 * M_PI / 180) - 1.0) << "not below the outline";

  EXPECT_FLOAT_EQ(denture.GetParameters().TeethOffset, 0.7f) << "the whole record is kept";
  EXPECT_FLOAT_EQ(denture.GetMaxOffset(), 1.0f) << "the first cut folds the shell about its middle";
  EXPECT_EQ(denture.GetBaseContour()->GetNumberOfPoints(), 24);
  int dims[3], maskDims[3];
  denture.GetVolume()->GetDimensions(dims);
  denture.GetVolumeMask()->GetDimensions(maskDims);
  EXPECT_GT(dims[0], 1);
  EXPECT_EQ(maskDims[0], 1);
  EXPECT_EQ(maskDims[1], dims[1]);
  EXPECT_EQ(maskDims[2], dims[2]);
  EXPECT_EQ(denture.GetProtection()->GetNumberOfPoints(), denture.GetVolume()->GetNumberOfPoints());
  const auto* mask = static_cast<const unsigned char*>(denture.GetVolumeMask()->GetScalarPointer());
  int covered = 0;
  for (vtkIdType i = 0; i < vtkIdType(maskDims[1]) * maskDims[2]; ++i) {
    EXPECT_LE(mask[i], 1);
    covered += mask[i];
  }
  EXPECT_GT(covered, 0) << "the rows under the cap";

  const QString text = log.Text();
  EXPECT_TRUE(text.contains("CreateDentureBase"));
  EXPECT_TRUE(text.contains("pPathIds.clear();"));
  EXPECT_EQ(text.count("pPathIds.push_back("), 25) << "the ids closed by the first";
}

// The insertion direction tilted 60 degrees towards +x: on the -x side the cap from 30 degrees
// down lies in the ball's shadow along it, which the blockout fills up to the retention, so the
// base's inside there stands off the ball by the shadow (R (1 - sin(polar + 60)) beyond Offset)
// while on the +x side it keeps Offset.  The volume's frame turns -X onto the direction.
TEST_F(DentureFixture, TheBaseIsBlockedOutAlongTheInsertionDirection) {
  const double tilt = 60 * M_PI / 180, direction[3] = {std::sin(tilt), 0, std::cos(tilt)};
  model->SetUndercutDir(direction);
  denture.RetentionProvider = [] { return 0.1f; };
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 2.0f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, Outline());
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  double minusX[3] = {-1, 0, 0}, along[3];
  denture.GetVolumeTransform()->TransformVector(minusX, along);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(along[k], direction[k], 1e-6) << "the rows run against the direction";

  vtkNew<vtkPolyData> world;
  base->GetWorldMesh(world);
  // The inside's gap to the ball, on either side, in the band 44 to 48 degrees from the top.
  double gap[2] = {0, 0}, expected = 0;
  int count[2] = {0, 0};
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
    const double* p = world->GetPoint(i);
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const double polar = std::acos(p[2] / r) * 180 / M_PI;
    if (r - volumetest::kRadius > 0.3 + 1.0 || polar < 44 || polar > 48 || std::abs(p[1]) > 1.0) continue;
    const int side = p[0] < 0 ? 0 : 1;
    gap[side] += r - volumetest::kRadius;
    ++count[side];
    if (side == 0) expected += 0.3 + volumetest::kRadius * (1 - std::sin((polar + 60) * M_PI / 180));
  }
  ASSERT_GT(count[0], 0);
  ASSERT_GT(count[1], 0);
  expected /= count[0];
  EXPECT_NEAR(gap[1] / count[1], 0.3, 0.1) << "facing the direction the inside keeps Offset";
  EXPECT_NEAR(gap[0] / count[0], expected, 0.1) << "in the shadow it stands on the blocked-out ball";
  EXPECT_GT(gap[0] / count[0], 0.45);
}

TEST_F(DentureFixture, ABaseThatCannotBeBuiltIsNotMadeAndTheLastVolumesStay) {
  ASSERT_NE(denture.CreateDentureBase(xDentureParameters{}, Outline()), nullptr);
  const vtkIdType voxels = denture.GetVolume()->GetNumberOfPoints();
  const float level = denture.GetMaxOffset();

  vtkNew<vtkPoints> two;
  two->InsertNextPoint(0, 0, 6);
  two->InsertNextPoint(1, 0, 6);
  xDentureParameters values;
  values.Thickness = 4.0f;
  EXPECT_EQ(denture.CreateDentureBase(values, two), nullptr);
  EXPECT_FALSE(denture.GetLastMessage().isEmpty());
  EXPECT_FLOAT_EQ(denture.GetParameters().Thickness, 4.0f) << "the values are kept for another try";
  EXPECT_EQ(denture.GetBaseContour()->GetNumberOfPoints(), 2);
  EXPECT_EQ(denture.CreateDentureBase(values, nullptr), nullptr);
  values.Thickness = 0.f;
  EXPECT_EQ(denture.CreateDentureBase(values, Outline()), nullptr);
  EXPECT_FALSE(denture.GetLastMessage().isEmpty());
  denture.ModelProvider = [] { return static_cast<xMeshLabel*>(nullptr); };
  EXPECT_EQ(denture.CreateDentureBase(xDentureParameters{}, Outline()), nullptr);
  EXPECT_FALSE(denture.GetLastMessage().isEmpty());
  EXPECT_EQ(denture.GetVolume()->GetNumberOfPoints(), voxels);
  EXPECT_FLOAT_EQ(denture.GetMaxOffset(), level);
}

TEST_F(DentureFixture, ProtectionClearsVoxelsNearerTheModelThanTheOffset) {
  ASSERT_NE(denture.CreateDentureBase(xDentureParameters{}, Outline()), nullptr);
  const double spacing = denture.GetVolume()->GetSpacing()[0];
  const double w = 2 * std::max({spacing, denture.GetVolume()->GetSpacing()[1], denture.GetVolume()->GetSpacing()[2]}) +
                   denture.GetParameters().Offset;
  vtkNew<vtkImageData> probe;
  probe->SetDimensions(4, 1, 1);
  probe->SetSpacing(denture.GetVolume()->GetSpacing());
  probe->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(probe->GetScalarPointer());
  // The record's own protection volume is as big as its volume: a probe of another size is left.
  for (int i = 0; i < 4; ++i) values[i] = -5;
  denture.ApplyProtection(probe);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], -5);
  // On the record's volume: every voxel within the band ends at or above the level that
  // its clearance leaves.
  vtkImageData* volume = denture.GetVolume();
  const auto* guard = static_cast<const double*>(denture.GetProtection()->GetScalarPointer());
  const auto* v = static_cast<const double*>(volume->GetScalarPointer());
  const double level = denture.GetMaxOffset(), offset = denture.GetParameters().Offset;
  int inBand = 0;
  for (vtkIdType i = 0; i < volume->GetNumberOfPoints(); ++i)
    if (guard[i] < w) {
      ++inBand;
      EXPECT_GE(v[i], level - (guard[i] - offset) - 1e-12);
      if (guard[i] < offset) {
        EXPECT_GT(v[i], level) << "nearer the model than the offset: outside the base";
      }
    }
  EXPECT_GT(inBand, 0);
}

TEST_F(DentureFixture, TheDentureReconstructionAddsAndDeletesTheBaseByItsId) {
  xDentureReconstruction record;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
  record.AddTeeth(std::move(teeth));
  record.AddObjectId(model->GetId());
  EXPECT_EQ(record.GetDenture(1), nullptr) << "no upper teeth";
  xDenture* lower = record.GetDenture(0);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->GetModel(), model.get());
  ASSERT_TRUE(lower->RetentionProvider);
  const size_t before = runtime.document->GetObjects().size();
  ASSERT_TRUE(record.CreateDentureBase(0, xDentureParameters{}, Outline()));
  EXPECT_EQ(runtime.document->GetObjects().size(), before + 1);
  ASSERT_NE(lower->GetDentureBase(), nullptr);
  EXPECT_EQ(lower->GetDentureBase()->GetId(), lower->GetDentureBaseId());
  EXPECT_GT(lower->GetVolume()->GetNumberOfPoints(), 0);
  record.DeleteDentureBase(0);
  EXPECT_EQ(lower->GetDentureBaseId(), -1);
  EXPECT_EQ(lower->GetVolume()->GetNumberOfPoints(), 0) << "the volumes go with the base";
  EXPECT_EQ(runtime.document->GetObjects().size(), before);
  EXPECT_FALSE(record.CreateDentureBase(1, xDentureParameters{}, Outline())) << "no denture for the jaw";

  // Once the jaw has its blockout model, the base is built on it.
  record.InitBlockouts(true);
  ASSERT_NE(record.GetBlockout(0), nullptr);
  auto blocked = std::make_shared<xMeshLabel>(QStringLiteral("Blockout Model"), 57, runtime.document->NextObjectId(),
                                              volumetest::Ball(), false);
  runtime.document->AddObject(blocked, false);
  record.GetBlockout(0)->SetBlockoutModelId(blocked->GetId());
  EXPECT_EQ(lower->GetModel(), blocked.get());
}

TEST_F(DentureFixture, TheDigitalWaxupAddsAndDeletesItsBase) {
  const size_t before = runtime.document->GetObjects().size();
  xDigitalWaxupReconstruction waxup;
  EXPECT_EQ(waxup.GetDenture(), nullptr) << "no teeth";
  xReconstructionRecord::Teeth more;
  more.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
  waxup.AddTeeth(std::move(more));
  waxup.AddObjectId(model->GetId());
  EXPECT_FALSE(waxup.HasDentureBase());
  ASSERT_TRUE(waxup.CreateDentureBase(xDentureParameters{}, Outline()));
  EXPECT_TRUE(waxup.HasDentureBase());
  waxup.DeleteDentureBase();
  EXPECT_FALSE(waxup.HasDentureBase());
  EXPECT_EQ(runtime.document->GetObjects().size(), before);

  // Once "Blockout" has made the blockout model, the base stands on it (a ball 1 mm larger, so
  // the base's inside lies Offset above it, not above the jaw's model); without it, on the model.
  const auto larger = [] {
    auto mesh = volumetest::Ball();
    vtkNew<vtkTransform> grow;
    grow->Scale((volumetest::kRadius + 1) / volumetest::kRadius, (volumetest::kRadius + 1) / volumetest::kRadius,
                (volumetest::kRadius + 1) / volumetest::kRadius);
    vtkNew<vtkPoints> moved;
    grow->TransformPoints(mesh->GetPoints(), moved);
    mesh->SetPoints(moved);
    return mesh;
  }();
  auto blocked = std::make_shared<xMeshLabel>(QStringLiteral("Blockout Model"), 57, runtime.document->NextObjectId(),
                                              larger, false);
  runtime.document->AddObject(blocked, false);
  waxup.SetBlockoutModelId(blocked->GetId());
  ASSERT_EQ(waxup.GetDenture()->GetModel(), blocked.get());
  auto outline = vtkSmartPointer<vtkPoints>::New();
  for (const vtkIdType id : volumetest::RingIds(model->GetMesh(), 50, 24))
    outline->InsertNextPoint(blocked->GetMesh()->GetPoint(id));
  outline->SetNumberOfPoints(outline->GetNumberOfPoints() - 1);  // the ring's closing repeat
  xDentureParameters values;
  values.Thickness = 2.0f;
  ASSERT_TRUE(waxup.CreateDentureBase(values, outline)) << waxup.GetDenture()->GetLastMessage().toStdString();
  vtkNew<vtkPolyData> base;
  waxup.GetDenture()->GetDentureBase()->GetWorldMesh(base);
  double nearest = 1e9;
  for (vtkIdType i = 0; i < base->GetNumberOfPoints(); ++i) {
    const double* p = base->GetPoint(i);
    nearest = std::min(nearest, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  }
  EXPECT_NEAR(nearest, volumetest::kRadius + 1 + values.Offset, 0.15) << "Offset over the blockout model";
  waxup.DeleteDentureBase();
  runtime.document->DeleteObject(blocked.get(), false);
  EXPECT_EQ(waxup.GetDenture()->GetModel(), model.get()) << "no blockout model: the jaw's model";
}

// A record with a base, its volumes and reduced crowns written into a project, read back into a
// fresh record and written again gives the same element and the same data, byte for byte.
TEST_F(DentureFixture, TheDentureElementRewritesByteEqual) {
  xDentureParameters values;
  values.Thickness = 2.5f;
  values.ToothReductionCoping = true;
  ASSERT_NE(denture.CreateDentureBase(values, Outline()), nullptr);
  denture.SetDentureBaseId(41);
  denture.SetDentureCopedId(42);
  denture.GetReducedCrownIds().insert(36, 44);
  denture.GetReducedCrownIds().insert(31, 43);
  const auto write = [](const xDenture& record, QDomDocument& doc, xSaveProject& save) {
    QDomElement root = doc.createElement("Root");
    doc.appendChild(root);
    WriteDentureRecord(doc, root, record, &save);
  };
  QDomDocument first;
  xSaveProject saved("/nowhere", "p", 3);
  write(denture, first, saved);
  const QDomElement element = first.documentElement().firstChildElement("Denture");
  EXPECT_EQ(element.firstChildElement("ReducedCrownIds").attribute("Count"), "2");
  EXPECT_EQ(element.firstChildElement("ReducedCrownIds").firstChildElement().attribute("Key"), "31");
  ASSERT_FALSE(element.firstChildElement("Volume").isNull());

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  xDenture read;
  ASSERT_TRUE(ReadDentureRecord(element, read, &load));
  EXPECT_EQ(read.GetDentureCopedId(), 42);
  EXPECT_EQ(read.GetReducedCrownIds().value(36), 44);
  EXPECT_FLOAT_EQ(read.GetMaxOffset(), denture.GetMaxOffset());
  QDomDocument second;
  xSaveProject again("/nowhere", "p", 3);
  write(read, second, again);
  EXPECT_EQ(second.toString(), first.toString());
  EXPECT_EQ(again.GetData(), saved.GetData());

  // A fresh record writes the defaults, -1 ids and no reduced crowns.
  QDomDocument fresh;
  xSaveProject none("/nowhere", "p", 3);
  write(xDenture(), fresh, none);
  const QDomElement plain = fresh.documentElement().firstChildElement("Denture");
  EXPECT_TRUE(plain.firstChildElement("ReducedCrownIds").isNull());
  EXPECT_TRUE(plain.firstChildElement("Volume").isNull());
  xDenture back;
  back.SetDentureBaseId(9);
  ASSERT_TRUE(ReadDentureRecord(plain, back, &load));
  EXPECT_EQ(back.GetDentureBaseId(), -1);
  EXPECT_EQ(back.GetDigitalWaxupId(), -1);
  EXPECT_FLOAT_EQ(back.GetParameters().Offset, 0.3f);
}

// A base whose walls run out through the volume's faces (here a tube along the rows, as the
// blocked-out walls of a base over a ridge's sides reach the far face) is extracted closed there,
// and the volume keeps its values.
TEST_F(DentureFixture, ABaseReachingTheVolumesFacesIsExtractedClosed) {
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(24, 16, 16);
  volume->SetSpacing(0.5, 0.5, 0.5);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  for (int k = 0; k < 16; ++k)
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 24; ++i) {
        // The folded distance of a tube wall from radius 2 to 3 round the x axis: below 0.5 in it.
        const double r = std::hypot(0.5 * j - 3.75, 0.5 * k - 3.75);
        v[(k * 16 + j) * 24 + i] = std::abs(r - 2.5);
      }
  std::vector<double> before(v, v + volume->GetNumberOfPoints());
  denture.SetMaxOffset(0.5f);
  vtkNew<vtkPolyData> base;
  ASSERT_TRUE(denture.ExtractBaseMesh(volume, base));
  EXPECT_EQ(OpenOrSharedEdges(base), 0) << "closed where the tube meets the faces x = 0 and x = 11.5";
  double bounds[6];
  base->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 0.0, 0.5);
  EXPECT_NEAR(bounds[1], 11.5, 0.5) << "still running the volume's length";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), v)) << "the volume as it was";
}

// The base is the same, point for point, however often it is built from the same model and
// outline: its contour cut, geodesic segments and volume passes run in parallel, and their order
// must not show in the result.
TEST_F(DentureFixture, TheSameOutlineGivesTheSameBaseEveryTime) {
  xDentureParameters values;
  values.Thickness = 2.0f;
  std::vector<vtkSmartPointer<vtkPolyData>> bases;
  for (int run = 0; run < 3; ++run) {
    const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, Outline());
    ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(base->GetMesh());
    bases.push_back(copy);
  }
  for (size_t run = 1; run < bases.size(); ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(bases[run]->GetNumberOfPoints(), bases[0]->GetNumberOfPoints());
    ASSERT_EQ(bases[run]->GetNumberOfPolys(), bases[0]->GetNumberOfPolys());
    vtkIdType differing = 0;
    for (vtkIdType i = 0; i < bases[0]->GetNumberOfPoints(); ++i) {
      double a[3], b[3];
      bases[0]->GetPoint(i, a);
      bases[run]->GetPoint(i, b);
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differing;
    }
    EXPECT_EQ(differing, 0);
  }
}


namespace {

// The crest line of a horseshoe arch: 25 mm to either side, its front 40 mm ahead of its ends.
void ArchCrest(double t, double across, double height, double p[3]) {
  const double a = 25, b = 40;
  double n[2] = {std::sin(t) / a, std::cos(t) / b};
  const double length = std::hypot(n[0], n[1]);
  p[0] = a * std::sin(t) + across * n[0] / length;
  p[1] = -15 + b * std::cos(t) + across * n[1] / length;
  p[2] = height;
}

// A closed horseshoe ridge along ArchCrest: 10 mm wide, walls 3 mm high under a rounded crest at
// z = 9, flat at z = 0, closed by flat ends; about 8000 triangles.
vtkSmartPointer<vtkPolyData> ArchRidge() {
  std::vector<std::pair<double, double>> profile;  // (across, height), anticlockwise seen from the front
  for (int i = 0; i < 10; ++i) profile.emplace_back(-5 + i, 0);
  for (int i = 0; i < 3; ++i) profile.emplace_back(5, i);
  for (int i = 0; i <= 24; ++i) profile.emplace_back(5 * std::cos(M_PI * i / 24), 3 + 6 * std::sin(M_PI * i / 24));
  for (int i = 2; i > 0; --i) profile.emplace_back(-5, i);
  const int n = int(profile.size()), rings = 160;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  for (int r = 0; r < rings; ++r) {
    const double t = -M_PI / 2 + M_PI * r / (rings - 1);
    for (const auto& [across, height] : profile) {
      double p[3];
      ArchCrest(t, across, height, p);
      points->InsertNextPoint(p);
    }
  }
  for (int r = 0; r + 1 < rings; ++r)
    for (int i = 0; i < n; ++i) {
      const vtkIdType a = r * n + i, b = r * n + (i + 1) % n, c = a + n, d = b + n;
      const vtkIdType first[3] = {a, b, d}, second[3] = {a, d, c};
      polys->InsertNextCell(3, first);
      polys->InsertNextCell(3, second);
    }
  for (const int r : {0, rings - 1}) {
    double centre[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
      double p[3];
      points->GetPoint(r * n + i, p);
      for (int k = 0; k < 3; ++k) centre[k] += p[k] / n;
    }
    const vtkIdType middle = points->InsertNextPoint(centre);
    for (int i = 0; i < n; ++i) {
      vtkIdType fan[3] = {middle, r * n + i, r * n + (i + 1) % n};
      if (r == 0) std::swap(fan[1], fan[2]);
      polys->InsertNextCell(3, fan);
    }
  }
  auto ridge = vtkSmartPointer<vtkPolyData>::New();
  ridge->SetPoints(points);
  ridge->SetPolys(polys);
  vtkNew<vtkPolyDataNormals> oriented;  // outwards, whichever way the rings run
  oriented->SetInputData(ridge);
  oriented->ConsistencyOn();
  oriented->AutoOrientNormalsOn();
  oriented->SplittingOff();
  oriented->ComputePointNormalsOff();
  oriented->Update();
  ridge->DeepCopy(oriented->GetOutput());
  return ridge;
}

}  // namespace

// An outline drawn round the crest of a horseshoe arch (along both slopes, across the ridge at
// its ends) is no convex shape: its middle lies between the limbs, off the ridge.  The base is
// still the cap over the crest all along the arch, from Offset to Offset + Thickness above it,
// not a pair of walls along its sides with the crest showing between them.
TEST_F(DentureFixture, TheBaseCoversTheCrestOfAHorseshoeArchAllAlong) {
  model->SetMesh(ArchRidge(), false);
  auto outline = vtkSmartPointer<vtkPoints>::New();
  for (const double t : {-1.45, -0.95, -0.45, 0.0, 0.45, 0.95, 1.45}) {
    double p[3];
    ArchCrest(t, 3.5, 7.5, p);
    outline->InsertNextPoint(p);
  }
  for (const double t : {1.45, 0.7, 0.0, -0.7, -1.45}) {
    double p[3];
    ArchCrest(t, -3.5, 7.5, p);
    outline->InsertNextPoint(p);
  }
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 3.0f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, outline);
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  vtkNew<vtkPolyData> world;
  base->GetWorldMesh(world);
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(world);
  tree->BuildLocator();
  for (double t = -1.3; t <= 1.3; t += 0.1) {
    SCOPED_TRACE(t);
    double top[3], bottom[3];
    ArchCrest(t, 0, 30, top);
    ArchCrest(t, 0, -20, bottom);
    vtkNew<vtkPoints> hits;
    tree->IntersectWithLine(top, bottom, hits, nullptr);
    ASSERT_GE(hits->GetNumberOfPoints(), 2) << "the base stands over the crest";
    EXPECT_NEAR(hits->GetPoint(0)[2], 9 + 3.3, 0.3) << "its top";
    EXPECT_NEAR(hits->GetPoint(1)[2], 9 + 0.3, 0.3) << "its inside, clear of the crest";
  }
}

namespace {

// The distance in the plane from (x, y) to ArchCrest between t = -1.3 and 1.3.
double ToCrest(double x, double y) {
  double best = 1e9;
  for (int i = 0; i <= 520; ++i) {
    double p[3];
    ArchCrest(-1.3 + 0.005 * i, 0, 0, p);
    best = std::min(best, std::hypot(x - p[0], y - p[1]));
  }
  return best;
}

// A jaw model without teeth as a scan gives it: the ridge, 8 mm high and 14 mm wide along
// ArchCrest, standing on flat ground at z = 0, the whole a closed block with its bottom at
// z = -2 (x -side..side, y back..36, by default -40..40 and -30..36: about 21000 triangles).
vtkSmartPointer<vtkPolyData> RidgeOnGround(int side = 40, int back = -30) {
  const int nx = 2 * side + 1, ny = 36 - back + 1;
  vtkNew<vtkPoints> points;
  for (int level = 0; level < 2; ++level)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double x = -side + i, y = back + j, d = ToCrest(x, y) / 7.0;
        points->InsertNextPoint(x, y, level == 1 ? -2.0 : 8.0 * std::pow(std::sqrt(std::max(0.0, 1 - d * d)), 0.6));
      }
  const vtkIdType n = nx * ny;
  const auto at = [&](int i, int j) { return vtkIdType(j) * nx + i; };
  vtkNew<vtkCellArray> polys;
  const auto triangle = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType ids[3] = {a, b, c};
    polys->InsertNextCell(3, ids);
  };
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const vtkIdType a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), e = at(i, j + 1);
      triangle(a, b, c);
      triangle(a, c, e);
      triangle(a + n, c + n, b + n);
      triangle(a + n, e + n, c + n);
    }
  std::vector<vtkIdType> rim;  // the top's rim, anticlockwise seen from above
  for (int i = 0; i < nx; ++i) rim.push_back(at(i, 0));
  for (int j = 1; j < ny; ++j) rim.push_back(at(nx - 1, j));
  for (int i = nx - 2; i >= 0; --i) rim.push_back(at(i, ny - 1));
  for (int j = ny - 2; j > 0; --j) rim.push_back(at(0, j));
  for (size_t k = 0; k < rim.size(); ++k) {
    const vtkIdType p = rim[k], q = rim[(k + 1) % rim.size()];
    triangle(p, p + n, q);
    triangle(q, p + n, q + n);
  }
  auto block = vtkSmartPointer<vtkPolyData>::New();
  block->SetPoints(points);
  block->SetPolys(polys);
  return block;
}

}  // namespace

// An outline drawn on the ground beside the ridge, 8 mm either side of the crest and round the
// ridge's ends, as a denture's outline runs to the fold: the base covers the ridge it encloses,
// not the ground, walls and bottom of the block outside it (nor a strip along the outline only).
TEST_F(DentureFixture, AnOutlineOnTheGroundBesideTheRidgeGivesTheBaseOverTheRidge) {
  model->SetMesh(RidgeOnGround(), false);
  auto outline = vtkSmartPointer<vtkPoints>::New();
  const auto add = [&](double t, double across) {
    double p[3];
    ArchCrest(t, across, 0, p);
    outline->InsertNextPoint(p);
  };
  for (double t = -1.3; t < 1.35; t += 0.26) add(t, 8);
  add(1.55, 0);
  for (double t = 1.3; t > -1.35; t -= 0.26) add(t, -8);
  add(-1.55, 0);
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 3.0f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, outline);
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  vtkNew<vtkPolyData> world;
  base->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  EXPECT_GT(bounds[4], 0.0) << "nothing under the ground";
  EXPECT_GT(bounds[0], -39.0) << "nothing down the block's walls";
  EXPECT_LT(bounds[1], 39.0);
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(world);
  tree->BuildLocator();
  const auto hitsDown = [&](const double x, const double y, vtkPoints* hits) {
    const double top[3] = {x, y, 30}, bottom[3] = {x, y, -20};
    tree->IntersectWithLine(top, bottom, hits, nullptr);
  };
  for (double t = -1.2; t <= 1.2; t += 0.2) {
    SCOPED_TRACE(t);
    double crest[3];
    ArchCrest(t, 0, 0, crest);
    vtkNew<vtkPoints> hits;
    hitsDown(crest[0], crest[1], hits);
    ASSERT_GE(hits->GetNumberOfPoints(), 2) << "the base stands over the crest";
    EXPECT_NEAR(hits->GetPoint(0)[2], 8 + 3.3, 0.5) << "its top";
    EXPECT_NEAR(hits->GetPoint(1)[2], 8 + 0.3, 0.5) << "its inside, clear of the crest";
  }
  vtkNew<vtkPoints> between;  // the ground between the limbs lies outside the outline
  hitsDown(0, 0, between);
  EXPECT_EQ(between->GetNumberOfPoints(), 0);
}

// The same ridge on a block whose sides stand 2 mm beyond the outline's limbs, the ridge's ends
// 2 mm from its back, and an outline that crosses each end over the ridge near the back: the
// band beyond the rim then covers the ground between the limbs up to the model's edges, and the
// base must still stand over the ridge, not along the outline only.
TEST_F(DentureFixture, AnOutlineWhoseEndsRunNearTheModelsSideGivesTheBaseOverTheRidge) {
  model->SetMesh(RidgeOnGround(34, -12), false);
  auto outline = vtkSmartPointer<vtkPoints>::New();
  const auto add = [&](double t, double across) {
    double p[3];
    ArchCrest(t, across, 0, p);
    outline->InsertNextPoint(p);
  };
  for (double t = -1.3; t < 1.35; t += 0.26) add(t, 8);
  add(1.45, 0);
  for (double t = 1.3; t > -1.35; t -= 0.26) add(t, -8);
  add(-1.45, 0);
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 3.0f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, outline);
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  vtkNew<vtkPolyData> world;
  base->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  EXPECT_GT(bounds[4], 0.0) << "nothing under the ground";
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(world);
  tree->BuildLocator();
  for (double t = -1.2; t <= 1.2; t += 0.2) {
    SCOPED_TRACE(t);
    double crest[3];
    ArchCrest(t, 0, 0, crest);
    const double top[3] = {crest[0], crest[1], 30}, bottom[3] = {crest[0], crest[1], -20};
    vtkNew<vtkPoints> hits;
    tree->IntersectWithLine(top, bottom, hits, nullptr);
    ASSERT_GE(hits->GetNumberOfPoints(), 2) << "the base stands over the crest";
    EXPECT_NEAR(hits->GetPoint(0)[2], 8 + 3.3, 0.5) << "its top";
  }
  const double top[3] = {0, 0, 30}, bottom[3] = {0, 0, -20};
  vtkNew<vtkPoints> between;  // the ground between the limbs lies outside the outline
  tree->IntersectWithLine(top, bottom, between, nullptr);
  EXPECT_EQ(between->GetNumberOfPoints(), 0);
}

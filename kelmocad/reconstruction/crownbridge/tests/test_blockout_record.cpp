// The blockout record: the tilt and log of a surface, the blockout model, and the fourteen keys
// written and read back (in the host's element or in an element of their own, short data failing).

#include "../../../core/tests/BlockoutVoxelSize.h"
#include "BlockoutHost.h"
#include "MeshFixtures.h"
#include "xDocument.h"
#include "xSerialize.h"

#include <QDomDocument>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using blockout_test::BlockoutHost;

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius) { return vltest::SphereMesh(24, 16, radius); }

// Default parameters with just the tool step switched off; each test then sets the fields it looks
// at.
xBlockoutParameters Quick() {
  xBlockoutParameters params;
  params.ApplyTool = false;
  return params;
}

}  // namespace

TEST(BlockoutSurface, TheTiltFollowsTheJawAndIsLoggedWithTheParameters) {
  struct Case {
    bool maxilla;
    bool allowUndercuts;
    double y;
  };
  // The expected direction is the unit vector (0, ±sin, cos) of the 10 degrees set below; the sign
  // of y is what the jaw decides.
  const double s = std::sin(10.0 * M_PI / 180.0), c = std::cos(10.0 * M_PI / 180.0);
  for (const Case& k : {Case{false, false, s}, Case{true, true, -s}}) {
    SCOPED_TRACE(k.maxilla);
    BlockoutHost host(Sphere(2.0), k.maxilla);
    xBlockoutParameters params = Quick();
    params.BlockoutAngle = 10.0f;
    params.AllowUndercuts = k.allowUndercuts;
    params.Retention = 0.25f;
    const std::shared_ptr<xVolumeLabel> surface = host.record.CreateBlockoutSurface(params, nullptr, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetKind(), 58);
    EXPECT_EQ(surface->GetName(), QString("Blockout Surface"));
    EXPECT_EQ(host.record.BlockoutSurfaceId, surface->GetId());
    // Allowing undercuts hands the surface -1 in place of the retention, while the record keeps
    // the 0.25 it was given. The value is exact in binary, so float and double compare equal.
    EXPECT_EQ(surface->GetRetention(), k.allowUndercuts ? -1.0 : 0.25f);
    EXPECT_EQ(surface->IsMaxilla(), k.maxilla);
    EXPECT_GT(surface->GetMesh()->GetNumberOfPolys(), 0);
    // The test never sets UndercutDir: the record works it out from angle and jaw and keeps it in
    // its own parameters, so it is read from there and not from params.
    const xBlockoutParameters stored = host.record.GetParameters();
    EXPECT_EQ(stored.UndercutDir[0], 0.0);
    EXPECT_NEAR(stored.UndercutDir[1], k.y, 1e-12);
    EXPECT_NEAR(stored.UndercutDir[2], c, 1e-12);
    const QStringList lines = host.LogLines();
    // The count has to hold before the lines are indexed, hence the assertion that ends the test.
    ASSERT_EQ(lines.size(), 10) << lines.join('|').toStdString();
    EXPECT_EQ(lines.front(), "Undercut Start");
    EXPECT_TRUE(lines[1].startsWith(" - VolumeSamples:")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], " - Offset: 0.1");
    EXPECT_EQ(lines[3], " - Retention: 0.25") << "the stored retention, also when undercuts are allowed";
    EXPECT_EQ(lines[4], " - Smooth Diameter: 1");
    EXPECT_EQ(lines[5], " - Repair Mesh Filter: 0");
    EXPECT_EQ(lines[6], QString(" - Maxilla: ") + (k.maxilla ? "1" : "0"));
    EXPECT_EQ(lines[7], " - Blockout Angle: 10");
    // The direction is logged with six significant digits: sin 10° is 0.173648 and cos 10° is
    // 0.984808.
    EXPECT_EQ(lines[8], k.maxilla ? " - Insert Direction: 0 -0.173648 0.984808" : " - Insert Direction: 0 0.173648 0.984808");
    EXPECT_EQ(lines[9], "Undercut End");
  }
}

// The surface is sampled at the CAD defaults' voxel size: twice the voxel about halves the samples
// over the model (the grid's margins take a few more), and the program's own size comes back once
// the caller that set another is gone.
TEST(BlockoutSurface, ItsGridTakesTheVoxelSizeOfTheCADDefaults) {
  // Builds a new host and surface on each call, so the voxel size in force at that moment is the
  // one measured. It returns the largest of the three axis spacings, or 0 if no surface was made,
  // which the check on fine catches before it is used as a divisor.
  const auto spacing = [] {
    BlockoutHost host(Sphere(2.0));
    const std::shared_ptr<xVolumeLabel> surface = host.record.CreateBlockoutSurface(Quick(), nullptr, nullptr);
    double size[3] = {0, 0, 0};
    if (surface) surface->GetSpacing(size);
    return *std::max_element(size, size + 3);
  };
  const double fine = spacing();
  ASSERT_GT(fine, 0.0);
  {
    // Lives only to the end of this block, and its destruction brings the former size back. The
    // size must therefore be measured inside the block for the ratio and after it for the restored
    // value.
    const BlockoutVoxelSize coarse(2 * GetCADDefaults()->GetBlockoutVoxelSize());
    EXPECT_NEAR(spacing() / fine, 2.0, 0.3);
  }
  // Exact equality is meant: the same model at the same voxel size has to give the same grid.
  EXPECT_EQ(spacing(), fine) << "the program's own again";
}

// A missing model is an ordinary failure: both calls return null and leave their ids at -1, so the
// record never names an object that does not exist.
TEST(BlockoutSurface, WithoutModelNothingIsMadeAfterTheFirstLogLine) {
  BlockoutHost host(nullptr);
  EXPECT_EQ(host.record.CreateBlockoutSurface(Quick(), nullptr, nullptr), nullptr);
  EXPECT_EQ(host.record.BlockoutSurfaceId, -1);
  EXPECT_EQ(host.LogLines(), QStringList{"Undercut Start"});
  EXPECT_EQ(host.record.CreateBlockoutModel(nullptr), nullptr);
  EXPECT_EQ(host.record.BlockoutModelId, -1);
}

TEST(BlockoutSurface, TheModelIsDecimatedFromTheSurfaceAsKind57) {
  BlockoutHost host(Sphere(2.0));
  EXPECT_EQ(host.record.CreateBlockoutModel(host.model.get()), nullptr) << "no surface yet";
  std::shared_ptr<xVolumeLabel> surface = host.record.CreateBlockoutSurface(Quick(), nullptr, nullptr);
  ASSERT_NE(surface, nullptr);
  // The caller puts the surface into the document; this comes before the model is requested, since
  // the model is made from that surface's mesh.
  host.runtime.document->GetObjects().push_back(surface);
  const std::shared_ptr<xMeshLabel> model = host.record.CreateBlockoutModel(host.model.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetKind(), 57);
  EXPECT_EQ(host.record.BlockoutModelId, model->GetId());
  EXPECT_NE(model->GetId(), surface->GetId());
  const vtkIdType full = surface->GetMesh()->GetNumberOfPolys();
  EXPECT_GT(model->GetMesh()->GetNumberOfPolys(), 0);
  // The bound leaves room around one half: 1000 triangles must come down below 750. Multiplying
  // before dividing matters, as 3 / 4 alone is 0 in integers.
  EXPECT_LT(model->GetMesh()->GetNumberOfPolys(), full * 3 / 4) << "about half the surface's triangles";
  double dir[3];
  model->GetUndercutDir(dir);
  EXPECT_DOUBLE_EQ(dir[2], 1.0);
}

// The constructor's flag picks where the keys go: false writes them straight into the host's
// element, true into a child of their own. Everything after the write works on the returned
// element, so both forms share the same checks.
TEST(BlockoutRecord, TheFourteenKeysRoundTripInTheHostsElementOrTheirOwn) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own);
    xBlockoutReconstruction record(own);
    record.BlockoutSurfaceId = 7;
    record.BlockoutModelId = 9;
    xBlockoutParameters params;
    params.Offset = 0.3f;
    params.BlockoutAngle = 5.0f;
    params.AllowUndercuts = true;
    params.Retention = 0.2f;
    params.Smooth = 1.5f;
    params.RepairMesh = 2.0f;
    // Only x and y are set; z keeps its default, which is why 1.0 is expected back for it.
    params.UndercutDir[0] = 0.25;
    params.UndercutDir[1] = -0.5;
    params.FlatTool = true;
    params.ToolDiameter = 1.2f;
    params.ApplyTool = false;
    params.ToolRoundness = 60.0f;
    params.FillIters = 4;
    // This call is how the parameters get into the record. It stops before any tilt is computed,
    // so the direction 0.25, -0.5 survives although the angle is 5, and the surface id stays 7.
    record.CreateBlockoutSurface(params, nullptr, nullptr);  // no model: only the block is kept
    QDomDocument doc;
    QDomElement host = doc.createElement("Host");
    doc.appendChild(host);
    const QDomElement written = record.WriteBlockoutData(doc, host);
    EXPECT_EQ(written.tagName(), own ? QString("BlockoutReconstruction") : QString("Host"));
    QStringList tags;
    for (QDomElement e = written.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) tags << e.tagName();
    // Joining the tags checks their order as well as their names: the two ids first, then the
    // parameters.
    EXPECT_EQ(tags.join(' '), QString("BlockoutSurfaceId BlockoutModelId Offset BlockoutAngle AllowUndercuts Retention "
                                      "Smooth RepairMesh UndercutDir FlatTool ToolDiameter ApplyTool ToolRoundness "
                                      "FillIters"));

    xBlockoutReconstruction read;
    bool ok = true;
    // There is no such child, so a null element is passed. The return value tells whether the key
    // belongs to the record; ok tells separately whether its data could be read.
    EXPECT_FALSE(read.ReadBlockoutKey(host.firstChildElement("Unknown"), ok));
    for (QDomElement e = written.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      ASSERT_TRUE(read.ReadBlockoutKey(e, ok)) << e.tagName().toStdString();
      EXPECT_TRUE(ok) << e.tagName().toStdString();
    }
    const xBlockoutParameters back = read.GetParameters();
    EXPECT_EQ(read.BlockoutSurfaceId, 7);
    EXPECT_EQ(read.BlockoutModelId, 9);
    // Floats are compared exactly because the values must come back bit for bit, without a detour
    // through rounded text.
    EXPECT_EQ(back.Offset, 0.3f);
    EXPECT_EQ(back.BlockoutAngle, 5.0f);
    EXPECT_TRUE(back.AllowUndercuts);
    EXPECT_EQ(back.Retention, 0.2f);
    EXPECT_EQ(back.Smooth, 1.5f);
    EXPECT_EQ(back.RepairMesh, 2.0f);
    EXPECT_EQ(back.UndercutDir[0], 0.25);
    EXPECT_EQ(back.UndercutDir[1], -0.5);
    EXPECT_EQ(back.UndercutDir[2], 1.0);
    EXPECT_TRUE(back.FlatTool);
    EXPECT_EQ(back.ToolDiameter, 1.2f);
    EXPECT_FALSE(back.ApplyTool);
    EXPECT_EQ(back.ToolRoundness, 60.0f);
    EXPECT_EQ(back.FillIters, 4);
  }
}

TEST(BlockoutRecord, ShortDataFailsLongerIsCutAndOldKeysRead) {
  QDomDocument doc;
  QDomElement host = doc.createElement("Host");
  const double two[2] = {1.0, 2.0};
  const float offsets[2] = {0.4f, 9.0f};
  const unsigned char on = 1;
  xSerialize::WriteArray64(doc, host, "UndercutDir", two, 2);  // 16 of 24 bytes
  xSerialize::WriteBytes(doc, host, "Offset", &on, 1);         // 1 of 4 bytes
  // Two floats, 8 bytes, for a value of 4: the first one, 0.4, is taken and the 9.0 is ignored.
  xSerialize::WriteArray32(doc, host, "Retention", offsets, 2);
  xSerialize::WriteArray32(doc, host, "BlockoutOffset", offsets, 1);
  xSerialize::WriteBytes(doc, host, "BlockoutApplyTool", &on, 1);
  xBlockoutReconstruction read;
  bool ok = true;
  // A short key still counts as recognised, so the call returns true and reports the failure
  // through ok alone.
  EXPECT_TRUE(read.ReadBlockoutKey(host.firstChildElement("UndercutDir"), ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(read.GetParameters().UndercutDir[0], 0.0) << "a short key leaves the value";
  EXPECT_TRUE(read.ReadBlockoutKey(host.firstChildElement("Offset"), ok));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(read.ReadBlockoutKey(host.firstChildElement("Retention"), ok));
  // ok was false going in, so this shows that a successful read sets it and does not merely leave
  // it alone. A caller reading several keys has to look at it after each one.
  EXPECT_TRUE(ok);
  EXPECT_EQ(read.GetParameters().Retention, 0.4f);
  EXPECT_TRUE(read.ReadBlockoutKey(host.firstChildElement("BlockoutOffset"), ok));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(read.ReadBlockoutKey(host.firstChildElement("BlockoutApplyTool"), ok));
  EXPECT_TRUE(ok);
  // The short Offset key was rejected earlier, so this 0.4 comes from BlockoutOffset, the old name
  // for the same field.
  EXPECT_EQ(read.GetParameters().Offset, 0.4f);
  EXPECT_TRUE(read.GetParameters().ApplyTool);
}

// The blockout tools hand the milling corner as a fraction (Flat Percentage 80 gives 0.2), while
// the record's default and older projects keep a percent: both must mill with the same corner.
TEST(BlockoutRecord, ToolCornerTakesTheToolsFractionAndStoredPercents) {
  // The rows pin the switch at 1: values up to and including 1 are taken as fractions, larger ones
  // are divided by 100 and capped at 1. So 1.0 is a full corner and not one percent, 80 gives 0.8,
  // and 250 would give 2.5 but ends at 1.
  const struct {
    float roundness;
    float corner;
  } rows[] = {{0.2f, 0.2f}, {0.99f, 0.99f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {80.0f, 0.8f}, {60.0f, 0.6f}, {100.0f, 1.0f}, {250.0f, 1.0f}};
  for (const auto& row : rows) {
    xBlockoutParameters p;
    p.ToolRoundness = row.roundness;
    EXPECT_FLOAT_EQ(p.ToolCorner(), row.corner) << row.roundness;
  }
}

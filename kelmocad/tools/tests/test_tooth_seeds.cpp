// The tooth segmentation tool's seeds away from the views: the stored record (layout, damaged
// and foreign records, the first record of a data file), the painting operations on a small seed
// image, and the tool's undo of clears.
#include "vtkCutter2.h"
#include "xLoadProject.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xUndoManager.h"
#include "xCADRuntime.h"
#include "xSaveProject.h"
#include "xToothSeedPainting.h"
#include "xBoneSegmentationWidgetData.h"
#include "xToothSegmentationWidget.h"
#include "xToothSegmentationWidgetData.h"

#include "../../core/tests/CADRuntimeFixture.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <vtkImageData.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstring>

namespace {

ToothSeed Seed(double x, double y, double z, int i, int j, int k) {
  ToothSeed seed;
  seed.point[0] = x, seed.point[1] = y, seed.point[2] = z;
  seed.index[0] = i, seed.index[1] = j, seed.index[2] = k;
  return seed;
}

struct Written {
  QDomDocument document;
  QDomElement element;
  QByteArray data;
};

Written Write(const xToothSegmentationWidgetData& record) {
  Written out;
  QDomElement root = out.document.createElement(QStringLiteral("InputMode"));
  out.document.appendChild(root);
  xSaveProject save(QStringLiteral("/nonexistent"), QStringLiteral("p"), 0);
  xToothSegmentationWidgetData copy = record;
  out.element = copy.WriteData(out.document, root, &save);
  out.data = save.GetData();
  return out;
}

xToothSegmentationWidgetData Read(const Written& written) {
  xLoadProject load(QStringLiteral("/nonexistent"), QStringLiteral("p"), 0);
  load.SetDataBytes(written.data);
  xToothSegmentationWidgetData record;
  EXPECT_TRUE(record.ReadChildren(written.element, &load));
  return record;
}

TEST(ToothSeedRecord, WritesFortyBytesPerSeedAndReadsThemBack) {
  xToothSegmentationWidgetData record;
  record.ForeSeeds = {Seed(1, 2, 3, 4, 5, 6), Seed(-1.5, 0, 2, 0, 1, 2), Seed(7, 8, 9, 10, 11, 12)};
  const Written written = Write(record);
  ASSERT_EQ(written.element.tagName(), "ToothSegmentation");
  const QDomElement fore = written.element.firstChildElement();
  EXPECT_EQ(fore.tagName(), "ForeSeeds");
  EXPECT_EQ(fore.attribute("Size"), "3");
  EXPECT_TRUE(fore.nextSiblingElement().isNull()) << "no BackSeeds element for an empty list";
  // The first record of the data file: offset 0, which is a record like any other.
  std::int64_t count = 0;
  ASSERT_GE(written.data.size(), 8 + 120);
  std::memcpy(&count, written.data.constData(), 8);
  EXPECT_EQ(count, 120);
  double x = 0;
  std::int32_t k = 0;
  std::memcpy(&x, written.data.constData() + 8 + 40, 8);
  std::memcpy(&k, written.data.constData() + 8 + 40 + 32, 4);
  EXPECT_EQ(x, -1.5);
  EXPECT_EQ(k, 2);

  const xToothSegmentationWidgetData back = Read(written);
  ASSERT_EQ(back.ForeSeeds.size(), 3u);
  EXPECT_EQ(back.ForeSeeds[2].point[2], 9);
  EXPECT_EQ(back.ForeSeeds[2].index[0], 10);
  EXPECT_TRUE(back.BackSeeds.empty());
}

TEST(ToothSeedRecord, EmptyListsWriteNothing) {
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("InputMode"));
  xToothSegmentationWidgetData record;
  EXPECT_EQ(record.WriteData(document, root, nullptr), root);
  EXPECT_FALSE(root.hasChildNodes());
}

// Damaged elements leave their list empty and never write past it.
TEST(ToothSeedRecord, DamagedRecordsLeaveTheListEmpty) {
  xToothSegmentationWidgetData record;
  record.BackSeeds = {Seed(1, 1, 1, 1, 1, 1), Seed(2, 2, 2, 2, 2, 2)};
  struct Case {
    const char* what;
    std::function<void(Written&)> damage;
  };
  const Case cases[] = {
      {"Size above the record", [](Written& w) { w.element.firstChildElement().setAttribute("Size", "3"); }},
      {"Size below the record", [](Written& w) { w.element.firstChildElement().setAttribute("Size", "1"); }},
      {"Size missing", [](Written& w) { w.element.firstChildElement().removeAttribute("Size"); }},
      {"Size negative", [](Written& w) { w.element.firstChildElement().setAttribute("Size", "-2"); }},
      {"offset of 16 bytes",
       [](Written& w) {
         QDomElement e = w.element.firstChildElement();
         e.removeChild(e.firstChild());
         e.appendChild(w.document.createTextNode(QByteArray(16, '\0').toBase64()));
       }},
      {"offset past the data",
       [](Written& w) {
         QDomElement e = w.element.firstChildElement();
         e.removeChild(e.firstChild());
         const std::int64_t far = 1 << 20;
         e.appendChild(w.document.createTextNode(QByteArray(reinterpret_cast<const char*>(&far), 8).toBase64()));
       }},
      {"data cut short", [](Written& w) { w.data.chop(1); }},
  };
  for (const Case& c : cases) {
    Written written = Write(record);
    c.damage(written);
    const xToothSegmentationWidgetData back = Read(written);
    EXPECT_TRUE(back.BackSeeds.empty()) << c.what;
  }
}

// A 10 x 10 x 1 seed image on a unit grid, the plane z = 0.
struct Canvas {
  Canvas() {
    image->SetDimensions(10, 10, 1);
    image->AllocateScalars(VTK_SHORT, 1);
    std::memset(image->GetScalarPointer(), 0, 200);
    canvas.image = image;
    vtkImageData* grid = image;
    canvas.voxelToPoint = [grid](const int v[3], double p[3]) {
      for (int a = 0; a < 3; ++a) p[a] = v[a];
      const int* d = grid->GetDimensions();
      return v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[0] < d[0] && v[1] < d[1] && v[2] < d[2];
    };
    canvas.pointToVoxel = [this](const double p[3], int v[3]) {
      for (int a = 0; a < 3; ++a) v[a] = RoundToVoxelIndex(p[a]);
      double q[3];
      return canvas.voxelToPoint(v, q);
    };
    canvas.seedVoxel = [](const ToothSeed& s, int v[3]) {
      std::copy(s.index, s.index + 3, v);
      return true;
    };
    canvas.makeSeed = [this](const double p[3], ToothSeed& s) {
      std::copy(p, p + 3, s.point);
      return canvas.pointToVoxel(p, s.index);
    };
  }
  short At(int x, int y) const { return static_cast<short*>(image->GetScalarPointer())[y * 10 + x]; }
  vtkNew<vtkImageData> image;
  xSeedCanvas canvas;
};

TEST(ToothSeedPainting, VoxelLinesSkipTakenVoxelsAndTheOutside) {
  Canvas c;
  ToothSeedList fore, back;
  const int start[3] = {1, 1, 0};
  ASSERT_TRUE(PaintSeedLine(c.canvas, start, Seed(1, 1, 0, 1, 1, 0), false, fore, 5));
  EXPECT_EQ(c.At(1, 1), 5);
  EXPECT_FALSE(PaintSeedLine(c.canvas, start, Seed(1, 1, 0, 1, 1, 0), false, back, 4)) << "a taken voxel refuses";
  // A background seed in the middle of the coming line stays as it is.
  const int middle[3] = {4, 1, 0};
  ASSERT_TRUE(PaintSeedLine(c.canvas, middle, Seed(4, 1, 0, 4, 1, 0), false, back, 4));
  const int end[3] = {7, 1, 0};
  ASSERT_TRUE(PaintSeedLine(c.canvas, end, Seed(7, 1, 0, 7, 1, 0), true, fore, 5));
  EXPECT_EQ(fore.size(), 6u) << "1, 2, 3, 5, 6, 7";
  EXPECT_EQ(c.At(4, 1), 4);
  EXPECT_EQ(back.size(), 1u);
  // Past the edge: only the steps inside.
  const int outside[3] = {13, 1, 0};
  ASSERT_TRUE(PaintSeedLine(c.canvas, outside, Seed(13, 1, 0, 13, 1, 0), true, fore, 5));
  EXPECT_EQ(fore.size(), 8u) << "8 and 9 only";
  CommitStrokeLabels(c.image);
  EXPECT_EQ(c.At(1, 1), 2);
  EXPECT_EQ(c.At(4, 1), 1);
  // Erasing a voxel that carries a seed of each list removes both.
  ToothSeedList a = {Seed(3, 3, 0, 3, 3, 0), Seed(5, 5, 0, 5, 5, 0)}, b = {Seed(3, 3, 0, 3, 3, 0)};
  const int at[3] = {3, 3, 0};
  const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  EXPECT_EQ(EraseSeedsAt(a, at, origin, normal, 1e-4) + EraseSeedsAt(b, at, origin, normal, 1e-4), 2);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_TRUE(b.empty());
}

TEST(ToothSeedPainting, RasterizeDrawsNothingForADegenerateStroke) {
  vtkNew<vtkImageData> raster;
  raster->SetDimensions(20, 20, 1);
  raster->AllocateScalars(VTK_SHORT, 1);
  std::memset(raster->GetScalarPointer(), 0, 800);
  RasterizeClosedStroke(raster, {{5.1, 5.1, 0}, {5.2, 4.9, 0}}, 1.0, 2.0, 2, 255);
  const short* v = static_cast<short*>(raster->GetScalarPointer());
  EXPECT_EQ(std::count(v, v + 400, short(255)), 0);
  // A pen at the raster's edge is clipped, never written outside.
  RasterizeClosedStroke(raster, {{0, 0, 0}, {19, 0, 0}}, 1.0, 3.0, 3, 255);
  EXPECT_GT(std::count(v, v + 400, short(255)), 0);
}

// A lasso around a region: tooth seeds inside the line within d/2 + 2s of it, background seeds
// outside, none deeper inside.
TEST(ToothSeedPainting, LassoBandsLieAlongTheLine) {
  vtkNew<vtkImageData> slice;
  slice->SetDimensions(60, 60, 1);
  slice->SetSpacing(0.5, 0.5, 0.5);
  slice->SetOrigin(-15, -15, 0);
  slice->AllocateScalars(VTK_SHORT, 1);
  std::memset(slice->GetScalarPointer(), 0, 60 * 60 * 2);
  xLassoInput lasso;
  const double radius = 8;
  for (int i = 0; i < 72; ++i)
    lasso.stroke.push_back({radius * std::cos(i * M_PI / 36), radius * std::sin(i * M_PI / 36), 0});
  lasso.diameter = 2;
  lasso.largest = lasso.smallest = 0.5;
  vtkImageData* grid = slice;
  lasso.toCTVoxel = [grid](const double w[3], int v[3]) {
    const double* o = grid->GetOrigin();
    for (int a = 0; a < 2; ++a) v[a] = RoundToVoxelIndex((w[a] - o[a]) / 0.5);
    v[2] = 0;
    return v[0] >= 0 && v[1] >= 0 && v[0] < 60 && v[1] < 60;
  };
  ToothSeedList fore, back;
  ConvertLasso(lasso, slice, fore, back);
  ASSERT_GT(fore.size(), 20u);
  ASSERT_GT(back.size(), 20u);
  const double reach = lasso.diameter / 2 + 2 * lasso.smallest + 0.5;  // plus the line's own chords
  for (const ToothSeed& s : fore) {
    const double r = std::hypot(s.point[0], s.point[1]);
    EXPECT_LT(r, radius);
    EXPECT_GT(r, radius - reach);
  }
  for (const ToothSeed& s : back) {
    const double r = std::hypot(s.point[0], s.point[1]);
    EXPECT_GT(r, radius);
    EXPECT_LT(r, radius + reach);
  }
  // Two points on one pixel make no band.
  ToothSeedList none, none2;
  lasso.stroke = {{1, 1, 0}, {1.01, 1, 0}};
  ConvertLasso(lasso, slice, none, none2);
  EXPECT_TRUE(none.empty() && none2.empty());
}

struct ToothToolNoCT : ::testing::Test {
  CADRuntimeFixture runtime;
};

// A 10 x 10 x 10 CT of unit spacing at the origin.
struct ToothToolOnCT : ::testing::Test {
  ToothToolOnCT() {
    ct->SetDimensions(10, 10, 10);
    ct->AllocateScalars(VTK_SHORT, 1);
    std::memset(ct->GetScalarPointer(), 0, 2000);
    mpr.SetImage(ct, 1000, 300);
    *GetVolumePropSlot() = &mpr;
  }
  ~ToothToolOnCT() override { *GetVolumePropSlot() = nullptr; }
  CADRuntimeFixture runtime;
  vtkNew<vtkImageData> ct;
  xMPRData mpr;
};

TEST_F(ToothToolNoCT, TakesNoInput) {
  xToothSegmentationWidget tool;
  EXPECT_FALSE(tool.HasCT());
  EXPECT_FALSE(tool.OnLeftButtonDown(10, 10, 3, nullptr));
  EXPECT_FALSE(tool.OnMouseWheel(1, 1, nullptr));
}

// "Clear All Seeds" with background seeds alone still records one undo step that gives them
// back.
TEST_F(ToothToolOnCT, ClearAllSeedsRecordsUndoForEitherList) {
  xToothSegmentationWidget tool;
  tool.SetSeeds({}, {Seed(1, 2, 3, 1, 2, 3)});
  EXPECT_EQ(static_cast<short*>(tool.GetSliceSeedImage()->GetScalarPointer())[3 * 100 + 2 * 10 + 1], 1);
  const int groups = runtime.undo->GetGroupCount();
  tool.GetParams()->InvokeClearAllSeeds();
  EXPECT_TRUE(tool.GetBackSeeds().empty());
  ASSERT_EQ(runtime.undo->GetGroupCount(), groups + 1);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(tool.GetBackSeeds().size(), 1u);
  EXPECT_EQ(static_cast<short*>(tool.GetSliceSeedImage()->GetScalarPointer())[3 * 100 + 2 * 10 + 1], 1)
      << "the seed image follows the lists";
  // Nothing to clear: no record.
  tool.SetSeeds({}, {});
  const int after = runtime.undo->GetGroupCount();
  tool.GetParams()->InvokeClearAllSeeds();
  EXPECT_EQ(runtime.undo->GetGroupCount(), after);
}

// A stored record made on another CT: the indices come from the world points, seeds outside
// this CT are dropped.
TEST_F(ToothToolOnCT, RestoredSeedsTakeThisCTsIndices) {
  xToothSegmentationWidget tool;
  xToothSegmentationWidgetData stored;
  stored.ForeSeeds = {Seed(2, 3, 4, 900, -7, 5000), Seed(50, 0, 0, 1, 1, 1)};
  stored.BackSeeds = {Seed(8, 8, 8, 0, 0, 0)};
  ASSERT_TRUE(tool.RestoreWidgetData(&stored));
  ASSERT_EQ(tool.GetForeSeeds().size(), 1u);
  EXPECT_EQ(tool.GetForeSeeds()[0].index[0], 2);
  EXPECT_EQ(tool.GetForeSeeds()[0].index[2], 4);
  EXPECT_EQ(tool.GetBackSeeds()[0].index[1], 8);
  // The seed region: x is the longest half extent (3), so its margin is ceil(1.15 x 3) = 4
  // whole millimetres, more than the 15 % beyond the seeds; the box stays inside the CT.
  const auto& box = tool.GetSeedRegion();
  EXPECT_NEAR(box[0], 1, 1e-9);
  EXPECT_NEAR(box[1], 9, 1e-9) << "clamped to the CT";
  EXPECT_NEAR(box[2], 5.5 - 2.5 * 1.15, 1e-9) << "y: 15 % beyond, more than ceil(0.6 x 3) = 2";
  xBoneSegmentationWidgetData other;
  EXPECT_FALSE(tool.RestoreWidgetData(&other));
}

// With a dental curve (a straight one along x at y = 10 in a 40 x 20 x 10 CT), each seed shows
// in the curve seed image at the curve voxel whose world point is its own; clearing and undo keep
// both images in step with the lists.
TEST_F(ToothToolNoCT, CurveSeedImageFollowsTheSeeds) {
  vtkNew<vtkImageData> ct;
  ct->SetDimensions(40, 20, 10);
  ct->AllocateScalars(VTK_SHORT, 1);
  std::memset(ct->GetScalarPointer(), 0, 40 * 20 * 10 * 2);
  xMPRData mpr;
  mpr.SetImage(ct, 1000, 300);
  *GetVolumePropSlot() = &mpr;
  xResliceData reslice;
  vtkNew<vtkPolyData> curve;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(36);
  for (int i = 0; i < 36; ++i) line->InsertCellPoint(points->InsertNextPoint(2 + i, 10, 0));
  curve->SetPoints(points);
  curve->SetLines(line);
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(reslice.SetReferenceCurve(curve, up));
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(36, 9, 10);
  volume->SetSpacing(1, 1, 1);
  volume->AllocateScalars(VTK_SHORT, 1);
  reslice.SetVolume(volume);
  reslice.Reset();
  *GetResliceDataSlot() = &reslice;
  {
    xToothSegmentationWidget tool;
    ASSERT_NE(tool.GetCurveSeedImage()->GetScalarPointer(), nullptr);
    ToothSeedList fore;
    for (int i = 5; i < 30; i += 3) fore.push_back(Seed(i, 10, 4, i, 10, 4));
    tool.SetSeeds(fore, {Seed(10, 12, 3, 10, 12, 3), Seed(12, 12, 6, 12, 12, 6)});
    vtkImageData* image = tool.GetCurveSeedImage();
    const short* v = static_cast<short*>(image->GetScalarPointer());
    const int* d = image->GetDimensions();
    int twos = 0, ones = 0;
    for (int k = 0; k < d[2]; ++k)
      for (int j = 0; j < d[1]; ++j)
        for (int i = 0; i < d[0]; ++i) {
          const short value = v[(k * d[1] + j) * d[0] + i];
          if (value == 0) continue;
          (value == 2 ? twos : ones) += 1;
          const double c[3] = {double(i), double(j), double(k)};
          double w[3];
          ASSERT_TRUE(reslice.CurveToWorld(c, w));
          double nearest = 1e9;
          for (const ToothSeed& s : value == 2 ? tool.GetForeSeeds() : tool.GetBackSeeds())
            nearest = std::min(nearest, std::hypot(w[0] - s.point[0], w[1] - s.point[1], w[2] - s.point[2]));
          EXPECT_LT(nearest, 1.0) << "curve voxel " << i << " " << j << " " << k;
        }
    EXPECT_EQ(twos, int(fore.size()));
    EXPECT_EQ(ones, 1) << "the seed above the curve volume's top shows in the slice views only";
    // The box outline of the curve view lies in its own coordinates, at the view's depth.
    vtkCutter2* cutter = tool.GetBoxCutter(5);
    ASSERT_NE(cutter, nullptr);
    cutter->Update();
    vtkPoints* outline = cutter->GetOutput()->GetPoints();
    ASSERT_NE(outline, nullptr);
    ASSERT_GT(outline->GetNumberOfPoints(), 3);
    for (vtkIdType i = 0; i < outline->GetNumberOfPoints(); ++i) {
      double c[3];
      outline->GetPoint(i, c);
      EXPECT_NEAR(c[1], reslice.GetSliceCenter()[1], 1e-9);
      EXPECT_GE(c[0], -1.0);
      EXPECT_LE(c[0], 36.0);
    }
    tool.GetParams()->InvokeClearToothSeeds();
    EXPECT_EQ(std::count(v, v + image->GetNumberOfPoints(), short(2)), 0);
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_EQ(std::count(v, v + image->GetNumberOfPoints(), short(2)), long(fore.size()));
  }
  *GetResliceDataSlot() = nullptr;
  *GetVolumePropSlot() = nullptr;
}

TEST_F(ToothToolNoCT, FreshToolShowsTheDefaults) {
  xToothSegmentationWidget tool;
  const xToothSegmentationParams& p = *tool.GetParams();
  EXPECT_TRUE(p.BrushMode.GetValue());
  EXPECT_FALSE(p.ShowSeeds.GetValue());
  EXPECT_FALSE(p.AutoSegment.GetValue());
  EXPECT_EQ(p.BrushDiameter.GetValue(), 2.f);
  EXPECT_EQ(p.SegmentationQuality.GetValue(), 60.f);
  EXPECT_EQ(p.Smoothing.GetValue(), 4.f);
  EXPECT_EQ(tool.GetParameterObjects().size(), 1u);
}

}  // namespace

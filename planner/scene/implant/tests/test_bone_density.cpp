// The bone-density evaluator: cell sampling on known volumes, colours, statistics, the CSV file
// as other readers see it, the graph's scale and bands, the cells drawn into a slice view, and
// the implant's analysis with its info box, settings checks, export and properties dialog.

#include "BoneDensityRows.h"
#include "ImplantTestSupport.h"
#include "TBitmap.h"
#include "TBoneDensity.h"
#include "TInfoBox.h"
#include "Ui_boneDensityDlg.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSpinBox>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using implanttest::Vec;

// A volume of 1 mm voxels (model units are voxels) filled from a function of the voxel index,
// published as the main volume while it lives.
class FilledVolume {
 public:
  FilledVolume(const std::array<int, 3>& size, const std::function<short(int, int, int)>& value)
      : dims{size[0], size[1], size[2]}, voxels(static_cast<size_t>(size[0]) * size[1] * size[2]) {
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
          voxels[i + static_cast<size_t>(j) * dims[0] + static_cast<size_t>(k) * dims[0] * dims[1]] =
              value(i, j, k);
    positions.assign(3 * static_cast<size_t>(dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[2 * dims[2] + k] = k;
    volume = std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation, positions.data(), 500,
                                        2000);
    previous = xRawDataGlobal;
    xRawDataGlobal = volume.get();
  }
  ~FilledVolume() { xRawDataGlobal = previous; }
  FilledVolume(const FilledVolume&) = delete;
  FilledVolume& operator=(const FilledVolume&) = delete;
  TRawData& Get() { return *volume; }

 private:
  int dims[3];
  double spacing[3] = {1, 1, 1};
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  std::unique_ptr<TRawData> volume;
  TRawData* previous = nullptr;
};

// The "BoneDensity" group starts empty and is removed afterwards.
class DensitySettings : public implanttest::OpenSettings {
 public:
  DensitySettings() { GlobalSettings()->remove("BoneDensity"); }
  ~DensitySettings() { GlobalSettings()->remove("BoneDensity"); }
};

// An evaluator along +z about (cx, cy, cz): `levels` levels over `length`, 36 sectors.
TBoneDensity Shell(const Vec& centre, double length, int levels, int rings, int sectors,
                   double innerRadius, double thickness, const Vec& axis = {0, 0, 1}) {
  TBoneDensity density;
  density.SetDimensions(levels, rings, sectors);
  density.SetThickness(thickness);
  // Sector 0 points along x, or along y for a shell whose axis runs near x.
  const double reference[3] = {std::fabs(axis[0]) > 0.5 ? 0.0 : 1.0, std::fabs(axis[0]) > 0.5 ? 1.0 : 0.0, 0};
  density.SetGeometry(centre.data(), axis.data(), reference, length, innerRadius);
  return density;
}

QImage Pixels(TWidget2D* view) { return view->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

TEST(BoneDensityCells, CornersFollowTheShellGeometry) {
  DensitySettings settings;
  TBoneDensity d = Shell({20, 20, 20}, 10, 5, 2, 8, 3, 2);
  double p[3];
  d.GetCellCorner(0, 0, 0, p);  // start point + r0 along the reference
  EXPECT_NEAR(p[0], 23, 1e-9);
  EXPECT_NEAR(p[2], 15, 1e-9);
  d.GetCellCorner(5, 2, 8, p);  // top point + (r0 + T), a full turn brings sector 0 back
  EXPECT_NEAR(p[0], 25, 1e-9);
  EXPECT_NEAR(p[1], 20, 1e-9);
  EXPECT_NEAR(p[2], 25, 1e-9);
  d.GetCellCorner(2, 1, 2, p);  // a quarter turn: perpendicular to the reference at r0 + T / 2
  EXPECT_NEAR(p[0], 20, 1e-9);
  EXPECT_NEAR(std::fabs(p[1] - 20), 4, 1e-9);
  EXPECT_NEAR(p[2], 19, 1e-9);
}

TEST(BoneDensityCells, ConstantVolumeGivesItsValueAndNoSpread) {
  DensitySettings settings;
  FilledVolume volume({40, 40, 40}, [](int, int, int) { return short(500); });
  TBoneDensity d = Shell({20, 20, 20}, 10, 5, 5, 36, 2, 2);
  d.EvaluateAll();
  double mean = -1, sum = -1, stdDev = -1;
  d.GetStatistics(mean, sum, stdDev);
  EXPECT_EQ(mean, 500);
  EXPECT_EQ(sum, 500.0 * 5 * 5 * 36);
  EXPECT_EQ(stdDev, 0);
  EXPECT_EQ(d.GetCount(2, 3, 17), 125);
}

TEST(BoneDensityCells, StepAtALevelBoundaryGivesEachSideItsValue) {
  DensitySettings settings;
  // -500 below z = 16, 1000 from there; levels of 2 mm start at z = 10.
  FilledVolume volume({40, 40, 40}, [](int, int, int k) { return short(k < 16 ? -500 : 1000); });
  TBoneDensity d = Shell({20, 20, 16}, 12, 6, 2, 12, 2, 2);
  d.EvaluateAll();
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 12; ++c) EXPECT_EQ(d.GetValue(a, b, c), a < 3 ? -500 : 1000) << a;
  }
  double mean = 0, sum = 0, stdDev = 0;
  d.GetStatistics(mean, sum, stdDev);
  EXPECT_EQ(mean, 250);
  EXPECT_EQ(stdDev, 750);
}

TEST(BoneDensityCells, SamplesOutsideTheVolumeReadTheBorderVoxel) {
  DensitySettings settings;
  FilledVolume volume({20, 20, 20}, [](int i, int, int) { return short(i * 10); });
  // Centred beyond the +x face: every sample clamps to the last column (190).
  TBoneDensity d = Shell({40, 10, 10}, 6, 3, 2, 8, 2, 2);
  d.EvaluateAll();
  double mean = 0, sum = 0, stdDev = 0;
  d.GetStatistics(mean, sum, stdDev);
  EXPECT_EQ(mean, 190);
  EXPECT_EQ(stdDev, 0);
}

TEST(BoneDensityCells, DegenerateCellsAndIndicesGiveNoSamplesAndNoNaN) {
  DensitySettings settings;
  FilledVolume volume({20, 20, 20}, [](int, int, int) { return short(700); });
  // A shell of no thickness: the ring edges have no length.
  TBoneDensity flat = Shell({10, 10, 10}, 6, 3, 2, 8, 2, 0);
  flat.EvaluateAll();
  EXPECT_EQ(flat.GetCount(1, 1, 1), 0);
  EXPECT_EQ(flat.GetValue(1, 1, 1), 0);
  double mean = 1, sum = 1, stdDev = 1;
  flat.GetStatistics(mean, sum, stdDev);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(stdDev, 0);
  // An inner radius of 0 with one sector: the sector edge has no length at the axis and is
  // sampled once.
  TBoneDensity onAxis = Shell({10, 10, 10}, 6, 3, 1, 1, 0, 2);
  EXPECT_EQ(onAxis.EvaluateCell(0, 0, 0), 700);
  EXPECT_EQ(onAxis.GetCount(0, 0, 0), 25);
  // Indices past the cells (the level of the top point) are answered 0 and write nothing.
  TBoneDensity d = Shell({10, 10, 10}, 6, 3, 2, 8, 2, 2);
  EXPECT_EQ(d.EvaluateCell(3, 0, 0), 0);
  EXPECT_EQ(d.EvaluateCell(0, 2, 0), 0);
  EXPECT_EQ(d.EvaluateCell(0, 0, -1), 0);
  // Counts below 1 make no cells.
  TBoneDensity none;
  none.SetDimensions(4, 0, 36);
  EXPECT_EQ(none.GetCellCount(), 0);
  EXPECT_EQ(none.EvaluateCell(0, 0, 0), 0);
}

TEST(BoneDensityCells, WideRowsReadTheSameVoxelsAsOneRowAtATime) {
  // A volume whose every voxel differs, and cells of random place, size and tilt, with the
  // sector edge sampled five times and once; the sums must match to the last voxel.
  const int n = 48;
  std::vector<short> voxels(static_cast<size_t>(n) * n * n);
  for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = short((i * 7919) % 4001 - 2000);
  const bonedensity::VoxelGrid grid{voxels.data(), n, long(n) * n, long(n) * n * n};
  std::mt19937 random(29);
  std::uniform_real_distribution<double> place(12, 36), edge(-5, 5);
  for (int cell = 0; cell < 400; ++cell) {
    double origin[3], u[3], v[3], step[3];
    for (int d = 0; d < 3; ++d) {
      origin[d] = place(random);
      u[d] = edge(random);
      v[d] = edge(random);
      step[d] = edge(random) / 5;
    }
    for (const int steps : {5, 1}) {
      EXPECT_EQ(bonedensity::SumCell(grid, origin, u, v, step, steps),
                bonedensity::SumCellPlain(grid, origin, u, v, step, steps))
          << "cell " << cell << ", " << steps << " steps";
    }
  }
}

TEST(BoneDensityCells, FullPassGivesEveryCellItsOwnEvaluation) {
  DensitySettings settings;
  FilledVolume volume({60, 60, 60}, [](int i, int j, int k) { return short((i * 37 + j * 11 + k * 5) % 1500); });
  // Tilted, and reaching past the -x face so some cells clamp.
  TBoneDensity whole = Shell({6, 30, 30}, 20, 25, 5, 36, 2.5, 4, {0.3, -0.2, 1});
  TBoneDensity single = Shell({6, 30, 30}, 20, 25, 5, 36, 2.5, 4, {0.3, -0.2, 1});
  whole.EvaluateAll();
  for (int a = 0; a < 25; ++a)
    for (int b = 0; b < 5; ++b)
      for (int c = 0; c < 36; ++c) {
        ASSERT_EQ(whole.GetValue(a, b, c), single.EvaluateCell(a, b, c)) << a << " " << b << " " << c;
        ASSERT_EQ(whole.GetCount(a, b, c), 125);
      }
}

TEST(BoneDensityColours, BlendFromRedToGreen) {
  DensitySettings settings;
  TBoneDensity d;
  struct Case {
    double green, red, value;
    QColor expected;
  } cases[] = {
      {1500, -500, -500, QColor(255, 0, 0)},      // at the red threshold
      {1500, -500, -2000, QColor(255, 0, 0)},     // below it
      {1500, -500, 1500, QColor(0, 255, 0)},      // at the green threshold, by the blend
      {1500, -500, 1500.001, QColor(0, 255, 0)},  // just above
      {1500, -500, 500, QColor(127, 127, 0)},     // the midpoint: floor of 127.5
      {300, 300, 300, QColor(255, 0, 0)},         // equal thresholds: a step, no division by 0
      {300, 300, 301, QColor(0, 255, 0)},
  };
  for (const Case& c : cases) {
    d.SetThresholds(c.green, c.red);
    QColor expected = c.expected;
    expected.setAlpha(100);
    EXPECT_EQ(d.GetColor(c.value, 100), expected) << c.value;
  }
}

TEST(BoneDensityExport, WritesTheGridWithCrLfAsOtherReadersSeeIt) {
  DensitySettings settings;
  FilledVolume volume({40, 40, 40}, [](int, int, int k) { return short(k < 20 ? -500 : 1000); });
  TBoneDensity d = Shell({20, 20, 20}, 8, 2, 2, 3, 2, 2);
  QTemporaryDir dir;
  const QString path = dir.filePath("cells.csv");
  ASSERT_TRUE(d.ExportCsv(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Level 1 is the top level (the end the axis points to): 1000 there, -500 below.
  EXPECT_EQ(file.readAll().toStdString(),
            ";Vox0;Vox1;Vox2;\r\n"
            "\r\nLevel1_Cap0;1000; 1000; 1000; \r\nLevel1_Cap1;1000; 1000; 1000; \r\n"
            "\r\nLevel2_Cap0;-500; -500; -500; \r\nLevel2_Cap1;-500; -500; -500; ");

  QProcess fileTool;
  fileTool.start("file", {"-b", path});
  ASSERT_TRUE(fileTool.waitForFinished(10000));
  EXPECT_TRUE(fileTool.readAllStandardOutput().contains("CRLF"));

  // Python's csv module with ";" reads the rows back as the same numbers.
  const char* script =
      "import csv, json, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
      "print(json.dumps([rows[0]] + [[r[0]] + [int(v) for v in r[1:] if v.strip()] for r in rows[1:] if r]))\n";
  QProcess python;
  python.start("python3", {"-c", script, path});
  ASSERT_TRUE(python.waitForFinished(10000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].toArray(), QJsonArray({"", "Vox0", "Vox1", "Vox2", ""}));
  EXPECT_EQ(rows[2].toArray(), QJsonArray({"Level1_Cap1", 1000, 1000, 1000}));
  EXPECT_EQ(rows[4].toArray(), QJsonArray({"Level2_Cap1", -500, -500, -500}));
}

TEST(BoneDensityExport, UnwritableFileIsReportedAndLeavesNothing) {
  DensitySettings settings;
  vltest::MessageRecorder messages;
  TBoneDensity d = Shell({20, 20, 20}, 8, 2, 2, 3, 2, 2);
  QTemporaryDir dir;
  const QString path = dir.filePath("missing/cells.csv");
  EXPECT_FALSE(d.ExportCsv(path));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Cannot open export file");
  EXPECT_EQ(messages.Messages()[0].title, "Information");
  EXPECT_EQ(messages.Messages()[0].kind, vl::MessageKind::Information);
  EXPECT_FALSE(QFile::exists(path));
}

TEST(BoneDensityGraph, ScaleBandsAndMeanLine) {
  DensitySettings settings;
  scenetest::WithApp app;
  FilledVolume volume({40, 40, 40}, [](int, int, int) { return short(500); });
  EXPECT_EQ(static_cast<int>(TBoneDensity::GraphX(350, 400)), 144);
  for (const int levels : {5, 1}) {  // one level: no profile, the rest as usual
    TBoneDensity d = Shell({20, 20, 20}, 10, levels, 2, 8, 2, 2);
    std::unique_ptr<TBitmap> graph(d.CreateGraph(400, 300));
    ASSERT_TRUE(graph);
    const QImage image = graph->toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(400, 300));
    // D4 is 108 pixels wide from x 36; D3 starts one pixel before its end.
    EXPECT_EQ(image.pixelColor(36 + 106, 250), QColor(255, 0, 0)) << levels;
    EXPECT_EQ(image.pixelColor(36 + 107, 250), d.GetColor(-500 + 2000 / 3.0, 255)) << levels;
    // The mean line of 500 at x(500) = 156.8, from y 36 to H - 36.
    const QColor cyan(0, 128, 128);
    EXPECT_EQ(image.pixelColor(157, 200), cyan) << levels;
    EXPECT_NE(image.pixelColor(157, 290), cyan) << levels;
    // The "350" label starts at x 144 above the axis: dark cyan there, none just before it.
    int before = 0, after = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 110; x < 144; ++x) before += image.pixelColor(x, y).green() > 60 && image.pixelColor(x, y).red() < 60;
      for (int x = 144; x < 175; ++x) after += image.pixelColor(x, y).green() > 60 && image.pixelColor(x, y).red() < 60;
    }
    EXPECT_EQ(before, 0) << levels;
    EXPECT_GT(after, 0) << levels;
  }
  TBoneDensity d;
  EXPECT_EQ(d.CreateGraph(0, 300), nullptr);
}

// The cells drawn into an axial view (normal +z, the slice at model z = 4, 4 pixels per unit).
class BoneDensityView : public ::testing::Test {
 protected:
  // Draws the shell with its axis and centre; answers how many pixels it changed.
  int ChangedPixels(const Vec& centre, const Vec& axis, double length = 6) {
    TBoneDensity d = Shell(centre, length, 6, 2, 36, 2, 2, axis);
    pane.widget->Draw(0);
    const QImage before = Pixels(pane.widget);
    d.Draw(pane.widget);
    const QImage after = Pixels(pane.widget);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
  }

  DensitySettings settings;
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  scenetest::FakePlannerServices services;
  scenetest::ViewPane pane{volume.Get()};
};

TEST_F(BoneDensityView, ShowsTheCutOnlyWhereThePlaneMeetsTheShell) {
  const double tilt = 10 * M_PI / 180;
  struct Case {
    const char* name;
    Vec centre, axis;
    bool drawn;
  } cases[] = {
      {"across, through the shell", {10, 10, 4}, {0, 0, 1}, true},
      {"across, through the top point", {10, 10, 1}, {0, 0, 1}, true},
      {"across, beyond the top", {10, 10, 0}, {0, 0, 1}, false},
      {"across, beyond the start", {10, 10, 8}, {0, 0, 1}, false},
      {"along, in the plane", {10, 10, 4}, {1, 0, 0}, true},
      {"across, tilted by 10 degrees", {10, 10, 4}, {std::sin(tilt), 0, std::cos(tilt)}, false},
      {"along, tilted by 10 degrees", {10, 10, 4}, {std::cos(tilt), 0, std::sin(tilt)}, false},
      {"along, off the plane", {10, 10, 12}, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const int changed = ChangedPixels(c.centre, c.axis);
    if (c.drawn) {
      EXPECT_GT(changed, 200) << c.name;
    } else {
      EXPECT_EQ(changed, 0) << c.name;
    }
  }
}

TEST_F(BoneDensityView, CrossSectionLeavesTheInnerRadiusAndShowsOpposedStripsAlong) {
  TBoneDensity d = Shell({10, 10, 4}, 6, 6, 2, 36, 2, 2);
  pane.widget->Draw(0);
  const QImage before = Pixels(pane.widget);
  d.Draw(pane.widget);
  const QImage after = Pixels(pane.widget);
  const auto at = [this](const Vec& p) {
    const auto s = pane.Screen(p.data());
    return QPoint(static_cast<int>(s[0]), static_cast<int>(s[1]));
  };
  EXPECT_EQ(after.pixel(at({10, 10, 4})), before.pixel(at({10, 10, 4})));        // inside r0
  EXPECT_NE(after.pixel(at({13, 10.3, 4})), before.pixel(at({13, 10.3, 4})));    // in the shell
  EXPECT_EQ(after.pixel(at({15.5, 10, 4})), before.pixel(at({15.5, 10, 4})));    // beyond it

  // Along: the strips lie on both sides of the axis, none across it.
  TBoneDensity along = Shell({10, 10, 4}, 6, 6, 2, 36, 2, 2, {1, 0, 0});
  pane.widget->Draw(0);
  const QImage plain = Pixels(pane.widget);
  along.Draw(pane.widget);
  const QImage strips = Pixels(pane.widget);
  EXPECT_EQ(strips.pixel(at({10, 10, 4})), plain.pixel(at({10, 10, 4})));
  EXPECT_NE(strips.pixel(at({10, 13, 4})), plain.pixel(at({10, 13, 4})));
  EXPECT_NE(strips.pixel(at({10, 7, 4})), plain.pixel(at({10, 7, 4})));
}

// ---- the implant's analysis --------------------------------------------------------------------

class ImplantBoneDensity : public implanttest::ImplantTest {
 protected:
  DensitySettings settings;
};

TEST_F(ImplantBoneDensity, SizesTheShellFromTheImplantAndFillsTheInfoBox) {
  FilledVolume constant({60, 60, 60}, [](int, int, int) { return short(500); });
  // A parametric implant 20 units long on 1 mm voxels.
  auto implant = Place({30, 30, 30}, {0, 0, 1}, 20);
  const double radius = implant->GetImplantMesh()->GetRadius(0);
  ASSERT_GT(radius, 0);
  implant->CreateBoneDensitySectors(1);
  TBoneDensity* d = implant->GetBoneDensity();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetRings(), 5);
  EXPECT_EQ(d->GetSectors(), 36);
  EXPECT_EQ(d->GetLevels(), static_cast<int>(implant->GetImplantMesh()->GetLength() / (radius / 5)));
  EXPECT_DOUBLE_EQ(d->GetThickness(), 2);  // 2 mm on 1 mm voxels
  implant->UpdateBoneDensity(1);
  TInfoBox* info = implant->GetInfoBox();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->GetLineCount(), 3);
  EXPECT_EQ(info->GetLine(1), "Average: 500");
  EXPECT_EQ(info->GetLine(2), "Std Dev: 0");
  EXPECT_TRUE(messages.Messages().empty());

  // Off and on again rebuilds with the settings of the moment.
  implant->CreateBoneDensitySectors(0);
  EXPECT_EQ(implant->GetBoneDensity(), d);
  WriteSettingDouble("BoneDensity", "sectorSizeA", 12.7);
  implant->CreateBoneDensitySectors(1);
  EXPECT_EQ(implant->GetBoneDensity()->GetSectors(), 12);
}

TEST_F(ImplantBoneDensity, RefusesSettingsThatLeaveNoCells) {
  struct Case {
    const char* key;
    double value;
  } cases[] = {{"sectorSizeR", 0}, {"sectorSizeA", 0.5}, {"sectorSizeR", -3}, {"thickness", 0}};
  auto implant = Place({10, 10, 5}, {0, 0, 1}, 8);
  for (const Case& c : cases) {
    GlobalSettings()->remove("BoneDensity");
    WriteSettingDouble("BoneDensity", c.key, c.value);
    messages.Clear();
    implant->CreateBoneDensitySectors(1);
    TBoneDensity* d = implant->GetBoneDensity();
    ASSERT_NE(d, nullptr) << c.key;
    EXPECT_EQ(d->GetRings(), 5) << c.key;
    EXPECT_EQ(d->GetSectors(), 36) << c.key;
    EXPECT_DOUBLE_EQ(d->GetThickness(), volume.Get()->MmToModel(2)) << c.key;
    ASSERT_EQ(messages.Messages().size(), 1u) << c.key;
    EXPECT_TRUE(messages.Messages()[0].text.contains(c.key == std::string("thickness") ? "thickness" : c.key));
    implant->UpdateBoneDensity(1);
    double mean = 0, sum = 0, stdDev = 0;
    d->GetStatistics(mean, sum, stdDev);
    EXPECT_TRUE(std::isfinite(mean) && std::isfinite(stdDev)) << c.key;
  }
  // An implant without a radius keeps the evaluator it had and says why.
  implant->GetImplantMesh()->SetRadii(0, 0);
  TBoneDensity* kept = implant->GetBoneDensity();
  messages.Clear();
  implant->CreateBoneDensitySectors(1);
  EXPECT_EQ(implant->GetBoneDensity(), kept);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("no radius"));
}

TEST_F(ImplantBoneDensity, ExportStartsAtHomeAndRemembersTheFile) {
  auto implant = Place({10, 10, 5}, {0, 0, 1}, 8);
  implant->CreateBoneDensitySectors(1);
  implant->UpdateBoneDensity(1);
  QTemporaryDir dir;
  const QString target = dir.filePath("density.csv");
  QStringList starts;
  QString answer;
  auto previous = TBoneDensity::SetFileChooser([&](const QString& start) {
    starts << start;
    return answer;
  });
  implant->exportBoneDensity();  // cancelled: nothing stored, nothing written
  answer = target;
  implant->exportBoneDensity();
  implant->exportBoneDensity();
  TBoneDensity::SetFileChooser(previous);
  EXPECT_EQ(starts, QStringList({QDir::homePath(), QDir::homePath(), target}));
  EXPECT_EQ(ReadSettingString("BoneDensity", "XLS_PATH", ""), target);
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith(";Vox0;Vox1;"));
}

TEST_F(ImplantBoneDensity, PropertiesDialogAppliesOnAcceptOnly) {
  auto implant = Place({10, 10, 5}, {0, 0, 1}, 8);
  implant->CreateBoneDensitySectors(1);
  struct Seen {
    QString title, objectName;
    QSize size;
    double thickness = 0;
    int red = 0, green = 0, low = 0, high = 0;
    QString afterAccept;
  } seen;
  int result = QDialog::Rejected;
  auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    seen.title = dialog.windowTitle();
    seen.objectName = dialog.objectName();
    seen.size = dialog.size();
    auto* areaThickness = dialog.findChild<QDoubleSpinBox*>("areaThickness");
    auto* minDensity = dialog.findChild<QSpinBox*>("minDensity");
    auto* maxDensity = dialog.findChild<QSpinBox*>("maxDensity");
    seen.thickness = areaThickness->value();
    seen.red = minDensity->value();
    seen.green = maxDensity->value();
    seen.low = minDensity->minimum();
    seen.high = maxDensity->maximum();
    seen.afterAccept = dialog.findChild<QPushButton*>("acceptButton")->nextInFocusChain()->objectName();
    areaThickness->setValue(3);
    minDensity->setValue(-200);
    maxDensity->setValue(900);
    return result;
  });
  implant->showBoneDensityDialog();  // closed: nothing changes
  EXPECT_EQ(seen.title, "Bone Density Properties");
  EXPECT_EQ(seen.objectName, "boneDensityDlg");
  EXPECT_EQ(seen.size, QSize(400, 300));
  EXPECT_EQ(seen.thickness, 2);
  EXPECT_EQ(seen.red, -500);
  // The spin boxes take the volume's range first, so a threshold beyond it shows clamped.
  EXPECT_EQ(seen.green, std::min(1500, volume.Get()->GetScalarHigh()));
  EXPECT_EQ(seen.low, volume.Get()->GetScalarLow());
  EXPECT_EQ(seen.high, volume.Get()->GetScalarHigh());
  EXPECT_EQ(seen.afterAccept, "areaThickness");
  EXPECT_FALSE(GlobalSettings()->contains("BoneDensity/HURed"));

  result = QDialog::Accepted;
  implant->showBoneDensityDialog();
  TModalRunner::SetDialogRunner(previous);
  EXPECT_EQ(ReadSettingInt("BoneDensity", "HURed", 0), -200);
  EXPECT_EQ(ReadSettingInt("BoneDensity", "HUGreen", 0), std::min(900, volume.Get()->GetScalarHigh()));
  EXPECT_EQ(ReadSettingDouble("BoneDensity", "thickness", 0), 3);
  TBoneDensity* d = implant->GetBoneDensity();
  EXPECT_EQ(d->GetRed(), -200);
  EXPECT_EQ(d->GetGreen(), std::min(900, volume.Get()->GetScalarHigh()));
  EXPECT_DOUBLE_EQ(d->GetThickness(), volume.Get()->MmToModel(3));
}

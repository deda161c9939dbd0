// "Load From File" on tool 66's menu as the bar construction panel answers it, with outlines that
// occt-draw wrote (tests/data/sections.tcl): a 6 x 3 rectangle becomes four pieces chained into a
// closed outline, a 4 mm circle one closed polyline, both centred on the origin with the areas of
// the drawn shapes (shoelace over the pieces' points), from STEP and from IGES alike; the section
// lands at the menu's control point as one undo step; a file without edges says "Invalid
// cross-section!" and changes nothing; cancelling changes nothing, not even the stored folder,
// and the next file dialog opens in the folder of the last file; the bar swept through the read
// rectangle is closed and does not cross itself.
#include "BarPanelFixture.h"

#include "TMeshBoolean.h"
#include "xIBar.h"
#include "xMeshLabel.h"
#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

QString DataFile(const char* name) { return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../data/" + name; }

// The chained pieces' points, each piece's first point left out after the first piece (it is the
// previous piece's last).
std::vector<std::array<double, 2>> OutlinePoints(const xParametricCrossSection& s) {
  std::vector<std::array<double, 2>> points;
  for (const auto& piece : s.GetObjects()) {
    vtkPoints* p = piece->GetControlMesh()->GetPoints();
    for (vtkIdType k = points.empty() ? 0 : 1; k < p->GetNumberOfPoints(); ++k) {
      double x[3];
      p->GetPoint(k, x);
      points.push_back({x[0], x[1]});
    }
  }
  return points;
}

double ShoelaceArea(const std::vector<std::array<double, 2>>& points) {
  double twice = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    twice += points[i][0] * points[i + 1][1] - points[i + 1][0] * points[i][1];
  return std::abs(twice) / 2;
}

struct BarCrossSectionFile : BarPanelFixture {
  BarCrossSectionFile() {
    runtime.document->readString = [this](const QString& group, const QString& key, const QString& fallback) {
      const auto it = settings.find(group + "/" + key);
      return it == settings.end() ? fallback : it->second;
    };
    runtime.document->writeString = [this](const QString& group, const QString& key, const QString& value) {
      settings[group + "/" + key] = value;
    };
    previousChooser = TBarConstructionWidget::CrossSectionFileChooser();
  }
  ~BarCrossSectionFile() override { TBarConstructionWidget::CrossSectionFileChooser() = previousChooser; }

  // "Load From File" on point `index`, the file dialog answering `path`.
  void Load(int index, const QString& path) {
    TBarConstructionWidget::CrossSectionFileChooser() = [this, path](QWidget*, const QString&, const QString& folder,
                                                                     const QString& filter) {
      offeredFolders.push_back(folder);
      filters.push_back(filter);
      return path;
    };
    tool->SetMenuPointIndex(index);
    tool->OnLoadFromFile();
  }

  std::map<QString, QString> settings;
  std::vector<QString> offeredFolders, filters;
  TBarConstructionWidget::FileChooser previousChooser;
};

TEST_F(BarCrossSectionFile, OutlinesFromStepAndIgesBecomeCentredCustomSections) {
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->fileCallback);
  const struct {
    const char* file;
    size_t pieces;
    double area;
  } cases[] = {{"rectangle-6x3.step", 4, 18.0},
               {"rectangle-6x3.igs", 4, 18.0},
               {"circle-4mm.step", 1, 4 * M_PI},
               {"circle-4mm.igs", 1, 4 * M_PI}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const xParametricCrossSection before = Bar()->GetCrossSection(1);
    Load(1, DataFile(c.file));
    EXPECT_TRUE(messages.empty());
    const xParametricCrossSection s = Bar()->GetCrossSection(1);
    EXPECT_EQ(s.GetShape(), xParametricCrossSection::Custom);
    EXPECT_EQ(s.GetObjects().size(), c.pieces);
    EXPECT_TRUE(s.IsClosed());
    const std::vector<std::array<double, 2>> points = OutlinePoints(s);
    ASSERT_GT(points.size(), 3u);
    // The circle as its sampled chords enclose it (within 1 %); the rectangle exactly.
    EXPECT_NEAR(ShoelaceArea(points), c.area, c.area * 1e-2);
    double mx = 0, my = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) mx += points[i][0], my += points[i][1];
    EXPECT_NEAR(mx / double(points.size() - 1), 0.0, 0.05) << "centred";
    EXPECT_NEAR(my / double(points.size() - 1), 0.0, 0.05);
    EXPECT_EQ(runtime.undo->GetUndoText(), "Bar Construction");
    runtime.undo->Undo();
    EXPECT_TRUE(Bar()->GetCrossSection(1).IsEquivalentTo(before)) << "one undo step";
  }
  EXPECT_EQ(filters.front(), "2D CAD (*.igs *.iges *.stp *.step)");
  EXPECT_EQ(offeredFolders.front(), QString()) << "no folder before the first file";
  EXPECT_EQ(offeredFolders.back(), QFileInfo(DataFile("x")).absolutePath()) << "then the last file's folder";
  EXPECT_EQ(settings["ImportCrossSection/LastUsed"], QFileInfo(DataFile("x")).absolutePath())
      << "kept as the document's setting \"ImportCrossSection\", \"LastUsed\"";
}

// The bar joins its sections sample by sample: the rectangle read from the file starts its
// samples on the bar's axis as the built-in sections beside it do, so the bar flares from one to the
// other without a twist and stays a closed surface that does not cross itself, which the
// provisional bar's booleans need (with its points as a saved bar had them, too).
TEST_F(BarCrossSectionFile, ABarWithASectionFromAStepFileDoesNotCrossItself) {
  ASSERT_NE(tool, nullptr);
  const std::vector<xIBar::Point> saved = {{{23.72f, -2.68f, 11.35f}}, {{20.76f, -7.28f, 11.38f}},
                                           {{13.28f, -18.89f, 11.46f}}, {{10.36f, -23.42f, 11.49f}}};
  const struct {
    const char* name;
    bool smooth, savedPoints;
  } cases[] = {{"smooth", true, false}, {"S-curve", false, false}, {"smooth, a saved bar's points", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.savedPoints) {
      Bar()->ControlPoints = saved;
      Bar()->SetCrossSectionForAll(xParametricCrossSection());
    }
    Bar()->SetSmoothTransition(c.smooth);
    Load(1, DataFile("rectangle-6x3.step"));
    ASSERT_EQ(Bar()->GetCrossSection(1).GetShape(), xParametricCrossSection::Custom);
    vtkNew<vtkPolyData> swept;
    Bar()->GetMesh(swept);
    const std::shared_ptr<xMeshLabel> label = Bar()->CreateBarMeshLabel();
    ASSERT_NE(label, nullptr);
    for (vtkPolyData* mesh : {static_cast<vtkPolyData*>(swept), label->GetMesh()}) {
      const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(mesh);
      EXPECT_TRUE(info.closed);
      EXPECT_FALSE(info.selfIntersecting) << info.message;
      EXPECT_GT(info.volume, 0.0);
    }
  }
}

TEST_F(BarCrossSectionFile, AFileWithoutEdgesOrACancelChangesNothing) {
  ASSERT_NE(tool, nullptr);
  const xParametricCrossSection before = Bar()->GetCrossSection(0);
  Load(0, QString());
  EXPECT_TRUE(settings.empty()) << "a cancel stores no folder";
  Load(0, DataFile("point-only.step"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Error");
  EXPECT_EQ(messages[0].second, "Invalid cross-section!");
  EXPECT_TRUE(Bar()->GetCrossSection(0).IsEquivalentTo(before));
  EXPECT_FALSE(runtime.undo->CanUndo());
}

}  // namespace

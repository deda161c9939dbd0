// The teeth library that ships with the program, as the build lays it out beside bin/: the
// registry finds it with its 32 teeth, every crown and pontic a closed, manifold, outward mesh of
// its type's size (VTK's feature edges judge the edges), the left side the mirror image of the
// right, every tooth upright on its arch with its occlusal side towards the other jaw; and the
// denture's fit stands its teeth upright on the landmarks of a small arch that is no scaled copy
// of the library's, through a denture base on its ridge that the finish reduces them to.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/DentureBaseSamples.h"
#include "TestSupport.h"
#include "xDenture.h"
#include "xDentureParameters.h"
#include "xDentureReconstruction.h"
#include "xDocument.h"
#include "xLandmarkTeethPlacement.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xPolyData.h"
#include "xTeethLibraries.h"
#include "xToothInfo.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkFeatureEdges.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;

const QString kStandardGuid = QStringLiteral("{5d6a0c3e-7b1f-4e2a-9c84-2f1e6b0a7d31}");

// The registry on the build's database folder, where the program looks for it.
xTeethLibrary* StandardLibrary(const xTeethLibraries& registry) { return registry.GetLibrary(kStandardGuid); }

vtkIdType EdgesOf(vtkPolyData* mesh, bool boundary) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  edges->SetFeatureEdges(false);
  edges->SetManifoldEdges(false);
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

Point Column(vtkTransform* transform, int column) {
  vtkMatrix4x4* m = transform->GetMatrix();
  return {m->GetElement(0, column), m->GetElement(1, column), m->GetElement(2, column)};
}

Point WorldPoint(vtkTransform* transform, vtkPolyData* mesh, vtkIdType i) {
  Point p;
  transform->TransformPoint(mesh->GetPoint(i), p.data());
  return p;
}

// Mesio-distal width per tooth number 1-8, upper and lower (the usual mean crown widths).
constexpr double kUpperWidths[8] = {8.5, 6.5, 7.5, 7.0, 6.5, 10.0, 9.0, 8.5};
constexpr double kLowerWidths[8] = {5.0, 5.5, 7.0, 7.0, 7.0, 11.0, 10.5, 10.0};

}  // namespace

// 32 teeth, each crown and pontic closed, manifold and outward, of its type's size: the width
// along local y, the height along the axis within 7 to 11 mm, the pontic the crown with a base
// reaching further down and the same occlusal top, the origin on the axis.
TEST(StandardTeethLibrary, TheBuiltLibraryLoadsWithClosedTeethOfTheirTypesSizes) {
  vltest::App();
  const xTeethLibraries registry(QStringLiteral(VL_BUILD_DATABASE));
  xTeethLibrary* library = StandardLibrary(registry);
  ASSERT_NE(library, nullptr) << "no library in " VL_BUILD_DATABASE;
  EXPECT_EQ(library->GetName().toStdString(), "Standard");
  ASSERT_EQ(library->GetTeeth().size(), 32u);
  double topAboveOrigin[2] = {0, 0};
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number) {
      SCOPED_TRACE(std::to_string(quadrant * 10 + number));
      const xToothLibrary* tooth = library->GetTooth(number, quadrant, false);
      ASSERT_NE(tooth, nullptr);
      double crown[6], pontic[6];
      for (const bool isPontic : {false, true}) {
        SCOPED_TRACE(isPontic ? "pontic" : "crown");
        xPolyData* mesh = isPontic ? tooth->GetPonticMesh() : tooth->GetToothMesh();
        EXPECT_GT(mesh->GetNumberOfPolys(), 2000);
        EXPECT_EQ(EdgesOf(mesh, true), 0) << "boundary edges";
        EXPECT_EQ(EdgesOf(mesh, false), 0) << "non-manifold edges";
        EXPECT_GT(SignedVolume(mesh), 100.0) << "outward, a crown's volume";
        mesh->GetBounds(isPontic ? pontic : crown);
      }
      const double width = (quadrant < 3 ? kUpperWidths : kLowerWidths)[number - 1];
      EXPECT_NEAR(crown[3] - crown[2], width, 0.1) << "mesio-distal width";
      EXPECT_GT(crown[1] - crown[0], 5.5) << "bucco-lingual depth";
      EXPECT_LT(crown[1] - crown[0], 11.5) << "bucco-lingual depth";
      EXPECT_GE(crown[5] - crown[4], 7.0) << "crown height";
      EXPECT_LE(crown[5] - crown[4], 11.5) << "crown height";
      EXPECT_NEAR(pontic[5], crown[5], 1e-4) << "the same occlusal top";
      EXPECT_LT(pontic[4], crown[4] - 1.0) << "the ovate base below the crown's";
      // The origin on the axis, one distance below the occlusal top for the whole jaw, so that
      // the jaw's origins lie on a plane parallel to its occlusal plane.
      EXPECT_NEAR(pontic[0] + pontic[1], 0.0, 1e-4);
      EXPECT_NEAR(pontic[2] + pontic[3], 0.0, 1e-4);
      double& jawTop = topAboveOrigin[quadrant < 3 ? 0 : 1];
      if (jawTop == 0) jawTop = crown[5];
      EXPECT_NEAR(crown[5], jawTop, 1e-4) << "the top above the origin";
      EXPECT_LT(pontic[4], -2.0);
      EXPECT_GT(pontic[5], 2.0);
    }
}

// Quadrant 2 is quadrant 1 mirrored in x = 0 point by point, quadrant 3 likewise quadrant 4 (the
// registry's mirror of the even quadrants' files in local y and the matrices agree); every matrix
// is a rotation with the tooth axis down for the upper jaw and up for the lower, local x facing
// out of the arch, and the crowns meet the occlusal plane z = 0 from either side.  The arch is
// about 50 mm wide at the second molars and 40 mm deep.
TEST(StandardTeethLibrary, TheLeftSideMirrorsTheRightAndEveryToothStandsUprightOnItsArch) {
  vltest::App();
  const xTeethLibraries registry(QStringLiteral(VL_BUILD_DATABASE));
  xTeethLibrary* library = StandardLibrary(registry);
  ASSERT_NE(library, nullptr);
  for (const auto& [right, left] : {std::pair<int, int>{1, 2}, std::pair<int, int>{4, 3}}) {
    const bool upper = right == 1;
    Point archCentre = {0, 0, 0};
    for (int number = 1; number <= 8; ++number)
      for (int quadrant : {right, left}) {
        const Point o = Column(library->GetTooth(number, quadrant, false)->GetTransformation(), 3);
        for (int k = 0; k < 3; ++k) archCentre[size_t(k)] += o[size_t(k)] / 16.0;
      }
    for (int number = 1; number <= 8; ++number) {
      SCOPED_TRACE(std::to_string(right * 10 + number));
      const xToothLibrary* a = library->GetTooth(number, right, false);
      const xToothLibrary* b = library->GetTooth(number, left, false);
      for (const bool isPontic : {false, true}) {
        xPolyData* ma = isPontic ? a->GetPonticMesh() : a->GetToothMesh();
        xPolyData* mb = isPontic ? b->GetPonticMesh() : b->GetToothMesh();
        ASSERT_EQ(ma->GetNumberOfPoints(), mb->GetNumberOfPoints());
        double worst = 0, lowest = 1e9, highest = -1e9;
        for (vtkIdType i = 0; i < ma->GetNumberOfPoints(); ++i) {
          const Point pa = WorldPoint(a->GetTransformation(), ma, i);
          const Point pb = WorldPoint(b->GetTransformation(), mb, i);
          worst = std::max({worst, std::abs(pa[0] + pb[0]), std::abs(pa[1] - pb[1]), std::abs(pa[2] - pb[2])});
          lowest = std::min(lowest, pa[2]);
          highest = std::max(highest, pa[2]);
        }
        EXPECT_LT(worst, 1e-3) << "the left side mirrors the right";
        if (!isPontic) {
          EXPECT_NEAR(upper ? lowest : highest, 0.0, 1e-3) << "the occlusal top on the plane z = 0";
          EXPECT_GT(upper ? highest : -lowest, 5.0) << "the crown on its jaw's side of the plane";
        }
      }
      for (const xToothLibrary* tooth : {a, b}) {
        vtkTransform* t = tooth->GetTransformation();
        EXPECT_NEAR(t->GetMatrix()->Determinant(), 1.0, 1e-5) << "a rotation";
        const Point axis = Column(t, 2), facial = Column(t, 0), origin = Column(t, 3);
        EXPECT_NEAR(axis[2], upper ? -1.0 : 1.0, 1e-6) << "upright, occlusal towards the other jaw";
        const Point out = {origin[0] - archCentre[0], origin[1] - archCentre[1], 0};
        EXPECT_GT(vtkMath::Dot(facial.data(), out.data()), 0.0) << "facial faces out of the arch";
      }
    }
    const Point m2 = Column(library->GetTooth(7, right, false)->GetTransformation(), 3);
    const Point m2Left = Column(library->GetTooth(7, left, false)->GetTransformation(), 3);
    const Point i1 = Column(library->GetTooth(1, right, false)->GetTransformation(), 3);
    EXPECT_NEAR(m2Left[0] - m2[0], 50.0, 5.0) << "arch width at the second molars";
    EXPECT_NEAR(m2[1] - i1[1], 40.0, 5.0) << "arch depth";
    EXPECT_GT(m2Left[0], 0.0) << "the patient's left at +x";
    EXPECT_LT(i1[1], m2[1]) << "anterior towards -y";
  }
}

namespace {

// A small arch of ridge points (anterior towards -y, the patient's left at +x), narrower and
// flatter than the library's: y = -depth + depth (x / halfWidth)^2, with the sites of a
// quadrant's teeth 1-7 spread along it by their widths scaled to its length.
std::map<std::string, Point> ArchSites(bool upper, double z) {
  const double depth = 30.0, halfWidth = 21.0;
  const double* widths = upper ? kUpperWidths : kLowerWidths;
  double total = 0;
  for (int i = 0; i < 7; ++i) total += widths[i];
  // The arc length from the midline to the end of the arch at x = halfWidth, by fine steps.
  std::vector<std::pair<double, double>> lengthAt = {{0.0, 0.0}};
  double s = 0;
  for (double x = 0.001; x <= halfWidth; x += 0.001) {
    const double slope = 2 * depth * (x - 0.0005) / (halfWidth * halfWidth);
    s += 0.001 * std::sqrt(1 + slope * slope);
    lengthAt.emplace_back(s, x);
  }
  const double scale = s / total;
  std::map<std::string, Point> sites;
  double run = 0;
  for (int number = 1; number <= 7; ++number) {
    const double centre = (run + widths[number - 1] / 2) * scale;
    run += widths[number - 1];
    double x = halfWidth;
    for (const auto& [length, at] : lengthAt)
      if (length >= centre) {
        x = at;
        break;
      }
    const double y = -depth + depth * (x / halfWidth) * (x / halfWidth);
    const int leftQuadrant = upper ? 2 : 3, rightQuadrant = upper ? 1 : 4;
    sites[std::to_string(leftQuadrant * 10 + number)] = {x, y, z};
    sites[std::to_string(rightQuadrant * 10 + number)] = {-x, y, z};
  }
  return sites;
}

// The registry the reconstructions look their library up in, for the life of the guard.
struct RegistryInstalled {
  explicit RegistryInstalled(xTeethLibraries& registry) { *GetTeethDatabaseSlot() = &registry; }
  ~RegistryInstalled() { *GetTeethDatabaseSlot() = previous; }
  RegistryInstalled(const RegistryInstalled&) = delete;
  RegistryInstalled& operator=(const RegistryInstalled&) = delete;
  xTeethLibraries* previous = GetTeethDatabase();
};

}  // namespace

// The denture's fit with three landmarks (the first molars and a central incisor) on a small arch
// of either jaw: every placed tooth is upright, its axis towards the other jaw, facing out of the
// arch, within a few millimetres of its site, its base near the ridge and its occlusal top on the
// set's one occlusal plane.
TEST(StandardTeethLibrary, TheDentureFitStandsTheTeethUprightOnTheirSitesOfASmallArch) {
  vltest::App();
  CADRuntimeFixture runtime;
  xTeethLibraries registry(QStringLiteral(VL_BUILD_DATABASE));
  const RegistryInstalled installed(registry);
  ASSERT_NE(StandardLibrary(registry), nullptr);
  for (const bool upper : {false, true}) {
    SCOPED_TRACE(upper ? "upper jaw" : "lower jaw");
    const double ridge = upper ? 12.0 : -12.0;
    const std::map<std::string, Point> sites = ArchSites(upper, ridge);
    const std::vector<std::string> landmarkTeeth = upper ? std::vector<std::string>{"16", "11", "26"}
                                                         : std::vector<std::string>{"36", "31", "46"};
    auto record = std::make_unique<xDentureReconstruction>();
    record->SetIdentity(QStringLiteral("denture"), kStandardGuid, 14);
    xReconstructionRecord::Teeth teeth;
    for (const auto& [fdi, site] : sites) teeth.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), kStandardGuid, 0));
    record->AddTeeth(std::move(teeth));
    for (const auto& tooth : record->GetTeeth())
      for (const std::string& fdi : landmarkTeeth)
        if (tooth->GetFDIName().toStdString() == fdi) {
          const Point& p = sites.at(fdi);
          tooth->GetMarginLine(0)->SetLinePoints({{float(p[0]), float(p[1]), float(p[2])}});
        }

    const std::vector<xLibraryToothLabel> placed = MakeLibraryToothLabels(*record, true);
    ASSERT_EQ(placed.size(), sites.size());
    FitDentureTeeth(placed);

    Point archCentre = {0, 0, 0};
    for (const auto& entry : sites)
      for (int k = 0; k < 3; ++k) archCentre[size_t(k)] += entry.second[size_t(k)] / double(sites.size());
    std::vector<double> tops;
    for (const xLibraryToothLabel& entry : placed) {
      const std::string fdi = entry.tooth->GetFDIName().toStdString();
      SCOPED_TRACE(fdi);
      const Point& site = sites.at(fdi);
      Point axis, centre;
      LabelAxisInWorld(*entry.label, axis.data());
      EXPECT_GT(axis[2] * (upper ? -1.0 : 1.0), std::cos(vtkMath::RadiansFromDegrees(5.0))) << "upright";
      entry.label->GetWorldCenterD(centre.data());
      EXPECT_LT(std::hypot(centre[0] - site[0], centre[1] - site[1]), 3.5) << "near its site";
      // Facial: the label's local x in the world, away from the arch's middle.
      double facial[3];
      const double x[3] = {1, 0, 0};
      entry.label->GetTransform()->TransformVector(x, facial);
      const double out[3] = {site[0] - archCentre[0], site[1] - archCentre[1], 0};
      EXPECT_GT(vtkMath::Dot(facial, out), 0.0) << "facing out of the arch";
      // Its cervical end at the ridge, the crown reaching away from it towards the other jaw.
      double lowest = 1e9, highest = -1e9;
      vtkPolyData* mesh = entry.label->GetMesh();
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        Point p;
        entry.label->GetTransform()->TransformPoint(mesh->GetPoint(i), p.data());
        lowest = std::min(lowest, p[2]);
        highest = std::max(highest, p[2]);
      }
      const double base = upper ? highest : lowest, top = upper ? lowest : highest;
      // The set is lifted by its mean half height (as the library has it, unscaled), and the
      // library keeps the crowns' tops on one occlusal plane: a crown shorter or longer than the
      // mean ends off the ridge by the difference (the second molars most, by 2.6 mm here).
      EXPECT_NEAR(base, ridge, 3.0) << "the base at the ridge";
      EXPECT_GT(std::abs(top - ridge), 6.0) << "the crown towards the other jaw";
      tops.push_back(top);
    }
    EXPECT_LT(*std::max_element(tops.begin(), tops.end()) - *std::min_element(tops.begin(), tops.end()), 0.05)
        << "the occlusal tops on one plane";
  }
}

// The front teeth 33-43 fitted onto three landmarks of a toothless ridge (a slab whose top is
// the ridge), then the denture base over the front of the ridge and its finish: the teeth stand
// through the base, their crowns reaching well out of it, and those that cross the minimal
// thickness over the ridge are reduced without a word.  On a ridge that is the mirror image of a
// jaw (its front towards +y) the library's arch reaches the landmarks only turned over; the fit,
// which knows the ridge, turns each tooth back upright, so the same holds there.  Fitted without
// the ridge, the teeth stay upside down in it, and the finish refuses, naming every one of them.
TEST(StandardTeethLibrary, FittedFrontTeethStandThroughTheBaseOfARidgeAndOfItsMirrorImage) {
  vltest::App();
  const std::vector<std::string> front = {"33", "32", "31", "41", "42", "43"};
  const struct {
    const char* name;
    bool mirrored;
    bool fittedOnTheRidge;
  } cases[] = {{"ridge", false, true}, {"mirrored ridge", true, true}, {"mirrored ridge, fitted without it", true, false}};
  // A coarser base grid than the program's: the base's top still lands within a few hundredths
  // of its height, and which teeth cross the minimal thickness hangs on the teeth alone.
  const DentureBaseSamples coarse(200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool mirrored = c.mirrored;
    CADRuntimeFixture runtime;
    xTeethLibraries registry(QStringLiteral(VL_BUILD_DATABASE));
    const RegistryInstalled installed(registry);
    ASSERT_NE(StandardLibrary(registry), nullptr);
    std::map<std::string, Point> sites = ArchSites(false, 0.0);
    if (mirrored)
      for (auto& entry : sites) entry.second[1] = -entry.second[1];
    auto record = std::make_unique<xDentureReconstruction>();
    record->SetIdentity(QStringLiteral("denture"), kStandardGuid, 14);
    xReconstructionRecord::Teeth chosen;
    for (const std::string& fdi : front) chosen.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), kStandardGuid, 0));
    record->AddTeeth(std::move(chosen));
    for (const auto& tooth : record->GetTeeth())
      for (const char* fdi : {"33", "31", "43"})
        if (tooth->GetFDIName() == fdi) {
          const Point& p = sites.at(fdi);
          tooth->GetMarginLine(0)->SetLinePoints({{float(p[0]), float(p[1]), float(p[2])}});
        }
    vtkNew<vtkCubeSource> slab;
    slab->SetBounds(-30, 30, -40, 40, -16, 0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(slab->GetOutputPort());
    vtkNew<vtkCleanPolyData> merged;
    merged->SetInputConnection(triangles->GetOutputPort());
    vtkNew<vtkLinearSubdivisionFilter> finer;
    finer->SetInputConnection(merged->GetOutputPort());
    finer->SetNumberOfSubdivisions(5);
    finer->Update();
    auto ridge = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                              finer->GetOutput(), false);
    runtime.document->AddObject(ridge, false);
    const std::vector<xLibraryToothLabel> placed = MakeLibraryToothLabels(*record, true);
    ASSERT_EQ(placed.size(), front.size());
    if (c.fittedOnTheRidge) {
      FitDentureTeeth(placed, {{0, ridge.get()}});
    } else {
      FitDentureTeeth(placed);
    }
    QMap<int, int> objects;
    std::vector<xToothInfo*> teeth;
    for (const xLibraryToothLabel& entry : placed) {
      runtime.document->AddObject(entry.label, false);
      objects.insert(entry.tooth->GetId(), entry.label->GetId());
      teeth.push_back(entry.tooth);
    }
    xDenture denture;
    denture.ModelProvider = [&ridge] { return ridge.get(); };
    denture.TeethProvider = [&teeth] { return teeth; };
    denture.TeethObjectsProvider = [&objects] { return objects; };
    denture.RetentionProvider = [] { return 0.1f; };
    const double side = mirrored ? -1.0 : 1.0;
    vtkNew<vtkPoints> outline;
    for (const auto& [x, y] : {std::pair{-20.0, -38.0}, {20.0, -38.0}, {20.0, -12.0}, {-20.0, -12.0}})
      outline->InsertNextPoint(x, side * y, 0.0);
    const xDentureParameters values;
    const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, outline);
    ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
    runtime.document->AddObject(base, false);
    denture.SetDentureBaseId(base->GetId());
    double bounds[6];
    base->GetMesh()->GetBounds(bounds);
    const double baseTop = values.Offset + values.Thickness;
    ASSERT_NEAR(bounds[5], baseTop, 0.3) << "the base's top over the ridge";
    const vtkIdType basePolys = base->GetMesh()->GetNumberOfPolys();

    // A tooth whose base dips below the minimal thickness over the ridge crosses it.
    const double minimal = values.MinDentureThickness + values.Offset + values.TeethOffset;
    std::vector<int> crossing;
    for (const xLibraryToothLabel& entry : placed) {
      SCOPED_TRACE(entry.tooth->GetFDIName().toStdString());
      vtkNew<vtkPolyData> world;
      entry.label->GetWorldMesh(world);
      world->GetBounds(bounds);
      if (!c.fittedOnTheRidge) {
        EXPECT_LT(bounds[5], 0.0) << "upside down in the ridge";
        continue;
      }
      EXPECT_LT(bounds[4], baseTop) << "standing in the base";
      EXPECT_GT(bounds[5], baseTop + 4.0) << "the crown well out of it";
      if (bounds[4] < minimal) crossing.push_back(entry.tooth->GetId());
    }
    const std::vector<std::shared_ptr<xMeshLabel>> made = denture.FinalizeDenture();
    if (!c.fittedOnTheRidge) {
      EXPECT_TRUE(made.empty());
      EXPECT_EQ(denture.GetLastMessage().toStdString(),
                "Teeth 33, 32, 31, 41, 42, 43 lie inside the jaw model, below the denture's minimal thickness, and "
                "cannot be reduced; move them onto the ridge in \"Teeth Placement\" and finish again.");
      EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), basePolys) << "the base as it was";
      EXPECT_TRUE(denture.GetReducedCrownIds().isEmpty());
      continue;
    }
    EXPECT_EQ(crossing.size(), 2u) << "the canines stand on the ridge; the shorter incisors end in the base";
    EXPECT_TRUE(denture.GetLastMessage().isEmpty()) << denture.GetLastMessage().toStdString();
    EXPECT_EQ(made.size(), crossing.size());
    for (const int id : crossing) EXPECT_TRUE(denture.GetReducedCrownIds().contains(id)) << id;
  }
}

namespace {

// A toothless ridge as a height field: a crest along the arch (A sin t, front (-15 + B cos t)),
// 6 mm over the floor of the model at the crest and falling off on both sides, kept within
// 12 mm of the arch; the upper ridge hangs 23 mm over the lower one's floor.  front is +1 for an
// arch whose front lies towards +y (the patient's left then at -x), -1 for one towards -y.
struct Ridge {
  static constexpr double A = 25.0, B = 40.0;
  bool upper;
  double front;

  Point Arch(double t) const { return {A * std::sin(t), front * (-15.0 + B * std::cos(t)), 0.0}; }
  double Distance(double x, double y) const {
    double best = 1e18;
    for (int i = 0; i <= 600; ++i) {
      const Point p = Arch(-1.45 + 2.9 * i / 600.0);
      best = std::min(best, (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]));
    }
    return std::sqrt(best);
  }
  double Height(double x, double y) const {
    const double d = Distance(x, y) / 6.0;
    const double lower = 8.0 * std::exp(-d * d) - 2.0;
    return upper ? 23.0 - lower : lower;
  }
  // The crest point at t.
  Point Crest(double t) const {
    Point p = Arch(t);
    p[2] = upper ? 17.0 : 6.0;
    return p;
  }
  vtkSmartPointer<vtkPolyData> Mesh() const {
    const double h = 0.5;
    const int nx = 145, ny = 161;  // x from -36, y from -40, by h
    vtkNew<vtkPoints> points;
    std::vector<double> distance;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double x = -36.0 + h * i, y = -40.0 + h * j;
        distance.push_back(Distance(x, y));
        points->InsertNextPoint(x, y, Height(x, y));
      }
    vtkNew<vtkCellArray> cells;
    auto triangle = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
      if (std::max({distance[size_t(a)], distance[size_t(b)], distance[size_t(c)]}) >= 12.0) return;
      const vtkIdType ids[3] = {a, upper ? c : b, upper ? b : c};
      cells->InsertNextCell(3, ids);
    };
    for (int j = 0; j + 1 < ny; ++j)
      for (int i = 0; i + 1 < nx; ++i) {
        const vtkIdType a = j * nx + i, b = a + 1, c = a + nx + 1, e = a + nx;
        triangle(a, b, c);
        triangle(a, c, e);
      }
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(points);
    mesh->SetPolys(cells);
    vtkNew<vtkCleanPolyData> clean;
    clean->SetInputData(mesh);
    clean->Update();
    return clean->GetOutput();
  }
};

}  // namespace

// Leaving "Teeth Landmark" of a denture on a toothless ridge, with the landmarks on its crest
// where the patient's canines and a central incisor go: every placed tooth stands upright on the
// ridge, no part of it inside the ridge under it, its cervical end at the crest and its crown
// reaching towards the other jaw.  The ridges are those a scan may bring, lower and upper, with
// the canines' landmarks on either side: as the library's arch or its mirror image (a ridge
// whose front lies towards +y with its canines named as seen from the front of the screen).
TEST(StandardTeethLibrary, LeavingTeethLandmarkStandsTheDentureTeethOnTheRidge) {
  vltest::App();
  const struct {
    const char* name;
    Ridge ridge;
    std::vector<std::string> teeth;  // first, middle and last are the landmark teeth
    double first;                    // the sign of x of the first canine's landmark
  } cases[] = {
      {"lower ridge", {false, -1.0}, {"33", "32", "31", "41", "42", "43"}, 1.0},
      {"lower ridge, mirrored", {false, 1.0}, {"33", "32", "31", "41", "42", "43"}, 1.0},
      {"upper ridge", {true, 1.0}, {"13", "12", "11", "21", "22", "23"}, 1.0},
      {"upper ridge, mirrored", {true, 1.0}, {"13", "12", "11", "21", "22", "23"}, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CADRuntimeFixture runtime;
    xTeethLibraries registry(QStringLiteral(VL_BUILD_DATABASE));
    const RegistryInstalled installed(registry);
    ASSERT_NE(StandardLibrary(registry), nullptr);
    const Ridge& ridge = c.ridge;
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), ridge.Mesh(), false);
    model->SetMaxilla(ridge.upper);
    runtime.document->AddObject(model, false);

    auto record = std::make_unique<xDentureReconstruction>();
    record->SetIdentity(QStringLiteral("denture"), kStandardGuid, 14);
    record->AddObjectId(model->GetId());
    xReconstructionRecord::Teeth teeth;
    for (const std::string& fdi : c.teeth) teeth.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), kStandardGuid, 0));
    record->AddTeeth(std::move(teeth));
    // The canines at t = +-0.38, the central incisor at t = 0.08 on its side.
    const std::map<std::string, double> at = {{c.teeth[0], 0.38 * c.first}, {c.teeth[3], -0.08 * c.first}, {c.teeth[5], -0.38 * c.first}};
    for (const auto& tooth : record->GetTeeth()) {
      const auto found = at.find(tooth->GetFDIName().toStdString());
      if (found == at.end()) continue;
      const Point p = ridge.Crest(found->second);
      tooth->GetMarginLine(0)->SetLinePoints({{float(p[0]), float(p[1]), float(p[2])}});
    }
    record->SetWizardStep(1);
    record->NextStep(0);
    ASSERT_EQ(record->GetWizardStep(), 2);
    ASSERT_EQ(record->GetToothMeshIds().size(), c.teeth.size());

    const double up = ridge.upper ? -1.0 : 1.0;
    const double crest = ridge.upper ? 17.0 : 6.0;
    for (const std::string& fdi : c.teeth) {
      SCOPED_TRACE(fdi);
      xMeshLabel* label = nullptr;
      for (const auto& tooth : record->GetTeeth())
        if (tooth->GetFDIName().toStdString() == fdi) label = record->GetToothMesh(*tooth);
      ASSERT_NE(label, nullptr);
      Point axis;
      LabelAxisInWorld(*label, axis.data());
      EXPECT_GT(axis[2] * up, std::cos(vtkMath::RadiansFromDegrees(10.0))) << "upright, towards the other jaw";
      vtkNew<vtkPolyData> world;
      label->GetWorldMesh(world);
      double clearance = 1e9, reach = -1e9;
      for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
        const double* p = world->GetPoint(i);
        clearance = std::min(clearance, up * (p[2] - ridge.Height(p[0], p[1])));
        reach = std::max(reach, up * (p[2] - crest));
      }
      // The set is lifted by its mean half height, so a tooth taller than the mean reaches below
      // its landmark by half the difference and a shorter one stays above it: the canines by
      // 0.6 mm into the crest, the incisors up to 2.8 mm over it.  Turned over, they would lie
      // 7 to 10 mm deep in the ridge.
      EXPECT_GT(clearance, -1.0) << "no part inside the ridge under it";
      EXPECT_LT(clearance, 3.5) << "standing on the ridge";
      EXPECT_GT(reach, 6.0) << "the crown towards the other jaw";
    }
  }
}

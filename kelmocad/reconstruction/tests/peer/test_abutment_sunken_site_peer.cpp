// A waxup abutment over a walked implant site (tooth 36, healed gum) whose crown bottom sinks
// below its rim, with the emergence profile the profile step builds there.  The abutment's top
// dips under the bottom and profile near the line and, once trimmed onto them, still passes just
// over the bottom's rim: the band joining the two had next to no height there and folded.  The
// joined body must be closed and must not cross itself (CGAL judges), as the minimal thickness,
// the screw channel and the bar's merge need it.
#include <gtest/gtest.h>

#include "../ParametricAbutmentFixture.h"
#include "TestSupport.h"
#include "xAbutmentWaxup.h"
#include "xBoundaryStitcher.h"
#include "xCgalMeshes.h"
#include "xEmergencyProfile.h"
#include "xSunkenSiteProfile.h"

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkSTLReader.h>
#include <vtkStaticCleanPolyData.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kData = std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/";

vtkSmartPointer<vtkPolyData> ReadBottom() {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((kData + "bottom36_sunken.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  return clean->GetOutput();
}

// The emergence line as drawn: the rows after the rim's 143.
vtkSmartPointer<vtkPoints> ReadLine() {
  auto line = vtkSmartPointer<vtkPoints>::New();
  line->SetDataTypeToFloat();
  std::ifstream in(kData + "emergence_line_36.txt");
  std::string text;
  int count = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream row(text);
    double p[3];
    row >> p[0] >> p[1] >> p[2];
    if (count++ >= 143) line->InsertNextPoint(p);
  }
  return line;
}

}  // namespace

TEST(AbutmentSunkenSitePeer, TheTopTrimmedOntoASunkenSiteIsJoinedToItWithoutCrossingItself) {
  vltest::App();
  const double axis[3] = {-0.0729824603, 0.0102073243, 0.997281015};
  abutmentfixture::Fixture f(3.0, 0.0, 200, axis);
  const vtkSmartPointer<vtkPolyData> walked = ReadBottom();
  f.created->SetMesh(walked, true);
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(walked, rim);
  const float direction[3] = {float(axis[0]), float(axis[1]), float(axis[2])};
  const xSunkenSiteProfile site = BuildSunkenSiteProfile(rim, walked, direction, ReadLine());
  ASSERT_TRUE(site.profile && !site.crosses);
  const int id = f.runtime.document->NextObjectId();
  auto profile = std::make_shared<xMeshLabel>(QString("14"), 62, id, site.profile->GetProfileMesh(), false);
  f.runtime.document->AddObject(profile, false);
  site.profile->SetCreatedId(id);
  f.bottom.SetEmergencyProfile(site.profile);

  auto abutment = f.Make<xAbutmentWaxup>();
  vtkNew<vtkPolyData> top, joined;
  abutment->GetWorkLabel()->GetWorldMesh(top);
  ASSERT_GT(top->GetNumberOfPolys(), 0);
  ASSERT_TRUE(abutment->MergeWithBottom(top, joined));
  const vltest::CgalMesh body = vltest::ToCgalMesh(joined);
  EXPECT_TRUE(CGAL::is_closed(body));
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(body, std::back_inserter(pairs));
  EXPECT_EQ(pairs.size(), 0u);
}

// The bone surface the "-createstl" run writes, judged by admesh and CGAL: on a generated series
// whose field of view cuts through the jaws (so the bone meets the volume's border), at the
// default quality (the volume halved) and at full quality, the file must be a closed,
// consistently and outward-oriented 2-manifold with its stored normals matching its winding:
// admesh finds nothing to mend, CGAL reads it as a closed mesh without repairing it.

#include "../GeneratedSeries.h"
#include "GeneratedBoneSurface.h"
#include "../ProgramRun.h"
#include "../../../geometry/tests/peer/AdmeshReport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/STL.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

struct CgalVerdict {
  bool read = false, mesh = false, closed = false, outward = false;
  std::size_t triangles = 0;
};

// The file's triangles as CGAL reads them (points of equal position are one point), turned into
// a surface mesh only if they already are one: nothing is repaired or oriented on the way.
CgalVerdict JudgeWithCgal(const QString& path) {
  CgalVerdict v;
  std::vector<Kernel::Point_3> points;
  std::vector<std::array<std::size_t, 3>> triangles;
  v.read = CGAL::IO::read_STL(QFile::encodeName(path).toStdString(), points, triangles);
  v.triangles = triangles.size();
  if (!v.read || !PMP::is_polygon_soup_a_polygon_mesh(triangles)) return v;
  v.mesh = true;
  CGAL::Surface_mesh<Kernel::Point_3> mesh;
  PMP::polygon_soup_to_polygon_mesh(points, triangles, mesh);
  v.closed = CGAL::is_closed(mesh);
  v.outward = v.closed && PMP::is_outward_oriented(mesh);
  return v;
}

TEST(CreateStlSurfacePeer, TheBoneSurfaceIsAClosedOrientedManifoldWhereTheBoneMeetsTheBorder) {
  if (!vltest::browser::ProgramIsBuilt()) GTEST_SKIP() << "this build does not name the program";
  // 38 x 38 x 24 mm out of the middle of the jaws.
  const vltest::browser::GeneratedSeries series(vltest::JawCutSeries(64, 40, 0.6));
  ASSERT_TRUE(series.ok) << series.error;
  const QString list = series.WriteList("files.txt");
  for (const int quality : {1, 3}) {
    SCOPED_TRACE(quality);
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    {
      QSettings options(data + "/options.ini", QSettings::IniFormat);
      options.setValue("Generate_Surface/Quality", quality);
    }
    const QString output = dir.path() + "/bone.stl";
    const vltest::browser::ProgramRun run = vltest::browser::RunProgram({list, output, "-createstl"}, data, 20000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_TRUE(QFileInfo(output).isFile()) << vltest::browser::ReadAll(data + "/log.txt").toStdString();
    // The jaws cross the border of this field of view: the surface was capped there.
    EXPECT_TRUE(vltest::browser::ReadAll(data + "/log.txt").contains("capped at the volume's border"));

    const vltest::AdmeshReport admesh = vltest::RunAdmeshOnFile(output);
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
    EXPECT_EQ(admesh.normalsFixed, 0) << admesh.text;
    EXPECT_GT(admesh.volume, 0) << admesh.text;

    const CgalVerdict cgal = JudgeWithCgal(output);
    ASSERT_TRUE(cgal.read);
    EXPECT_GT(cgal.triangles, 1000u);
    EXPECT_TRUE(cgal.mesh);
    EXPECT_TRUE(cgal.closed);
    EXPECT_TRUE(cgal.outward);
  }
}

}  // namespace

// The hand-over from kind 16's "Bar Construction" step into the document: the bar the user
// shaped there (a control point dragged, a section changed) becomes on Next the "Bar" object of
// "Bar Modelation", whose mesh admesh and CGAL find closed and in one part, with the volume of
// the bar's own sweep.
#include "../BarWorkflowJaw.h"
#include "AdmeshReport.h"
#include "xCgalMeshes.h"
#include "xParametricCrossSection.h"

#include <gtest/gtest.h>

using shrinkfixture::Volume;

TEST(BarCustomAbutmentStepsPeer, TheBarShapedAtBarConstructionBecomesOneClosedBarObject) {
  vltest::App();
  barjaw::Jaw f;
  f.ToScrewAccess();
  for (int i = 0; i < 3; ++i) f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 9) << f.Told();
  xIBar* bar = f.record.GetBar();
  ASSERT_NE(bar, nullptr);
  // What tool 66 does with the bar: a point dragged up, a round section at the first abutment.
  bar->ControlPoints[1][2] += 0.75f;
  bar->SetCrossSection(1, xParametricCrossSection::MakeCircle(2.4f));
  bar->MarkModified();
  vtkNew<vtkPolyData> swept;
  bar->GetMesh(swept);
  ASSERT_GT(swept->GetNumberOfCells(), 0);

  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 10) << f.Told();
  xMeshLabel* object = f.record.GetBar()->GetBarMesh();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetKind(), 56);
  vtkNew<vtkPolyData> mesh;
  object->GetWorldMesh(mesh);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_EQ(admesh.disconnectedFacets, 0) << admesh.text;
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(mesh)));
  // Subdividing for the scene keeps the sweep's body.
  EXPECT_NEAR(Volume(mesh), Volume(swept), 1e-3 * Volume(swept));
  EXPECT_NEAR(admesh.volume, Volume(swept), 1e-3 * Volume(swept));
}

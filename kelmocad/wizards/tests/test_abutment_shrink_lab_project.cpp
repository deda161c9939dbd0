// A lab's project with abutment shrinks: a custom abutment reconstruction whose screw-access
// pillars carry shrinks cut from the merged crowns is saved by the document and opened again.
// The shrinking abutments tool, opened on the reconstruction as its step panels open it, shrinks
// every abutment with "Shrink All" into a body under its crown and smaller than the crown's shape,
// closed but for its lower boundary inside the crown; the project saved then
// reopens with the same bodies and values.
#include "AbutmentShrinkProjectWriter.h"
#include "BarWorkflowJaw.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xReconstructionParam.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xShrinkingAbutmentsParams.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkDataArray.h>
#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <map>

namespace {

// Starts from a newly made record that the base holds in "owned" until the test moves it into the
// document.
struct LabJaw : barjaw::ImplantJaw<xCustomAbutmentReconstruction> {
  LabJaw() : ImplantJaw(std::make_unique<xCustomAbutmentReconstruction>("Lab", "{lib}", 2)) {}
};

// Looks at the first reconstruction only: null when the document has none or when the first is of
// another class. The document keeps ownership, so the pointer must not outlive the runtime.
xCustomAbutmentReconstruction* FirstCustom(const CADRuntimeFixture& runtime) {
  const auto& all = runtime.document->GetReconstructions();
  return all.empty() ? nullptr : dynamic_cast<xCustomAbutmentReconstruction*>(all[0].get());
}

// A shrink with no tooth is left out, and of two on one tooth the later would win, so a size of 2
// proves two shrinks on two different teeth. The pointers are not owned.
std::map<int, xAbutmentShrink*> ByTooth(const xCustomAbutmentReconstruction& record) {
  std::map<int, xAbutmentShrink*> out;
  for (xAbutmentShrink* shrink : record.GetAbutmentShrinks())
    if (const xToothInfo* tooth = record.FindToothOfShrink(shrink)) out[tooth->GetId()] = shrink;
  return out;
}

// The volume the shrink's anatomic shape encloses: its voxels inside (negative) the crown's surface.
double AnatomicVolume(vtkImageData* volume) {
  const double* h = volume->GetSpacing();
  vtkDataArray* values = volume->GetPointData()->GetScalars();
  vtkIdType inside = 0;
  // A voxel counts whole or not at all, and one exactly on the surface (0) is outside. With a
  // spacing of 0.1 on each axis, 5000 negative voxels give 5000 * 0.001 = 5.0.
  for (vtkIdType k = 0; k < values->GetNumberOfTuples(); ++k) inside += values->GetTuple1(k) < 0 ? 1 : 0;
  return double(inside) * h[0] * h[1] * h[2];
}

// The edge counts start at -1, which no measured mesh can give, so a missing or empty mesh fails
// both the "no folds" and the "has a rim" checks instead of passing as clean.
struct Body {
  vtkIdType points = 0, rimEdges = -1, foldEdges = -1;
  double volume = 0, bounds[6] = {0, 0, 0, 0, 0, 0}, rimBounds[6] = {0, 0, 0, 0, 0, 0};
};

// Returns the number of edges of one class: those on a single face when "boundary" is true, those
// on more than two faces otherwise. The transform affects only the bounds, not the count.
vtkIdType EdgesOf(vtkPolyData* mesh, bool boundary, vtkTransform* toWorld, double bounds[6]) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  // VTK extracts sharp creases by default; left on, they would be counted along with the wanted
  // class.
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  vtkNew<vtkTransformPolyDataFilter> world;
  world->SetInputConnection(edges->GetOutputPort());
  world->SetTransform(toWorld);
  world->Update();
  world->GetOutput()->GetBounds(bounds);
  return world->GetOutput()->GetNumberOfCells();
}

// The shrink's work mesh in the world: its size, its edges on one face (the rim) and on more than
// two, bounds.
Body Measure(const xAbutmentShrink& shrink) {
  Body body;
  vtkPolyData* mesh = shrink.GetWorkMesh();
  if (!mesh || mesh->GetNumberOfPolys() == 0) return body;
  body.points = mesh->GetNumberOfPoints();
  vtkTransform* toWorld = shrink.GetWorkLabel()->GetTransform();
  body.rimEdges = EdgesOf(mesh, true, toWorld, body.rimBounds);
  double unused[6];
  body.foldEdges = EdgesOf(mesh, false, toWorld, unused);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  // Taken in the mesh's own coordinates, while the bounds below are in the world, where the
  // crowns' bounds are taken.
  body.volume = mass->GetVolume();
  vtkNew<vtkTransformPolyDataFilter> world;
  world->SetInputData(mesh);
  world->SetTransform(toWorld);
  world->Update();
  world->GetOutput()->GetBounds(body.bounds);
  return body;
}

void Register() {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
}

}  // namespace

TEST(AbutmentShrinkLabProject, ShrinkAllOnAReadProjectShrinksUnderTheCrownsAndSavesTheBodies) {
  Register();
  QTemporaryDir dir;
  std::map<int, double> anatomic;
  std::map<int, std::array<double, 6>> crownBounds;
  {
    // The block destroys this document before the project is opened, so only the saved files and
    // the two maps of expected values carry over.
    LabJaw lab;
    lab.record.SetWizardStep(6);
    lab.record.NextStep(0);
    ASSERT_EQ(lab.record.GetWizardStep(), 7);
    lab.StandPillars();
    ASSERT_TRUE(shrinkproject::GiveAbutmentShrinks(lab.record, dir.path()));
    // Measured now because the record leaves this fixture below and goes away with its document.
    for (const auto& [tooth, shrink] : ByTooth(lab.record)) anatomic[tooth] = AnatomicVolume(shrink->GetShrinkVolume());
    for (const int tooth : waxupfixture::kTeeth) {
      const xMeshLabel* crown = lab.record.GetCrownBottom(tooth)->GetMergedMesh();
      ASSERT_NE(crown, nullptr);
      vtkNew<vtkPolyData> world;
      crown->GetWorldMesh(world);
      world->GetBounds(crownBounds[tooth].data());
    }
    lab.runtime.document->GetReconstructions().push_back(std::move(lab.owned));
    lab.runtime.document->SetMode(3);
    ASSERT_TRUE(lab.runtime.document->SaveProject(dir.path(), "lab"));
  }
  ASSERT_EQ(anatomic.size(), 2u);

  std::map<int, Body> shrunk;
  {
    vltest::App();
    CADRuntimeFixture opened;
    // Needed here for SetTool to make tool 71; the last document, which is only read, does
    // without.
    InstallToolFactory(opened.mode.get());
    opened.document->SetMode(3);
    ASSERT_TRUE(opened.document->LoadProject(dir.path(), "lab"));
    xCustomAbutmentReconstruction* read = FirstCustom(opened);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(ByTooth(*read).size(), 2u) << "both shrinks come back with the project";
    xObject bag;
    // The cast settles which pointer type becomes the address, as a base part may lie elsewhere
    // than the whole object.
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(read)));
    opened.mode->SetTool(71, nullptr, &bag);
    auto* tool = dynamic_cast<xShrinkingAbutmentsWidget*>(opened.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    // The tool must hold the record's own shrinks, as the results are read from the record below.
    ASSERT_EQ(tool->GetShrinks(), read->GetAbutmentShrinks());
    const float by = tool->GetParams()->ShrinkValue.GetValue();
    tool->GetParams()->InvokeShrinkAll();
    for (const auto& [tooth, shrink] : ByTooth(*read)) {
      SCOPED_TRACE(tooth);
      ASSERT_TRUE(shrink->HasTempMesh());
      const Body body = Measure(*shrink);
      const std::array<double, 6>& crown = crownBounds.at(tooth);
      EXPECT_EQ(body.foldEdges, 0);
      EXPECT_GT(body.rimEdges, 0);
      // Bounds run min x, max x, min y, max y, min z, max z, so crown[4] is the crown's lowest z.
      // The rim's lowest and highest z must both equal this height, which makes the rim flat.
      const double boundary = crown[4] + shrinkproject::kBoundaryLift;
      EXPECT_NEAR(body.rimBounds[4], boundary, 1e-3) << "open only along its lower boundary";
      EXPECT_NEAR(body.rimBounds[5], boundary, 1e-3);
      EXPECT_GT(body.volume, 0.0);
      EXPECT_LT(body.volume, anatomic.at(tooth)) << "smaller than the crown's shape";
      // Axes x and y only: the body must lie strictly within the crown sideways, while z has its
      // own limits below.
      for (int c = 0; c < 2; ++c) {
        EXPECT_GT(body.bounds[2 * c], crown[2 * c]) << "axis " << c;
        EXPECT_LT(body.bounds[2 * c + 1], crown[2 * c + 1]) << "axis " << c;
      }
      EXPECT_GE(body.bounds[4], boundary - 1e-3) << "nothing below its lower boundary";
      // Half the value leaves slack for the meshing: at 0.8 the top must be more than 0.4 below
      // the crown's.
      EXPECT_LT(body.bounds[5], crown[5] - 0.5 * by) << "its top lies under the crown's by about the shrink value";
      shrunk[tooth] = body;
    }
    // The tool is put away first, so the save runs with none active.
    opened.mode->SetTool(0);
    ASSERT_TRUE(opened.document->SaveProject(dir.path(), "shrunk"));
  }

  CADRuntimeFixture reopened;
  reopened.document->SetMode(3);
  ASSERT_TRUE(reopened.document->LoadProject(dir.path(), "shrunk"));
  xCustomAbutmentReconstruction* read = FirstCustom(reopened);
  ASSERT_NE(read, nullptr);
  const std::map<int, xAbutmentShrink*> shrinks = ByTooth(*read);
  ASSERT_EQ(shrinks.size(), 2u);
  for (const auto& [tooth, shrink] : shrinks) {
    SCOPED_TRACE(tooth);
    // The value is read from the shrink's own stored parameters, not from a tool, as none is
    // opened here.
    EXPECT_FLOAT_EQ(shrink->GetParams().ShrinkValue, 0.8f);
    ASSERT_TRUE(shrink->HasTempMesh()) << "the shrunk body comes back with the project";
    const Body body = Measure(*shrink);
    // Counts must match exactly; the volume may differ by a millionth of itself (0.0001 for 100).
    // The bounds are in the world, so they also show that the label's transform was kept.
    EXPECT_EQ(body.points, shrunk.at(tooth).points);
    EXPECT_EQ(body.rimEdges, shrunk.at(tooth).rimEdges);
    EXPECT_EQ(body.foldEdges, 0);
    EXPECT_NEAR(body.volume, shrunk.at(tooth).volume, 1e-6 * shrunk.at(tooth).volume);
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(body.bounds[c], shrunk.at(tooth).bounds[c], 1e-4) << c;
  }
}

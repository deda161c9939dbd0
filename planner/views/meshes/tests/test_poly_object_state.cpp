// Display state, the rigid turn about a world axis and the shell volume's undo ring of the mesh
// objects.

#include "MeshTestSupport.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkCubeSource.h>
#include <vtkUnsignedCharArray.h>

#include <functional>
#include <vector>

namespace {

class LayoutServices : public TViewServices {
 public:
  explicit LayoutServices(int layout) : layout(layout) { SetViewServices(this); }
  ~LayoutServices() override { SetViewServices(nullptr); }
  int GetLayoutType() override { return layout; }
  int layout;
};

vtkSmartPointer<vtkImageData> Volume(int nx, int ny, int nz, double value) {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(nx, ny, nz);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = vtkDoubleArray::SafeDownCast(volume->GetPointData()->GetScalars());
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) values->SetValue(i, value);
  return volume;
}

// A mesh object that shows the end of a pipeline.
class PipelineObject : public TPolyObjectVTK {
 public:
  explicit PipelineObject(vtkAlgorithmOutput* output) : TPolyObjectVTK(nullptr) { SetMeshConnection(output); }
};

double At(vtkImageData* volume, vtkIdType i) { return volume->GetPointData()->GetScalars()->GetComponent(i, 0); }
void Set(vtkImageData* volume, vtkIdType i, double v) { volume->GetPointData()->GetScalars()->SetComponent(i, 0, v); }

}  // namespace

TEST(TPolyObjectVTKState, ApplyStateColorPicksMaterialAndColourByStateAndLayout) {
  vltest::App();
  struct Case {
    int layout, a, b;
    double ambient, diffuse;
    QColor expected;
  };
  const QColor blue(20, 40, 200);
  const Case cases[] = {
      {0, 0, 0, 0.0, 0.0, blue},  {0, 1, 0, 0.3, 0.3, blue},
      {5, 0, 1, 0.3, 0.3, blue},  {31, 0, 0, 0.0, 0.0, blue},
      {31, 1, 0, 0.0, 0.0, QColor(255, 192, 1)}, {31, 0, 1, 0.0, 0.0, QColor(255, 192, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " flags " << c.a << c.b);
    LayoutServices services(c.layout);
    auto object = meshtest::Object(meshtest::Cube());
    QColor colour = blue;
    object->ApplyStateColor(colour, c.a, c.b);
    EXPECT_EQ(colour, c.expected);
    vtkProperty* p = object->GetActor()->GetProperty();
    EXPECT_DOUBLE_EQ(p->GetAmbient(), c.ambient);
    EXPECT_DOUBLE_EQ(p->GetDiffuse(), c.diffuse);
    EXPECT_DOUBLE_EQ(p->GetSpecular(), 1.0);
    EXPECT_EQ(object->GetColor(), QColor(c.expected.red(), c.expected.green(), c.expected.blue()));
  }
}

TEST(TPolyObjectVTKState, VertexColoursSwitchScalarsAndMaterial) {
  vltest::App();
  auto mesh = meshtest::Cube();
  vtkNew<vtkUnsignedCharArray> colours;
  colours->SetName("Colors");
  colours->SetNumberOfComponents(3);
  colours->SetNumberOfTuples(mesh->GetNumberOfPoints());
  colours->Fill(100);
  mesh->GetPointData()->AddArray(colours);
  auto object = meshtest::Object(mesh);
  object->ShowVertexColors(1, 0);
  EXPECT_TRUE(object->GetMapper()->GetScalarVisibility());
  EXPECT_DOUBLE_EQ(object->GetActor()->GetProperty()->GetDiffuse(), 1.0);
  EXPECT_STREQ(object->GetPolyData()->GetPointData()->GetScalars()->GetName(), "Colors");
  // Off with the material kept leaves the vertex-colour material; off without restores it.
  object->ShowVertexColors(0, 1);
  EXPECT_FALSE(object->GetMapper()->GetScalarVisibility());
  EXPECT_DOUBLE_EQ(object->GetActor()->GetProperty()->GetDiffuse(), 1.0);
  object->ShowVertexColors(1, 0);
  object->ShowVertexColors(0, 0);
  EXPECT_DOUBLE_EQ(object->GetActor()->GetProperty()->GetDiffuse(), 0.0);
}

TEST(TPolyObjectVTKState, RotateAboutAxisTurnsTheObjectRigidlyAboutTheLine) {
  vltest::App();
  vltest::MessageRecorder messages;
  const double axis[3] = {0, 0, 1};
  const double corner[3] = {0.5, 0.5, 0.5};
  struct Case {
    double position[3], centre[3], origin[3];
  };
  const Case cases[] = {{{3, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                        {{3, 0, 0}, {3, 0, 0}, {0, 0, 0}},   // position on the line: stays
                        {{3, 0, 0}, {1, 1, 0}, {2, -1, 4}}}; // an actor origin off the position
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.centre[0] << "," << c.centre[1]);
    auto object = meshtest::Object(meshtest::Cube(), c.position[0], c.position[1], c.position[2]);
    object->GetActor()->SetOrigin(c.origin[0], c.origin[1], c.origin[2]);
    double before[3], after[3];
    meshtest::ToWorld(object.get(), corner, before);
    object->RotateAboutAxis(90, axis, c.centre);
    meshtest::ToWorld(object.get(), corner, after);
    // A quarter turn about z through the centre.
    EXPECT_NEAR(after[0], c.centre[0] - (before[1] - c.centre[1]), 1e-9);
    EXPECT_NEAR(after[1], c.centre[1] + (before[0] - c.centre[0]), 1e-9);
    EXPECT_NEAR(after[2], before[2], 1e-9);
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(TPolyObjectVTKState, UndoRingKeepsAShellVolumePerSlot) {
  constexpr int ring = TUndoObject::kUndoRingSize;
  vltest::App();
  auto object = meshtest::Object(meshtest::Cube());
  // Without a shell volume the ring still advances; the slot holds the shape and opacity only.
  EXPECT_EQ(object->SaveUndoState(0), 0);
  EXPECT_EQ(object->RestoreUndoState(0), 1);

  auto volume = Volume(4, 3, 2, 0.0);
  object->SetShellVolume(volume);
  int restored = 0;
  auto previous = TPolyObjectVTK::SetShellRestoreHandler([&](TPolyObjectVTK*) { ++restored; });
  // A ring and one more saves use slots 1 .. ring - 1, 0, 1 (the first save above took slot 0);
  // the last overwrites the copy of value 1.
  std::vector<int> ringSlots, expected;
  for (int n = 1; n <= ring + 1; ++n) {
    Set(volume, 5, n);
    ringSlots.push_back(object->SaveUndoState(0));
    expected.push_back(n % ring);
  }
  EXPECT_EQ(ringSlots, expected);
  ASSERT_EQ(object->RestoreUndoState(4), 1);
  EXPECT_EQ(At(volume, 5), 4.0);
  EXPECT_EQ(object->GetGeneratedDistances()[5], 0.0);
  ASSERT_EQ(object->RestoreUndoState(1), 1);
  EXPECT_EQ(At(volume, 5), double(ring + 1));
  EXPECT_EQ(restored, 2);

  // Slots out of range and copies of a volume of another size leave the volume alone.
  for (int bad : {-1, ring}) EXPECT_EQ(object->RestoreUndoState(bad), 0);
  auto bigger = Volume(5, 3, 2, 7.0);
  object->SetShellVolume(bigger);
  EXPECT_EQ(object->RestoreUndoState(4), 0);
  EXPECT_EQ(At(bigger, 5), 7.0);
  EXPECT_EQ(restored, 2);
  TPolyObjectVTK::SetShellRestoreHandler(previous);
}

TEST(TPolyObjectVTKState, PolyDataAlgorithmIsThePipelineEndOrNull) {
  vltest::App();
  vtkNew<vtkSphereSource> sphere;
  PipelineObject piped(sphere->GetOutputPort());
  EXPECT_EQ(piped.GetPolyDataAlgorithm(), sphere.Get());
  EXPECT_GT(sphere->GetOutput()->GetNumberOfPoints(), 0);  // brought up to date
  auto finished = meshtest::Object(meshtest::Cube());
  EXPECT_EQ(finished->GetPolyDataAlgorithm(), nullptr);
  double r = 0, g = 0, b = 0;
  finished->SetColor(QColor(255, 0, 51));
  finished->GetColor(r, g, b);
  EXPECT_DOUBLE_EQ(r, 1.0);
  EXPECT_DOUBLE_EQ(g, 0.0);
  EXPECT_DOUBLE_EQ(b, 0.2);
}

// The mesh's shape and the actor's opacity come back with their slot, whatever edit replaced or
// changed them; an unchanged mesh shares one kept copy, and a pipeline's mesh is never cut off
// its sources.
TEST(TPolyObjectVTKState, UndoRingGivesBackShapeAndOpacity) {
  vltest::App();
  struct Case {
    const char* name;
    std::function<void(TImplantVTK&)> edit;
  };
  const std::vector<Case> cases = {
      {"mesh replaced", [](TImplantVTK& o) { o.SetPolyData(meshtest::Cube(3.0)); }},
      {"points moved in place",
       [](TImplantVTK& o) {
         vtkPolyData* mesh = o.GetPolyData();
         double p[3];
         mesh->GetPoint(0, p);
         p[0] += 5;
         mesh->GetPoints()->SetPoint(0, p);
         mesh->GetPoints()->Modified();
       }},
      {"opacity", [](TImplantVTK& o) { o.GetActor()->GetProperty()->SetOpacity(0.5); }},
      {"scale applied",
       [](TImplantVTK& o) {
         const double direction[3] = {1, 0, 0}, normal[3] = {0, 0, 1}, scale[3] = {2, 1, 1};
         o.SetScaleFrame(direction, normal);
         o.SetScale(scale);
         o.ApplyScale();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = meshtest::Object(meshtest::Cube());
    double boundsBefore[6], boundsAfter[6], now[6];
    object->GetPolyData()->GetBounds(boundsBefore);
    const double opacityBefore = object->GetActor()->GetProperty()->GetOpacity();
    const int before = object->SaveUndoState(0);
    c.edit(*object);
    object->GetPolyData()->GetBounds(boundsAfter);
    const double opacityAfter = object->GetActor()->GetProperty()->GetOpacity();
    const int after = object->SaveUndoState(0);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(object->RestoreUndoState(before), 1);
      object->GetPolyData()->GetBounds(now);
      for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(now[i], boundsBefore[i]) << i;
      EXPECT_DOUBLE_EQ(object->GetActor()->GetProperty()->GetOpacity(), opacityBefore);
      ASSERT_EQ(object->RestoreUndoState(after), 1);
      object->GetPolyData()->GetBounds(now);
      for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(now[i], boundsAfter[i]) << i;
      EXPECT_DOUBLE_EQ(object->GetActor()->GetProperty()->GetOpacity(), opacityAfter);
    }
  }

  // Saves without an edit between them keep one copy.
  auto object = meshtest::Object(meshtest::Cube());
  EXPECT_EQ(object->KeepShape(), object->KeepShape());
  EXPECT_NE(object->KeepShape().Get(), object->GetPolyData());  // a copy, not the live mesh

  // A pipeline's mesh keeps no shape; restoring leaves the pipeline connected.
  vtkNew<vtkCubeSource> source;
  PipelineObject pipeline(source->GetOutputPort());
  EXPECT_EQ(pipeline.KeepShape(), nullptr);
  const int slot = pipeline.SaveUndoState(0);
  source->SetXLength(4);
  ASSERT_EQ(pipeline.RestoreUndoState(slot), 1);
  EXPECT_EQ(pipeline.GetPolyDataAlgorithm(), source.Get());
  double bounds[6];
  pipeline.GetPolyData()->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[1] - bounds[0], 4.0);
}

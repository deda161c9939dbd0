// x3DMeshRepresentation: the tube of 20 sides and its radius, scalar colouring by constructor,
// disconnecting and reconnecting either kind of input, and an actor that is not picked.

#include "x3DMeshRepresentation.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTubeFilter.h>

TEST(MeshRepresentation, TubesInputsAndScalarColouring) {
  const float colour[4] = {1, 0, 0, 1};
  vtkNew<vtkLineSource> line;
  line->SetPoint1(0, 0, 0);
  line->SetPoint2(10, 0, 0);
  // Built from an output port, so the representation stays linked to the line source's pipeline
  // instead of holding a fixed mesh.
  x3DMeshRepresentation tube(line->GetOutputPort(), colour, 1.f, nullptr, true, 0.5f);
  ASSERT_NE(tube.GetTube(), nullptr);
  EXPECT_EQ(tube.GetTube()->GetNumberOfSides(), 20);
  tube.SetTubeRadius(2.f);
  EXPECT_FLOAT_EQ(float(tube.GetTube()->GetRadius()), 2.f);
  vtkMapper* mapper = tube.GetActor()->GetMapper();
  EXPECT_TRUE(mapper->GetScalarVisibility()) << "a pipeline output is coloured by its scalars";
  EXPECT_FALSE(tube.GetActor()->GetPickable());
  mapper->Update();
  // Index 3 is the largest y. The line runs along y = 0, so this is the radius set later, not the
  // 0.5 given at construction.
  EXPECT_NEAR(mapper->GetInput()->GetBounds()[3], 2.0, 0.01) << "the tube's radius";
  tube.Disconnect();
  EXPECT_EQ(mapper->GetNumberOfInputConnections(0), 0);
  tube.Reconnect();
  mapper->Update();
  // Cells arriving again show that the whole chain from the source through the tube is restored.
  EXPECT_GT(mapper->GetInput()->GetNumberOfCells(), 0);

  line->Update();
  vtkNew<vtkPolyData> data;
  // A copy independent of the source, passed as a data object: the second kind of input, which is
  // not coloured by scalars.
  data->DeepCopy(line->GetOutput());
  x3DMeshRepresentation plain(data, colour, 0.5f, nullptr, false, 0.f);
  EXPECT_EQ(plain.GetTube(), nullptr);
  plain.SetTubeRadius(3.f);  // no tube: nothing to change, nothing fails
  EXPECT_FALSE(plain.GetActor()->GetMapper()->GetScalarVisibility());
  plain.Disconnect();
  EXPECT_EQ(plain.GetActor()->GetMapper()->GetInputDataObject(0, 0), nullptr);
  plain.Reconnect();
  // Reconnecting must bring back the very same object, not a copy.
  EXPECT_EQ(plain.GetActor()->GetMapper()->GetInputDataObject(0, 0), data.Get());
  plain.SetVisible(false);
  EXPECT_EQ(plain.GetActor()->GetVisibility(), 0);
}

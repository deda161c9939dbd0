// What the 3D view shows of a textured mesh: the image beside the file covers the mesh; a damaged
// image leaves the mesh in its own colour (never another object's texture).

#include "TImplantVTK.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

namespace {

constexpr int kSize = 120;

// A square of 10 x 10 mm facing +z with texture coordinates over the whole image.
const char kSquare[] =
    "v -5 -5 0\nv 5 -5 0\nv 5 5 0\nv -5 5 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";

// The colour at the centre of the rendered view (the square covers the middle third).
std::array<int, 3> CentreColour(vtkRenderer* renderer, vtkRenderWindow* window) {
  vtkCamera* camera = renderer->GetActiveCamera();
  camera->ParallelProjectionOn();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(0, 0, 50);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(15);
  renderer->ResetCameraClippingRange();
  window->Render();
  vtkNew<vtkUnsignedCharArray> pixels;
  window->GetPixelData(kSize / 2, kSize / 2, kSize / 2, kSize / 2, 1, pixels);
  return {pixels->GetValue(0), pixels->GetValue(1), pixels->GetValue(2)};
}

}  // namespace

TEST(ImplantMeshTexture, TheImageBesideTheFileCoversTheMeshAndADamagedOneNothing) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  const QString mesh = dir.filePath("crown.obj");
  {
    QFile file(mesh);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSquare);
  }
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(dir.filePath("crown.jpg")));

  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(kSize, kSize);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(0, 0, 0);
  window->AddRenderer(renderer);

  {
    TImplantVTK object(renderer);
    ASSERT_TRUE(object.LoadSTL(mesh, nullptr));
    const auto colour = CentreColour(renderer, window);
    EXPECT_GT(colour[0], 60);
    EXPECT_LT(colour[1], colour[0] / 3);
    EXPECT_LT(colour[2], colour[0] / 3);
  }

  QFile::remove(dir.filePath("crown.jpg"));
  QFile damaged(dir.filePath("crown.jpg"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("\xff\xd8\xff\xe0 not an image");
  damaged.close();
  {
    TImplantVTK object(renderer);
    ASSERT_TRUE(object.LoadSTL(mesh, nullptr));
    object.SetColor(0, 1, 0);
    const auto colour = CentreColour(renderer, window);
    EXPECT_GT(colour[1], 60);
    EXPECT_LT(colour[0], colour[1] / 3);
    EXPECT_LT(colour[2], colour[1] / 3);
  }
  EXPECT_EQ(recorder.Messages().size(), 1u);  // "Can not load texture:" once
}

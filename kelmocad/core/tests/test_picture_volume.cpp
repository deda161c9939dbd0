// A picture file as a one-slice RGBA volume: a non-square PNG with alpha and a grey one against
// QImage's pixels (VTK's rows bottom first), and a file that cannot be read.
#include "LoadPictureAsRgbaVolume.h"
#include "xSnapshotRenderer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vtkImageData.h>
#include <vtkNew.h>

// Saves small pictures, loads them as volumes and compares each voxel with the same file read back
// by QImage. A missing file is then loaded to pin down what an empty result looks like. The size
// test is separate and works on plain numbers, without rendering.
TEST(PictureVolume, NonSquarePicturesMatchQImage) {
  const QDir folder(vltest::DataFolder());
  struct Case {
    QImage::Format format;
    const char* name;
  };
  for (const Case& c : {Case{QImage::Format_ARGB32, "wide.png"}, Case{QImage::Format_Grayscale8, "grey.png"}}) {
    QImage picture(7, 3, c.format);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgba(30 * x, 80 * y, 10 + x * y, 40 + 20 * x + y));
    if (c.format == QImage::Format_Grayscale8)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) picture.setPixelColor(x, y, QColor(20 * x + y, 20 * x + y, 20 * x + y));
    const QString path = folder.filePath(c.name);
    ASSERT_TRUE(picture.save(path));
    // The expectation comes from the saved file, not from the picture in memory, so both sides
    // start from the same encoded pixels.
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);

    vtkNew<vtkImageData> volume;
    LoadPictureAsRgbaVolume(path, volume);
    int dims[3];
    volume->GetDimensions(dims);
    // Asserted before the loop, since the voxel pointers below are only valid for these dimensions
    // and four components.
    ASSERT_EQ(dims[0], 7);
    ASSERT_EQ(dims[1], 3);
    ASSERT_EQ(dims[2], 1);
    ASSERT_EQ(volume->GetNumberOfScalarComponents(), 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const auto* v = static_cast<unsigned char*>(volume->GetScalarPointer(x, y, 0));
        const QRgb q = expected.pixel(x, 2 - y);
        EXPECT_EQ(v[0], qRed(q)) << c.name << " " << x << "," << y;
        EXPECT_EQ(v[1], qGreen(q));
        EXPECT_EQ(v[2], qBlue(q));
        EXPECT_EQ(v[3], qAlpha(q));
      }
  }

  vtkNew<vtkImageData> missing;
  LoadPictureAsRgbaVolume(folder.filePath("none.png"), missing);
  int dims[3];
  missing->GetDimensions(dims);
  EXPECT_EQ(dims[0], 0);
  EXPECT_EQ(dims[1], 0);
  // The slice count stays 1 even when nothing was read, so emptiness has to be judged by width or
  // height.
  EXPECT_EQ(dims[2], 1);
}

TEST(SnapshotRenderer, ChosenSizes) {
  struct Case {
    int w, h, ew, eh;
  };
  // A small side triggers scaling that makes the longer side 250 and keeps the proportions: 100x50
  // grows by 2.5 to 250x125, and 1000x100 shrinks by 4 to 250x25. A zero height comes back
  // unchanged.
  for (const Case& c : {Case{100, 50, 250, 125}, Case{400, 300, 400, 300}, Case{300, 0, 300, 0},
                        Case{1000, 100, 250, 25}, Case{250, 250, 250, 250}}) {
    int w = c.w, h = c.h;
    xSnapshotRenderer::ChooseSize(w, h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

/*
 * Picks a VTK reader for the file, runs it and copies the pixels one by one into the caller's
 * image, which is resized before the copy so that a failed read still leaves it empty and not with
 * old contents.
 */
#include "LoadPictureAsRgbaVolume.h"

#include <QFileInfo>
#include <QString>

#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkImageReader2Factory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>

void LoadPictureAsRgbaVolume(const QString& path, vtkImageData* volume) {
  if (!volume) return;
  const QByteArray file = QFileInfo(path).absoluteFilePath().toLocal8Bit();
  vtkSmartPointer<vtkImageReader2> reader;
  // The factory returns a reference the caller owns, so TakeReference adopts it without raising
  // the count; with no matching reader it stays null.
  if (QFileInfo(path).isFile()) reader.TakeReference(vtkImageReader2Factory::CreateImageReader2(file.constData()));
  vtkImageData* picture = nullptr;
  if (reader) {
    reader->SetFileName(file.constData());
    reader->Update();
    picture = reader->GetOutput();
  }
  int dims[3] = {0, 0, 1};
  vtkDataArray* scalars = picture ? picture->GetPointData()->GetScalars() : nullptr;
  if (scalars) {
    picture->GetDimensions(dims);
    // Only the first slice of a multi-slice file is copied, as the index below stays under width *
    // height.
    dims[2] = 1;
  }
  volume->SetDimensions(dims);
  volume->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  if (!scalars) return;
  const int width = dims[0], height = dims[1];
  const int components = scalars->GetNumberOfComponents();
  auto* out = vtkUnsignedCharArray::SafeDownCast(volume->GetPointData()->GetScalars());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row by row: the picture's own pixel order.
      const vtkIdType index = vtkIdType(x) + vtkIdType(y) * width;
      unsigned char rgba[4] = {0, 0, 0, 255};
      if (components <= 2) {
        const auto grey = static_cast<unsigned char>(scalars->GetComponent(index, 0));
        rgba[0] = rgba[1] = rgba[2] = grey;
        // Grey with alpha: (90, 128) becomes (90, 90, 90, 128).
        if (components == 2) rgba[3] = static_cast<unsigned char>(scalars->GetComponent(index, 1));
      } else {
        // Three components keep the preset alpha of 255; a fifth or later one is dropped.
        for (int c = 0; c < std::min(components, 4); ++c)
          rgba[c] = static_cast<unsigned char>(scalars->GetComponent(index, c));
      }
      out->SetTypedTuple(index, rgba);
    }
  }
}

#pragma once
// LoadPictureAsRgbaVolume: a picture file (any format VTK's image readers know, chosen from the
// file) as a one-slice image of four unsigned-char components: pixel (x, y) of the read picture
// (VTK's rows, bottom row first) is tuple x + y * width.  Grey pictures are spread to red,
// green and blue; pictures without alpha get 255.  A file that cannot be read gives dimensions
// (0, 0, 1) and no tuples.

class QString;
class vtkImageData;

void LoadPictureAsRgbaVolume(const QString& path, vtkImageData* volume);

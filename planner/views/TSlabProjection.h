#pragma once
// TSlabProjection: the maximum or minimum intensity projection of a slab of the volume as the
// slab renderer's parallel camera sees it, computed directly on the CPU.  Where OpenGL is
// software only, the ray caster renders through an off-screen window and reads the pixels back;
// a projection of one slab needs neither: every pixel is the extreme of trilinear samples one
// model unit apart along the viewing direction, between the two slab faces, mapped through the
// grey window (black below the low end, white above the high end, linear between).
//
// The camera: parallel projection, `parallelScale` half the window height in world units, the
// window (w + margin) x (h + margin) pixels, pixel (i, j) of the first w x h (rows bottom-up)
// centred at focal point + right (i + 0.5 - (w + margin) / 2) s + up (j + 0.5 - (h + margin) / 2) s,
// s = 2 parallelScale / (h + margin); right = direction x view up, up = right x direction.
// A ray that meets no voxel leaves its pixel black (the renderer's background).
//
// World coordinates are the image's: continuous index = (world - origin) / spacing.  Samples
// that fall on voxel centres along axis-aligned rays read the voxels without interpolation.
// Blocks of rows are shared out over the hardware threads (the caller's among them).
//
// @sa x3DEngine::RenderSlab

class vtkImageData;

namespace TSlabProjection {

enum Mode : int { kMaximum = 1, kMinimum = 2 };

struct Camera {
  int size[2] = {0, 0};
  unsigned margin = 0;
  double parallelScale = 1;
  double position[3] = {0, 0, 0};
  double focalPoint[3] = {0, 0, 0};
  double viewUp[3] = {0, 1, 0};
  double halfThickness = 0;
};

// Renders into rgb (size[0] * size[1] * 3 bytes, rows bottom-up).  False (rgb untouched) for an
// image that is not 16-bit signed, a degenerate camera or a mode other than the two above.
bool Render(vtkImageData* image, const Camera& camera, int mode, int windowLow, int windowHigh,
            unsigned char* rgb);

}  // namespace TSlabProjection

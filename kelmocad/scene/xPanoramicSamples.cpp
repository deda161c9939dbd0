#include "xPanoramicSamples.h"

// Before any Qt header: TBB names a member "emit", which Qt defines as a macro.
#include <vtkSMPTools.h>

#include "xResliceData.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>

namespace {

// The volume as the workers see it: its grid and a reader of voxel i's first component.
template <class Read>
struct Grid {
  const Read& read;
  int dims[3];
  double origin[3];
  double spacing[3];
  double minimum;

  // Trilinear value at local point p, or the minimum where a corner falls outside.
  double Trilinear(const double p[3]) const {
    int lo[3];
    double f[3];
    for (int a = 0; a < 3; ++a) {
      const double x = (p[a] - origin[a]) / spacing[a];
      const double fl = std::floor(x);
      if (!(fl >= 0) || fl + 1 >= dims[a]) {
        // A flat axis (one voxel) still samples its one layer exactly.
        if (dims[a] == 1 && std::fabs(x) < 1e-9) {
          lo[a] = 0;
          f[a] = 0;
          continue;
        }
        return minimum;
      }
      lo[a] = int(fl);
      f[a] = x - fl;
    }
    const vtkIdType sy = dims[0], sz = vtkIdType(dims[0]) * dims[1];
    const vtkIdType base = lo[0] + lo[1] * sy + lo[2] * sz;
    double value = 0;
    for (int dz = 0; dz < 2; ++dz)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const double w = (dx ? f[0] : 1 - f[0]) * (dy ? f[1] : 1 - f[1]) * (dz ? f[2] : 1 - f[2]);
          if (w == 0) continue;
          const bool flat = (dx && dims[0] == 1) || (dy && dims[1] == 1) || (dz && dims[2] == 1);
          value += w * read(flat ? base : base + dx + dy * sy + dz * sz);
        }
    return value;
  }
};

// The panoramic grid: where column c and row r lie in the world.
struct Panorama {
  const float* points;
  const float* normals;
  int samples;
  int columns;
  double up[3];
  double heightStep, heightMiddle;
  double depthOffset;
  double inverse[16];
};

template <class Read>
void SampleColumns(const Grid<Read>& grid, const Panorama& pano, vtkIdType count, double* out) {
  vtkSMPTools::For(0, count, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType id = begin; id < end; ++id) {
      const int c = int(id % pano.columns), r = int(id / pano.columns);
      const int k = std::min(c, pano.samples - 1);
      const double hOff = (r - pano.heightMiddle) * pano.heightStep;
      double world[3];
      for (int a = 0; a < 3; ++a)
        world[a] = double(pano.points[3 * k + a]) + hOff * pano.up[a] + pano.depthOffset * double(pano.normals[3 * k + a]);
      const double* m = pano.inverse;
      double local[3];
      for (int a = 0; a < 3; ++a)
        local[a] = m[4 * a] * world[0] + m[4 * a + 1] * world[1] + m[4 * a + 2] * world[2] + m[4 * a + 3];
      out[id] = grid.Trilinear(local);
    }
  });
}

template <class Read>
void Sample(vtkImageData* volume, double minimum, const Read& read, const Panorama& pano, vtkIdType count,
            double* out) {
  Grid<Read> grid{read, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, minimum};
  volume->GetDimensions(grid.dims);
  volume->GetOrigin(grid.origin);
  volume->GetSpacing(grid.spacing);
  SampleColumns(grid, pano, count, out);
}

template <class T>
void SampleValues(vtkImageData* volume, double minimum, const T* values, int stride, const Panorama& pano,
                  vtkIdType count, double* out) {
  auto read = [values, stride](vtkIdType i) { return double(values[i * stride]); };
  Sample(volume, minimum, read, pano, count, out);
}

}  // namespace

bool SamplePanoramicVolume(vtkImageData* volume, const xResliceData& reslice, const double inverse[16],
                           vtkImageData* samples) {
  vtkDataArray* scalars = volume ? volume->GetPointData()->GetScalars() : nullptr;
  auto* target = samples ? vtkDoubleArray::SafeDownCast(samples->GetPointData()->GetScalars()) : nullptr;
  vtkPolyData* curve = reslice.GetBaseCurve();
  const vtkIdType curvePoints = curve ? curve->GetNumberOfPoints() : 0;
  Panorama pano{};
  pano.points = reslice.GetBasePoints();
  pano.normals = reslice.GetBaseNormals();
  // Column c reads sample min(c, n - 1): without samples there is none to read.
  pano.samples = int(std::min<vtkIdType>(reslice.GetSampleCount(), curvePoints));
  vtkImageData* panoramic = reslice.GetImage();
  if (!scalars || scalars->GetNumberOfTuples() == 0 || !target || !pano.points || !pano.normals || !panoramic ||
      pano.samples <= 0)
    return false;
  int dims[3];
  samples->GetDimensions(dims);
  const vtkIdType count = vtkIdType(dims[0]) * dims[2];
  if (count <= 0 || target->GetNumberOfTuples() < count) return false;

  const double* spacing = reslice.GetVolumeSpacing();
  const int* stack = reslice.GetVolumeDims();
  const double* position = reslice.GetSliceCenter();
  const int layer = int(std::lround(position[1] / spacing[1]));
  reslice.GetUp(pano.up);
  pano.columns = dims[0];
  pano.heightStep = spacing[2];
  pano.heightMiddle = stack[2] / 2.0;
  pano.depthOffset = (layer - stack[1] / 2.0) * spacing[1];
  std::copy(inverse, inverse + 16, pano.inverse);

  double range[2];
  scalars->GetRange(range, 0);
  double* out = target->GetPointer(0);
  if (scalars->HasStandardMemoryLayout()) {
    const int stride = scalars->GetNumberOfComponents();
    void* values = scalars->GetVoidPointer(0);
    switch (scalars->GetDataType()) {
      vtkTemplateMacro(SampleValues(volume, range[0], static_cast<const VTK_TT*>(values), stride, pano, count, out));
      default:
        return false;
    }
  } else {
    // GetComponent reads the value itself (no shared tuple buffer).
    auto read = [scalars](vtkIdType i) { return scalars->GetComponent(i, 0); };
    Sample(volume, range[0], read, pano, count, out);
  }
  const double* panoramicOrigin = panoramic->GetOrigin();
  samples->SetOrigin(panoramicOrigin[0], position[1], panoramicOrigin[2]);
  samples->Modified();
  return true;
}

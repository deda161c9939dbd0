// Distance volumes judged by VTK: libcgal-demo's elephant's distances against
// vtkImplicitPolyDataDistance and its inside flags against vtkSelectEnclosedPoints, iso-surfaces
// against vtkMarchingCubes, a sphere's offset volume by vtkMassProperties, and the unmasked
// subdivision against vtkAdaptiveSubdivisionFilter.

#include "xAdaptiveSubdivisionFilter.h"
#include "xArchivedMeshes.h"
#include "xDistanceMapOperations.h"
#include "xInsideFlags.h"
#include "xIsoSurface.h"
#include "xVolumeLibrary.h"

#include <gtest/gtest.h>

#include <vtkAdaptiveSubdivisionFilter.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Elephant(const QTemporaryDir& dir) {
  return vltest::ReadArchivedOff<vtkPolyData>(dir, "elephant.off");
}

// Returning the output through a smart pointer keeps the mesh alive after the local source is
// destroyed. The vertices lie on the sphere and the facets cut slightly inside it, so its volume
// is a little below the ideal one, and less so the higher the resolution.
vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetThetaResolution(resolution);
  source->SetPhiResolution(resolution);
  source->Update();
  return source->GetOutput();
}

// The mesh has to be a closed surface of triangles; with holes or other polygons the number
// returned is no volume.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(DistanceVolumePeer, ElephantDistancesAndInsideFlagsMatchVtk) {
  QTemporaryDir dir;
  auto elephant = Elephant(dir);
  ASSERT_TRUE(elephant) << "libcgal-demo's elephant.off";
  vtkNew<vtkImageData> image;
  const float margins[6] = {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f};
  const DistanceMapLimits limits = ComputeDistanceMap(elephant, image, 0.05f, true, margins, 48, QString());
  ASSERT_GT(image->GetNumberOfPoints(), 10000);

  vtkNew<vtkImplicitPolyDataDistance> reference;
  reference->SetInput(elephant);
  vtkNew<vtkPoints> samples;
  // Samples go in by image point order, so one index i addresses the same place in the image
  // scalars, the enclosed-point result and the flags.
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) samples->InsertNextPoint(image->GetPoint(i));
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(samples);
  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->SetInputData(cloud);
  enclosed->SetSurfaceData(elephant);
  enclosed->SetTolerance(1e-6);
  enclosed->Update();

  std::vector<std::uint8_t> flags;
  ComputeInsideFlags(image, elephant, flags);
  ASSERT_EQ(flags.size(), static_cast<size_t>(image->GetNumberOfPoints()));

  vtkDataArray* values = image->GetPointData()->GetScalars();
  // The spacing along x serves as the length unit for both bands below. With h = 0.02, flags and
  // signs are judged only beyond 0.01 from the surface.
  const double h = image->GetSpacing()[0];
  int compared = 0, distanceMisses = 0, flagMisses = 0, flagsCompared = 0;
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) {
    double p[3];
    image->GetPoint(i, p);
    const double exact = reference->EvaluateFunction(p);
    const double ours = values->GetTuple1(i);
    // Away from the surface, where neither ray parity nor a closest normal can waver.
    if (std::fabs(exact) > 0.5 * h) {
      ++flagsCompared;
      const bool inside = enclosed->IsInside(i) != 0;
      // Only the value 1 counts as inside; any other flag is read as outside.
      if (inside != (flags[static_cast<size_t>(i)] == 1)) ++flagMisses;
    }
    // Distances are compared up to one spacing short of the upper limit that the map reported, so
    // values at the limit itself play no part.
    if (std::fabs(exact) < limits.second - h) {
      ++compared;
      // Magnitudes are checked first and signs only in the else branch, so a point adds at most
      // one miss. With h = 0.02, ours = -0.03 against exact = 0.03 passes here and is caught by
      // the sign check.
      if (std::fabs(std::fabs(ours) - std::fabs(exact)) > 1e-5) ++distanceMisses;
      else if (std::fabs(exact) > 0.5 * h && (ours < 0) != (exact < 0)) ++distanceMisses;
    }
  }
  // Without these lower bounds, zero misses could simply mean that nothing was compared.
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(distanceMisses, 0) << "of " << compared;
  EXPECT_GT(flagsCompared, 10000);
  EXPECT_EQ(flagMisses, 0) << "of " << flagsCompared;
}

TEST(DistanceVolumePeer, IsoSurfacesMatchMarchingCubesAndOffsetsHaveTheirVolume) {
  const double r = 4.0;
  auto sphere = Sphere(r, 80);
  vtkNew<vtkImageData> image;
  const float margins[6] = {1, 1, 1, 1, 1, 1};
  ComputeDistanceMap(sphere, image, 1.5f, true, margins, 70, QString());
  for (float iso : {-1.0f, 0.0f, 1.0f}) {
    vtkNew<vtkPolyData> ours;
    ASSERT_TRUE(ExtractIsoSurface(image, iso, ours));
    vtkNew<vtkMarchingCubes> cubes;
    cubes->SetInputData(image);
    cubes->SetValue(0, iso);
    cubes->ComputeNormalsOff();
    cubes->ComputeScalarsOff();
    cubes->Update();
    // The tolerance is relative, so the small surface at -1 (about 113) and the large one at 1
    // (about 524) are held to the same precision. Areas are compared as well, since different
    // surfaces can enclose equal volumes.
    EXPECT_NEAR(Volume(ours), Volume(cubes->GetOutput()), 1e-6 * Volume(ours)) << iso;
    vtkNew<vtkMassProperties> a, b;
    a->SetInputData(ours);
    b->SetInputData(cubes->GetOutput());
    a->Update();
    b->Update();
    EXPECT_NEAR(a->GetSurfaceArea(), b->GetSurfaceArea(), 1e-6 * a->GetSurfaceArea()) << iso;
  }
  // A sphere offset by d holds 4/3 pi (r + d)^3.
  for (float d : {0.75f, -1.0f}) {
    vtkNew<vtkPolyData> mesh;
    // The offset replaces the mesh it is given, so each distance starts from a fresh copy of the
    // sphere.
    mesh->DeepCopy(sphere);
    ASSERT_TRUE(OffsetMeshByDistanceMap(mesh, d, true, 1.0f, false, 90, QString()));
    // For d = 0.75 this is 4/3 pi 4.75^3, about 448.9, and for d = -1 it is 4/3 pi 27, about
    // 113.1. The 1.5 % allowance covers the faceted sphere and the sampling of the volume.
    const double exact = 4.0 / 3.0 * vtkMath::Pi() * std::pow(r + d, 3);
    EXPECT_NEAR(Volume(mesh), exact, 0.015 * exact) << d;
  }
}

TEST(DistanceVolumePeer, UnmaskedSubdivisionMatchesVtk) {
  QTemporaryDir dir;
  auto elephant = Elephant(dir);
  ASSERT_TRUE(elephant);
  for (double length : {0.05, 0.02}) {
    vtkNew<xAdaptiveSubdivisionFilter> ours;
    ours->SetInputData(elephant);
    ours->SetMaximumEdgeLength(length);
    ours->Update();
    vtkNew<vtkAdaptiveSubdivisionFilter> reference;
    reference->SetInputData(elephant);
    reference->SetMaximumEdgeLength(length);
    // An area limit this large is never exceeded, which leaves edge length as the only criterion,
    // as in the filter under test.
    reference->SetMaximumTriangleArea(1e299);
    reference->Update();
    vtkPolyData* a = ours->GetOutput();
    vtkPolyData* b = reference->GetOutput();
    EXPECT_EQ(a->GetNumberOfPolys(), b->GetNumberOfPolys()) << length;
    EXPECT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints()) << length;
    vtkNew<vtkMassProperties> ma, mb;
    ma->SetInputData(a);
    mb->SetInputData(b);
    ma->Update();
    mb->Update();
    // Splitting flat triangles leaves the area unchanged, so this finds gaps or overlaps that
    // matching counts would miss.
    EXPECT_NEAR(ma->GetSurfaceArea(), mb->GetSurfaceArea(), 1e-9 * mb->GetSurfaceArea());
  }
}

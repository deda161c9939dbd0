/*
 * Labels the face-connected components of a binary mask by falling size and copies the labels into
 * a VTK image with the mask's geometry. The build picks ITK or VTK for the work; both branches
 * must leave int labels and the number of components kept. The mask's type is checked before
 * either filter sees its buffer.
 */
#include "ToothComponentLabels.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(VL_SEGMENTATION_ITK)
#include <itkConnectedComponentImageFilter.h>
#include <itkImage.h>
#include <itkImportImageFilter.h>
#include <itkRelabelComponentImageFilter.h>
#else
#include <vtkImageConnectivityFilter.h>
#include <vtkNew.h>
#endif

namespace {

// Takes over the extent and not only the dimensions, so both images share their indexing. The
// scalars are not set here; the caller overwrites them.
vtkSmartPointer<vtkImageData> EmptyLabels(vtkImageData* mask) {
  auto labels = vtkSmartPointer<vtkImageData>::New();
  labels->SetOrigin(mask->GetOrigin());
  labels->SetSpacing(mask->GetSpacing());
  labels->SetExtent(mask->GetExtent());
  labels->AllocateScalars(VTK_INT, 1);
  return labels;
}

}  // namespace

ToothComponents LabelToothComponents(vtkImageData* mask, int minimumSize) {
  if (!mask || mask->GetScalarType() != VTK_SHORT || mask->GetNumberOfScalarComponents() != 1)
    throw std::invalid_argument("tooth mask: one 16-bit component expected");
  ToothComponents out;
  out.labels = EmptyLabels(mask);
  int dims[3];
  mask->GetDimensions(dims);
  const std::size_t count = std::size_t(dims[0]) * std::size_t(dims[1]) * std::size_t(dims[2]);
  int* labels = static_cast<int*>(out.labels->GetScalarPointer());
  // An empty mask returns a count of 0 before any filter runs.
  if (count == 0) return out;
#if defined(VL_SEGMENTATION_ITK)
  using MaskImage = itk::Image<short, 3>;
  using LabelImage = itk::Image<int, 3>;
  auto importer = itk::ImportImageFilter<short, 3>::New();
  itk::ImportImageFilter<short, 3>::SizeType size;
  itk::ImportImageFilter<short, 3>::IndexType start;
  double origin[3];
  double spacing[3];
  for (unsigned i = 0; i < 3; ++i) {
    size[i] = itk::SizeValueType(dims[i]);
    start[i] = 0;
    origin[i] = mask->GetOrigin()[i];
    spacing[i] = mask->GetSpacing()[i];
  }
  importer->SetRegion(itk::ImageRegion<3>(start, size));
  importer->SetOrigin(origin);
  importer->SetSpacing(spacing);
  // ITK only reads the buffer: VTK keeps owning it.
  importer->SetImportPointer(static_cast<short*>(mask->GetScalarPointer()), itk::SizeValueType(count), false);
  // Joins voxels across faces only, the filter's default, so teeth that touch just at an edge or
  // corner stay apart.
  auto components = itk::ConnectedComponentImageFilter<MaskImage, LabelImage>::New();
  components->SetInput(importer->GetOutput());
  components->SetBackgroundValue(0);
  auto relabel = itk::RelabelComponentImageFilter<LabelImage, LabelImage>::New();
  relabel->SetInput(components->GetOutput());
  // The size type is unsigned: a negative minimum would turn into a huge one and drop every
  // component.
  relabel->SetMinimumObjectSize(itk::SizeValueType(std::max(minimumSize, 0)));
  relabel->SetSortByObjectSize(true);
  relabel->Update();
  out.count = int(relabel->GetNumberOfObjects());
  // The labels are copied out because the buffer belongs to the filter's output, which goes when
  // this function ends.
  std::memcpy(labels, relabel->GetOutput()->GetBufferPointer(), count * sizeof(int));
#else
  vtkNew<vtkImageConnectivityFilter> components;
  components->SetInputData(mask);
  // Within the 16-bit range: a bound beyond it makes the filter take every voxel, 0 included.
  components->SetScalarRange(1, 32767);
  components->SetExtractionModeToAllRegions();
  components->SetLabelModeToSizeRank();
  // The copy below moves count * sizeof(int) bytes, so the labels must be int.
  components->SetLabelScalarTypeToInt();
  components->SetSizeRange(std::max(minimumSize, 1), VTK_ID_MAX);
  components->Update();
  out.count = components->GetNumberOfExtractedRegions();
  std::memcpy(labels, components->GetOutput()->GetScalarPointer(), count * sizeof(int));
#endif
  return out;
}

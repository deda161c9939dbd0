// The panoramic samples of a volume: a linear field, which trilinear reading reproduces exactly,
// read from every scalar type, from the first of two components and from an array of another
// memory layout; a record without samples reads nothing; and parallel workers that share no
// tuple buffer (suites ending in "Threads" also run under ThreadSanitizer in CI).

#include <vtkSMPTools.h>

#include "ResliceFixtures.h"
#include "xPanoramicSamples.h"
#include "xResliceData.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkGenericDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSOADataArrayTemplate.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The volume's field: linear in the voxel indices, so a trilinear read gives it exactly.
double Field(double i, double j, double k) { return 2 * i + 3 * j + k + 10; }

// A 45 x 9 x 25 volume of spacing 0.5 at (-11, -2, -6): bounds [-11, 11] x [-2, 2] x [-6, 6].
constexpr int kDims[3] = {45, 9, 25};
constexpr double kOrigin[3] = {-11, -2, -6};
constexpr double kSpacing = 0.5;

// Fills `array` (the volume's scalars, `components` per voxel) with the field in component 0
// and a decoy in the others.
void FillField(vtkDataArray* array, int components) {
  array->SetNumberOfComponents(components);
  array->SetNumberOfTuples(vtkIdType(kDims[0]) * kDims[1] * kDims[2]);
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i) {
        const vtkIdType id = i + kDims[0] * (j + vtkIdType(kDims[1]) * k);
        array->SetComponent(id, 0, Field(i, j, k));
        for (int c = 1; c < components; ++c) array->SetComponent(id, c, 99);
      }
}

vtkSmartPointer<vtkImageData> FieldVolume(vtkDataArray* scalars) {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(kDims[0], kDims[1], kDims[2]);
  volume->SetOrigin(kOrigin[0], kOrigin[1], kOrigin[2]);
  volume->SetSpacing(kSpacing, kSpacing, kSpacing);
  volume->GetPointData()->SetScalars(scalars);
  return volume;
}

// The panoramic image of a straight curve: `columns` samples 0.1 mm apart along x centred on
// the origin, up z, `rows` rows of 0.1 mm; the slice centre at depth layer 2 of 5 puts every
// point 0.05 mm off the curve along the sample normal (0, -1, 0).
struct Panorama {
  std::unique_ptr<xResliceData> reslice;
  vtkSmartPointer<vtkImageData> samples = vtkSmartPointer<vtkImageData>::New();
  int columns, rows;

  Panorama(int columns_, int rows_) : columns(columns_), rows(rows_) {
    const double position[3] = {0, 0.2, 0};
    reslice = reslicefixtures::StraightCurve(columns, 0.1, 5, rows, 0, position);
    samples->SetDimensions(columns, 1, rows);
    samples->AllocateScalars(VTK_DOUBLE, 1);
    samples->GetPointData()->GetScalars()->Fill(-1);
  }

  double At(int c, int r) const { return samples->GetPointData()->GetScalars()->GetComponent(c + columns * r, 0); }

  // The field where column c, row r lies after the shift (world to volume) by `shift`.
  double Expected(int c, int r, const double shift[3]) const {
    const double world[3] = {(c - 0.5 * (columns - 1)) * 0.1, (2 - 2.5) * 0.1 * -1.0, (r - rows / 2.0) * 0.1};
    double index[3];
    for (int a = 0; a < 3; ++a) index[a] = (world[a] + shift[a] - kOrigin[a]) / kSpacing;
    return Field(index[0], index[1], index[2]);
  }

  // The largest difference from the field over the image.
  double WorstError(const double shift[3]) const {
    double worst = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) worst = std::max(worst, std::fabs(At(c, r) - Expected(c, r, shift)));
    return worst;
  }
};

void Translation(const double shift[3], double m[16]) {
  vtkMatrix4x4::Identity(m);
  for (int a = 0; a < 3; ++a) m[4 * a + 3] = shift[a];
}

// An array of this program's own type: VTK's arrays are compiled without ThreadSanitizer, so
// only here does it see the tuple buffer GetTuple1 writes for every caller.
class FieldArray : public vtkGenericDataArray<FieldArray, double> {
  using GenericDataArrayType = vtkGenericDataArray<FieldArray, double>;

 public:
  // VTK's type macro ends in a semicolon of its own.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wextra-semi"
#endif
  vtkTemplateTypeMacro(FieldArray, GenericDataArrayType)
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  static FieldArray* New() { VTK_STANDARD_NEW_BODY(FieldArray); }

  double GetValue(vtkIdType i) const { return values[size_t(i)]; }
  void SetValue(vtkIdType i, double v) { values[size_t(i)] = v; }
  void GetTypedTuple(vtkIdType t, double* tuple) const {
    for (int c = 0; c < NumberOfComponents; ++c) tuple[c] = GetTypedComponent(t, c);
  }
  void SetTypedTuple(vtkIdType t, const double* tuple) {
    for (int c = 0; c < NumberOfComponents; ++c) SetTypedComponent(t, c, tuple[c]);
  }
  double GetTypedComponent(vtkIdType t, int c) const { return values[size_t(t * NumberOfComponents + c)]; }
  void SetTypedComponent(vtkIdType t, int c, double v) { values[size_t(t * NumberOfComponents + c)] = v; }

 protected:
  FieldArray() = default;
  friend GenericDataArrayType;
  bool AllocateTuples(vtkIdType n) {
    values.assign(size_t(n * NumberOfComponents), 0.0);
    return true;
  }
  bool ReallocateTuples(vtkIdType n) {
    values.resize(size_t(n * NumberOfComponents));
    return true;
  }

 private:
  std::vector<double> values;
};

// VTK's loops on std::threads while it lives: TBB's workers synchronise in code ThreadSanitizer
// does not see, so its reports from them are suppressed (cmake/tsan.supp).
struct StdThreadLoops {
  std::string before = vtkSMPTools::GetBackend();
  StdThreadLoops() { EXPECT_TRUE(vtkSMPTools::SetBackend("STDThread")); }
  ~StdThreadLoops() { vtkSMPTools::SetBackend(before.c_str()); }
};

}  // namespace

TEST(PanoramicSamples, ReadTheFirstComponentOfEveryLayout) {
  const double shift[3] = {1, 0, 0.5};
  double inverse[16];
  Translation(shift, inverse);
  struct Case {
    const char* name;
    vtkSmartPointer<vtkDataArray> array;
    int components;
  };
  const Case cases[] = {
      {"unsigned char", vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(VTK_UNSIGNED_CHAR)), 1},
      {"short", vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(VTK_SHORT)), 1},
      {"float", vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(VTK_FLOAT)), 1},
      {"double", vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(VTK_DOUBLE)), 1},
      {"two shorts", vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(VTK_SHORT)), 2},
      {"float components apart", vtkSmartPointer<vtkSOADataArrayTemplate<float>>::New(), 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FillField(test.array, test.components);
    auto volume = FieldVolume(test.array);
    Panorama pano(41, 30);
    ASSERT_TRUE(SamplePanoramicVolume(volume, *pano.reslice, inverse, pano.samples));
    EXPECT_LT(pano.WorstError(shift), 1e-4);
    EXPECT_DOUBLE_EQ(pano.samples->GetOrigin()[1], 0.2) << "the image follows the slice centre's depth";
  }
}

// A record whose curve has points but no curve volume counts no samples: nothing is read (there
// is no sample to clamp a column to) and the image keeps its values.
TEST(PanoramicSamples, WithoutSamplesNothingIsRead) {
  vtkNew<vtkDoubleArray> scalars;
  FillField(scalars, 1);
  auto volume = FieldVolume(scalars);
  double identity[16];
  vtkMatrix4x4::Identity(identity);
  Panorama pano(41, 30);
  xResliceData bare;
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(bare.SetReferenceCurve(pano.reslice->GetBaseCurve(), up));
  ASSERT_EQ(bare.GetSampleCount(), 0);
  EXPECT_FALSE(SamplePanoramicVolume(volume, bare, identity, pano.samples));
  EXPECT_EQ(pano.At(0, 0), -1);
  EXPECT_EQ(pano.At(40, 29), -1);
  xResliceData empty;
  EXPECT_FALSE(SamplePanoramicVolume(volume, empty, identity, pano.samples));
  EXPECT_FALSE(SamplePanoramicVolume(nullptr, *pano.reslice, identity, pano.samples));
}

// Many workers read one volume whose array keeps a tuple buffer of its own: they read the
// values themselves, so no two write that buffer.
TEST(PanoramicSamplesThreads, WorkersShareNoTupleBuffer) {
  StdThreadLoops loops;
  auto field = vtkSmartPointer<FieldArray>::New();
  FillField(field, 1);
  auto volume = FieldVolume(field);
  const double shift[3] = {0, 0, 0};
  double identity[16];
  Translation(shift, identity);
  Panorama pano(200, 100);
  ASSERT_TRUE(SamplePanoramicVolume(volume, *pano.reslice, identity, pano.samples));
  EXPECT_LT(pano.WorstError(shift), 1e-4);
}

/*
 * Samples the working curve into points and normals and answers distance and gradient queries from
 * the sample nearest to the query point. SetResliceData stores the inputs and Update compares them
 * with the cached samples, rebuilding points, normals and locator together when they differ. Both
 * evaluations depend on these three sharing one index order.
 */
#include "xDentalCurveFunction.h"

#include "vtkStaticPointLocator2.h"
#include "xPolyData.h"
#include "xResliceData.h"

#include <vtkAbstractTransform.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>

#include <atomic>
#include <cmath>

vtkStandardNewMacro(xDentalCurveFunction);

xDentalCurveFunction::xDentalCurveFunction() : samples(vtkSmartPointer<xPolyData>::New()) {}

xDentalCurveFunction::~xDentalCurveFunction() = default;

bool xDentalCurveFunction::SetResliceData(xResliceData* data, vtkAbstractTransform* transform) {
  resliceData = data;
  curveTransform = transform;
  return Update();
}

// Points and normals are packed as three floats per sample, so sample i starts at 3 * i. The
// reslice data and its arrays must exist, which Update checks first.
void xDentalCurveFunction::MappedSample(vtkIdType i, float point[3], float normal[3]) const {
  const float* p = resliceData->GetCurvePoints() + 3 * i;
  const float* n = resliceData->GetCurveNormals() + 3 * i;
  if (curveTransform) {
    curveTransform->TransformPoint(p, point);
    curveTransform->TransformNormalAtPoint(p, n, normal);
  } else {
    for (int c = 0; c < 3; ++c) {
      point[c] = p[c];
      normal[c] = n[c];
    }
  }
}

// Returning false without Modified keeps the modification time, so VTK filters using this function
// see no change. When the curve is missing or empty, samples from an earlier build stay in use.
bool xDentalCurveFunction::Update() {
  if (!resliceData || !resliceData->GetCurvePoints() || !resliceData->GetCurveNormals()) return false;
  const vtkIdType count = resliceData->GetSampleCount();
  if (count <= 0) return false;
  // The transform's matrix is brought up to date once, before the workers map through it.
  if (curveTransform) curveTransform->Update();
  vtkPoints* points = samples->GetPoints();
  if (points && points->GetNumberOfPoints() > 0 && !sampleNormals.empty() && count == sampleCount) {
    std::atomic<bool> changed{false};
    const float* cached = static_cast<const float*>(points->GetVoidPointer(0));
    vtkSMPTools::For(0, count, 1, [&](vtkIdType begin, vtkIdType end) {
      // The shared flag lets the workers stop early once one of them has found a difference.
      for (vtkIdType i = begin; i < end && !changed; ++i) {
        float p[3], n[3];
        MappedSample(i, p, n);
        float dp = 0, dn = 0;
        for (int c = 0; c < 3; ++c) {
          dp += (p[c] - cached[3 * i + c]) * (p[c] - cached[3 * i + c]);
          dn += (n[c] - sampleNormals[3 * i + c]) * (n[c] - sampleNormals[3 * i + c]);
        }
        // The comparison is with the samples of the last rebuild, not of the last call, so slow
        // drift adds up: two shifts of 0.6e-5 in the same direction give 1.2e-5 and trigger a
        // rebuild on the second.
        if (std::sqrt(dp) >= 1e-5f || std::sqrt(dn) >= 1e-5f) changed = true;
      }
    });
    if (!changed) return false;
  }
  sampleCount = count;
  auto fresh = vtkSmartPointer<vtkPoints>::New();
  fresh->SetDataTypeToFloat();
  fresh->SetNumberOfPoints(count);
  sampleNormals.assign(3 * count, 0.f);
  float* out = static_cast<float*>(fresh->GetVoidPointer(0));
  vtkSMPTools::For(0, count, 1, [&](vtkIdType begin, vtkIdType end) {
    // Each worker writes only the slots of its own samples, so no lock is needed.
    for (vtkIdType i = begin; i < end; ++i) MappedSample(i, out + 3 * i, &sampleNormals[3 * i]);
  });
  samples->Initialize();
  samples->SetPoints(fresh);
  sampleLocator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  sampleLocator->SetDataSet(samples);
  sampleLocator->BuildLocator();
  Modified();
  return true;
}

vtkIdType xDentalCurveFunction::Nearest(const double x[3]) const {
  return sampleLocator ? sampleLocator->FindClosestPoint(x) : -1;
}

// With the nearest sample at (0, 0, 0) and normal (0, 1, 0), the point (3, 2, 0) gives 2: the
// offset along the surface does not count. Without samples the value is 0.
double xDentalCurveFunction::EvaluateFunction(double x[3]) {
  const vtkIdType i = Nearest(x);
  if (i < 0) return 0.0;
  const float* p = static_cast<const float*>(samples->GetPoints()->GetVoidPointer(0)) + 3 * i;
  const float* n = &sampleNormals[3 * i];
  const float d[3] = {float(x[0] - p[0]), float(x[1] - p[1]), float(x[2] - p[2])};
  return double(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
}

void xDentalCurveFunction::EvaluateGradient(double x[3], double gradient[3]) {
  gradient[0] = gradient[1] = gradient[2] = 0.0;
  const vtkIdType i = Nearest(x);
  if (i < 0) return;
  for (int c = 0; c < 3; ++c) gradient[c] = sampleNormals[3 * i + c];
}

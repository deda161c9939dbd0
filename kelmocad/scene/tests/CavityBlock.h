#pragma once
// A block with a bowl cavity for the inlay margin tests, and a margin ring round the cavity as a
// user clicked it counter-clockwise (seen from above) and as the margin tool traced and saved it.

#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>
#include <vector>

namespace cavityblock {

// A 14 x 14 block, +z up, its top a low dome with a bowl of radius 2 sunk into it at the centre, on
// a grid of 0.25 (57 x 57 points), closed by walls and a bottom at z = -5.
inline vtkSmartPointer<vtkPolyData> Block() {
  const auto height = [](double x, double y) {
    const double r2 = (x * x + y * y) / 4.0;
    const double bowl = r2 < 1 ? (1 - r2) * (1 - r2) : 0.0;
    return 3.0 - 0.05 * (x * x + y * y) - bowl;
  };
  constexpr int n = 57;
  constexpr double half = 7.0, step = 0.25, bottom = -5.0;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = -half + i * step, y = -half + j * step;
      points->InsertNextPoint(x, y, height(x, y));
    }
  const auto top = [](int i, int j) { return vtkIdType(j * n + i); };
  vtkNew<vtkCellArray> triangles;
  const auto add = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType ids[3] = {a, b, c};
    triangles->InsertNextCell(3, ids);
  };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      add(top(i, j), top(i + 1, j), top(i + 1, j + 1));
      add(top(i, j), top(i + 1, j + 1), top(i, j + 1));
    }
  // The rim of the top, counter-clockwise seen from +z, and the bottom point under each.
  std::vector<vtkIdType> rim;
  for (int i = 0; i < n; ++i) rim.push_back(top(i, 0));
  for (int j = 1; j < n; ++j) rim.push_back(top(n - 1, j));
  for (int i = n - 2; i >= 0; --i) rim.push_back(top(i, n - 1));
  for (int j = n - 2; j > 0; --j) rim.push_back(top(0, j));
  std::vector<vtkIdType> under;
  for (vtkIdType id : rim) {
    double p[3];
    points->GetPoint(id, p);
    under.push_back(points->InsertNextPoint(p[0], p[1], bottom));
  }
  const vtkIdType centre = points->InsertNextPoint(0, 0, bottom);
  const size_t m = rim.size();
  for (size_t k = 0; k < m; ++k) {
    const size_t l = (k + 1) % m;
    add(rim[k], under[k], under[l]);
    add(rim[k], under[l], rim[l]);
    add(centre, under[l], under[k]);
  }
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

// The eight clicks round the cavity's rim, counter-clockwise seen from above.
inline const std::array<std::array<float, 3>, 8> kClicks = {{
    {1.97649133f, -0.0104025863f, 2.79977798f},
    {1.39394653f, 1.40434909f, 2.7843349f},
    {-0.0208051726f, 1.98689389f, 2.79990673f},
    {-1.43555689f, 1.40434909f, 2.7956059f},
    {-2.01810169f, -0.0104025863f, 2.79602337f},
    {-1.43555689f, -1.42515421f, 2.78172612f},
    {-0.0208051726f, -2.00769901f, 2.79810381f},
    {1.39394653f, -1.42515421f, 2.79828382f},
}};

// The margin line as saved after the ring was clicked counter-clockwise (seen from above) round the
// cavity's rim and traced along its crest: the points the margin tool cuts along.
inline const std::array<std::array<float, 3>, 59> kSavedRing = {{
    {1.82933819f, -0.0668580383f, 2.79555774f},  {1.81927145f, 0.131068274f, 2.79428744f},
    {1.79283905f, 0.327470839f, 2.79569721f},    {1.74908125f, 0.520591378f, 2.80499721f},
    {1.69424427f, 0.710742295f, 2.79553628f},    {1.62173033f, 0.894819796f, 2.78659511f},
    {1.53010631f, 1.06970477f, 2.79906392f},     {1.41661644f, 1.23137009f, 2.79945326f},
    {1.28121054f, 1.37486124f, 2.79751468f},     {1.1242913f, 1.49492991f, 2.80353808f},
    {0.952719092f, 1.59391785f, 2.79440689f},    {0.771543026f, 1.67211318f, 2.79676986f},
    {0.5831213f, 1.73246324f, 2.80159593f},      {0.391151875f, 1.78103387f, 2.79879165f},
    {0.195519462f, 1.81232846f, 2.79527998f},    {-0.00204314291f, 1.82793689f, 2.79448724f},
    {-0.200199991f, 1.82534707f, 2.79681516f},   {-0.397211254f, 1.80458963f, 2.80137324f},
    {-0.591296196f, 1.76482165f, 2.80567861f},   {-0.780347884f, 1.70545793f, 2.8068378f},
    {-0.962009728f, 1.6266495f, 2.80156183f},    {-1.13301492f, 1.52675223f, 2.80433059f},
    {-1.28988564f, 1.40578485f, 2.8047266f},     {-1.42787886f, 1.26365936f, 2.80454016f},
    {-1.54561746f, 1.1043905f, 2.80336452f},     {-1.64207089f, 0.931415796f, 2.80282593f},
    {-1.71702325f, 0.747987688f, 2.80481195f},   {-1.77315021f, 0.558047652f, 2.80441928f},
    {-1.80944967f, 0.363288105f, 2.80017972f},   {-1.82712221f, 0.165941983f, 2.79705405f},
    {-1.82641351f, -0.0322104134f, 2.79400325f}, {-1.80814302f, -0.229552463f, 2.79580212f},
    {-1.77389073f, -0.424649626f, 2.80048418f},  {-1.72367978f, -0.616219759f, 2.7997992f},
    {-1.6601491f, -0.803494275f, 2.79324436f},   {-1.57841587f, -0.982952178f, 2.79850745f},
    {-1.47612762f, -1.15256619f, 2.79960084f},   {-1.35134506f, -1.30580759f, 2.79328775f},
    {-1.20541072f, -1.43801308f, 2.79489708f},   {-1.04006135f, -1.54756689f, 2.79679632f},
    {-0.863146424f, -1.63598514f, 2.78637958f},  {-0.678246021f, -1.70518625f, 2.79585934f},
    {-0.487571061f, -1.75875866f, 2.80378246f},  {-0.293619871f, -1.79841495f, 2.79445171f},
    {-0.096913375f, -1.8223176f, 2.79375911f},   {0.10114646f, -1.82883537f, 2.79608417f},
    {0.298993528f, -1.81748009f, 2.79791307f},   {0.494701058f, -1.78696847f, 2.80246925f},
    {0.686499238f, -1.73736441f, 2.80670166f},   {0.872474015f, -1.66898358f, 2.80532241f},
    {1.0490582f, -1.57932734f, 2.80155706f},     {1.21344745f, -1.46887529f, 2.80506682f},
    {1.36129105f, -1.33705091f, 2.804847f},      {1.48934686f, -1.18593836f, 2.80545855f},
    {1.59658766f, -1.01943827f, 2.80060673f},    {1.68207335f, -0.840828896f, 2.80669236f},
    {1.74733043f, -0.653701544f, 2.8075726f},    {1.79399753f, -0.461157769f, 2.80323982f},
    {1.82054329f, -0.264860839f, 2.79670525f},
}};

// The saved ring, or the same ring run the other way from the same first point.
inline vtkSmartPointer<vtkPoints> SavedRing(bool reversed) {
  auto ring = vtkSmartPointer<vtkPoints>::New();
  ring->SetDataTypeToFloat();
  const size_t n = kSavedRing.size();
  for (size_t k = 0; k < n; ++k) {
    const auto& p = kSavedRing[reversed ? (n - k) % n : k];
    ring->InsertNextPoint(p[0], p[1], p[2]);
  }
  return ring;
}

}  // namespace cavityblock

/*
 * Builds ready-made reconstructions whose abutments and support bottoms report when they are
 * recomputed. A test creates one of the two fixtures, passes its Bag to the code that makes the
 * tool, and afterwards reads the order of recomputed teeth from regenerated. The counting types
 * write into that vector through a pointer, so they are usable only as long as their fixture
 * lives. Abutments only log, whereas support bottoms log and then do the real work.
 */
#pragma once
// The reconstructions of the abutment tool tests: a crown-and-bridge one and a scan-abutment one,
// each with teeth 14, 15 (a pontic) and 16, where 14 and 16 carry an abutment (of the kinds the
// test asks for) or a support bottom, every regeneration written to a log of tooth numbers.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xScanAbutmentReconstruction.h"
#include "xToothInfo.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Works for any abutment class that can be default-constructed and has a virtual Regenerate. The
// override does not call the base, so a test sees that a recomputation was asked for but gets no
// new geometry.
template <class Kind>
struct CountingAbutment : Kind {
  CountingAbutment(std::vector<int>* log, int tooth) : log(log), tooth(tooth) {}
  void Regenerate() override { log->push_back(tooth); }
  std::vector<int>* log;
  int tooth;
};

struct CountingSupportBottom : xSupportBottom {
  CountingSupportBottom(std::vector<int>* log, xToothInfo* info, int tooth, const double origin[3],
                        std::vector<std::array<double, 3>> ring)
      : xSupportBottom(info, -1, origin, std::move(ring)), log(log), tooth(tooth) {}
  // Logged before the base runs, so the order in the log is the order of the calls; the parameters
  // still take effect.
  void Apply(const xSupportBottomParameters& record) override {
    log->push_back(tooth);
    xSupportBottom::Apply(record);
  }
  std::vector<int>* log;
  int tooth;
};

// The last argument sets the pontic, 15, apart from its two neighbours.
inline xReconstructionRecord::Teeth ThreeTeeth() {
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "g", 0));
  teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "g", 1));
  teeth.push_back(std::make_unique<xToothInfo>(QString("16"), "g", 0));
  return teeth;
}

// 'w' a waxup abutment, 't' a telescopic one, anything else none.
struct CrownBridgeAbutmentFixture {
  // By default both abutments are telescopic. With ('w', 'x') tooth 14 gets a waxup abutment and
  // tooth 16 neither abutment nor mesh.
  explicit CrownBridgeAbutmentFixture(char kind14 = 't', char kind16 = 't') {
    r.AddTeeth(ThreeTeeth());
    const char kinds[2] = {kind14, kind16};
    const int numbers[2] = {14, 16};
    const double centres[2][3] = {{0, 0, 0}, {20, 0, 0}};
    for (int k = 0; k < 2; ++k) {
      xToothInfo* tooth = Tooth(numbers[k]);
      std::unique_ptr<xAbutmentParametric> abutment;
      if (kinds[k] == 'w') abutment = std::make_unique<CountingAbutment<xAbutmentWaxup>>(&regenerated, numbers[k]);
      if (kinds[k] == 't') abutment = std::make_unique<CountingAbutment<xAbutmentTelescopic>>(&regenerated, numbers[k]);
      if (!abutment) continue;
      // The id follows the tooth, not the number of meshes made: 100 for 14 and 101 for 16, even
      // when 14 has none. The same id goes to the abutment below and ties it to this mesh.
      auto mesh = std::make_shared<xMeshLabel>(QString("Abutment %1").arg(numbers[k]), 16, 100 + k,
                                               SphereMesh(2, 16, centres[k]), false);
      const double up[3] = {0, 0, 1};
      mesh->SetUndercutDir(up);
      runtime.document->GetObjects().push_back(mesh);
      // Skipped teeth leave no gap here, so with only 16 fitted meshes[0] is object 101.
      meshes.push_back(mesh);
      abutment->SetObjectId(100 + k);
      r.Abutments[tooth->GetId()] = std::move(abutment);
    }
  }
  // Compares names, so a number outside the three teeth gives null.
  xToothInfo* Tooth(int fdi) const {
    for (const auto& tooth : r.GetTeeth())
      if (tooth->GetFDIName() == QString::number(fdi)) return tooth.get();
    return nullptr;
  }
  xAbutmentParametric* Abutment(int fdi) const { return r.GetAbutmentOfTooth(Tooth(fdi)); }
  std::unique_ptr<xObject> Bag() {
    auto bag = std::make_unique<xObject>();
    // The cast makes the stored address that of the xReconstruction base, whichever derived class
    // the fixture holds.
    bag->SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
    return bag;
  }

  // Declared first, so the runtime and its document exist before the reconstruction is filled and
  // outlive it.
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"Bridge", "g", 0};
  std::vector<int> regenerated;
  std::vector<std::shared_ptr<xMeshLabel>> meshes;
};

struct ScanAbutmentFixture {
  ScanAbutmentFixture() {
    r.AddTeeth(ThreeTeeth());
    for (int fdi : {14, 16}) {
      const double origin[3] = {fdi == 14 ? 0.0 : 10.0, 0, 0};
      std::vector<std::array<double, 3>> ring;
      // Eight points of radius 2 around the origin, an eighth of a turn (0.785398 rad) apart: for
      // tooth 16, i = 0 gives (12, 0, 0) and i = 2 about (10, 2, 0).
      for (int i = 0; i < 8; ++i)
        ring.push_back({origin[0] + 2 * std::cos(i * 0.785398), 2 * std::sin(i * 0.785398), 0.0});
      xToothInfo* tooth = Tooth(fdi);
      r.SupportBottoms[tooth->GetId()] = std::make_unique<CountingSupportBottom>(&regenerated, tooth, fdi, origin, ring);
    }
  }
  xToothInfo* Tooth(int fdi) const {
    for (const auto& tooth : r.GetTeeth())
      if (tooth->GetFDIName() == QString::number(fdi)) return tooth.get();
    return nullptr;
  }
  std::unique_ptr<xObject> Bag() {
    auto bag = std::make_unique<xObject>();
    bag->SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
    return bag;
  }

  CADRuntimeFixture runtime;
  xScanAbutmentReconstruction r;
  std::vector<int> regenerated;
};

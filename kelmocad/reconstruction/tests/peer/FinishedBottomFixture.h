#pragma once
// A crown bottom finished with its cement gap on a single stump (the created object joins the
// bottom mesh and its border band) under a sphere crown of radius 6, both in the document.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "../CrownBottomFixtures.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <memory>

struct FinishedBottomFixture {
  CADRuntimeFixture runtime;
  std::shared_ptr<xCrownBottom> bottom;
  std::shared_ptr<xMeshLabel> created;
  std::shared_ptr<xMeshLabel> crown;

  FinishedBottomFixture() {
    vltest::App();
    bottom = std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr,
                                            0.05f);
    bottom->BuildInitialBottom();
    xCrownBottomParameters settings;
    settings.ApplyTool = false;
    bottom->ComputeWeights();
    bottom->ClipInitialBottom(settings.TightHeight);
    bottom->ApplyCementGap(settings);
    bottom->BuildCrownBottomMesh();
    created = bottom->CreateBottomMesh(nullptr);
    if (!created) return;
    crown = std::make_shared<xMeshLabel>("11", 2, created->GetId() + 1, SphereMesh(6.0, 48), false);
    runtime.document->GetObjects() = {created, crown};
    bottom->CreatedId = created->GetId();
    bottom->CrownId = crown->GetId();
  }
};

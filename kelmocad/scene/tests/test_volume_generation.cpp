// The volume generation's base preparation: the stages it reports, and the paths too short to
// follow, for which it leaves its results empty and the generation makes nothing.
#include "VolumeGenerationFixture.h"

#include "GenerateVolumeFromMeshes.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <memory>
#include <utility>

namespace {

using volumetest::Ball;
using volumetest::RingIds;
using VolumeGeneration = volumetest::VolumeGenerationFixture;

// The base preparation reports its stages in order, and a path it cannot follow leaves every
// result empty; the generation then makes nothing.
TEST_F(VolumeGeneration, ThePreparationReportsItsStagesAndShortPathsMakeNothing) {
  xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
  const auto ring = RingIds(model.GetMesh(), 40.0, 12);
  const std::vector<std::pair<const char*, std::vector<vtkIdType>>> cases = {
      {"ring", ring},
      {"empty", {}},
      {"one point", {ring[0], ring[0]}},
      {"two points", {ring[0], ring[3], ring[0]}},
      {"an id off the mesh", {ring[0], ring[3], model.GetMesh()->GetNumberOfPoints(), ring[0]}},
  };
  for (const auto& [name, ids] : cases) {
    SCOPED_TRACE(name);
    auto first = vtkSmartPointer<vtkPolyData>::New(), second = vtkSmartPointer<vtkPolyData>::New(),
         inside = vtkSmartPointer<vtkPolyData>::New();
    xCreateGingivaBaseProgress job(&model, 2.1, 10.0, &ids, first, second, inside, false);
    std::vector<int> stages;
    QObject::connect(&job, &xProgress::NotifyProgressUpdate, [&](int percent) { stages.push_back(percent); });
    job.Run();
    EXPECT_EQ(stages, (std::vector<int>{10, 20, 60, 70, 90, 100}));
    const bool usable = ids.size() > 4;
    EXPECT_EQ(inside->GetNumberOfPolys() > 0, usable);
    if (ids.empty()) {
      EXPECT_EQ(first->GetNumberOfPolys() + second->GetNumberOfPolys(), 0);
    }

    xVolumeFromMeshResult result;
    const std::shared_ptr<xVolumeLabel> body = GenerateVolumeFromMeshes(result, &model, ids, params);
    EXPECT_EQ(body != nullptr, usable);
    EXPECT_EQ(result.Message.isEmpty(), usable);
    EXPECT_TRUE(runtime.document->GetObjects().empty()) << "the caller adds the body";
  }
}

}  // namespace

#pragma once
// Coarse waxup pieces, one per tooth of the waxup fixture's arch, 0.3 over creased stumps and
// ending `top` above their margins with `around` points round and `step` between the rows up the
// wall, bent down onto the stumps by the per-tooth merge.  The stumps replace the arch's crown
// bottoms.  Used by the tests of the stitch and of the kinds that stitch a merged waxup, and the
// crossing-crown cases the kinds whose modelation step stitches it share.

#include "../../tests/RevolvedStump.h"
#include "WaxupFixture.h"
#include "xToothInfo.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace creasedstumpwaxup {

// The creased stumps set as the two teeth's crown bottoms; returns the pieces over them.
template <class Fixture>
vtkSmartPointer<vtkPolyData> PlaceStumpsAndPieces(Fixture& f, int around, double top, double step = 1.0) {
  vtkNew<vtkAppendPolyData> pieces;
  for (int i = 0; i < 2; ++i) {
    auto stump = revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 0.1), 96);
    // 0.3 outside the stump's wall where it ends, 0.3 over its crease and top.
    auto piece = revolvedstump::Revolve(
        revolvedstump::Sampled({{4.306 - top * 1.2 / 5.8, top}, {3.094, 5.861}, {2.8, 6.1}, {0.0, 6.3}}, step),
        around);
    for (vtkPolyData* mesh : {stump.Get(), piece.Get()})
      for (vtkIdType k = 0; k < mesh->GetNumberOfPoints(); ++k) {
        double p[3];
        mesh->GetPoint(k, p);
        mesh->GetPoints()->SetPoint(k, p[0] + waxupfixture::kToothX[i], p[1], p[2]);
      }
    f.Find(f.record.CrownBottoms.at(waxupfixture::kTeeth[i])->CreatedId)->SetMesh(stump, false);
    pieces->AddInputData(piece);
  }
  pieces->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(pieces->GetOutput());
  return out;
}

// merged := source's pieces bent down onto the stumps by the per-tooth merge.
template <class Fixture>
void MergePerTooth(Fixture& f, xMeshLabel& source, vtkPolyData* merged) {
  const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), f.record.FindToothById(1)};
  xWaxupStitcher stitcher(&source, f.record.GetBottoms());
  stitcher.TeethCallback = [&teeth] { return teeth; };
  stitcher.ToothCentresCallback = [] { return std::vector<xWaxupStitcher::Point>{{0, 0, 4}, {20, 0, 4}}; };
  ASSERT_TRUE(stitcher.IsSplitPerTooth());
  stitcher.Merge(merged, 0.8f, 0.05f, false);
}

// The record's merged waxup := the pieces (held by source) bent down onto the stumps; with a
// dent, each crown's lower edge (up to 1 above the margin) is then pulled that far towards its
// tooth's axis: its rim off the margin, inside the stump, and the crown closed on it crossing its
// bottom's wall where they meet.
template <class Fixture>
void MergeCoarsePiecesOverCreasedStumps(Fixture& f, xMeshLabel& source, int around, double top, double dent = 0.0) {
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  source.SetMesh(PlaceStumpsAndPieces(f, around, top), false);
  vtkNew<vtkPolyData> bent;
  MergePerTooth(f, source, bent);
  if (::testing::Test::HasFatalFailure()) return;
  for (vtkIdType k = 0; dent > 0.0 && k < bent->GetNumberOfPoints(); ++k) {
    double p[3];
    bent->GetPoint(k, p);
    if (p[2] > 1.0) continue;
    const double cx = p[0] < 0.5 * (waxupfixture::kToothX[0] + waxupfixture::kToothX[1]) ? waxupfixture::kToothX[0]
                                                                                          : waxupfixture::kToothX[1];
    const double r = std::hypot(p[0] - cx, p[1]);
    if (r <= dent) continue;
    const double s = (r - dent) / r;
    bent->GetPoints()->SetPoint(k, cx + (p[0] - cx) * s, p[1] * s, p[2]);
  }
  merged->SetMesh(bent, true);
}

// The pieces ending 1.5 above the margins, each crown's lower edge then pulled 0.4 into its stump,
// leave crowns crossing themselves that the repair cannot free, whether the kind's modelation step (step 0) stitches the merged waxup as it is (32 points
// round) or shrinks it first (24, step 1): the crowns are kept and both teeth are named to the
// user.  Fixture is the kind's merged fixture; source(f) the waxup object that holds the pieces.
template <class Fixture, class Source>
void ExpectModelationStepTellsCrossingCrownsByTooth(Source source) {
  struct Case {
    const char* name;
    int around;
    bool shrunk;
  };
  for (const Case& c : {Case{"as it is", 32, false}, Case{"shrunk", 24, true}}) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::No; };
    MergeCoarsePiecesOverCreasedStumps(f, source(f), c.around, 1.5, 0.4);
    if (::testing::Test::HasFailure()) return;
    if (c.shrunk) {
      f.record.NextStep(1);
      f.Shrink();
    }
    f.record.NextStep(0);
    ASSERT_NE(f.Find(f.record.WaxupShrinkedId), nullptr) << "the stitched crown is kept";
    ASSERT_EQ(f.messages.texts.size(), 1u);
    const QString& text = f.messages.texts[0];
    EXPECT_TRUE(text.startsWith("The stitched crown of ")) << text.toStdString();
    for (const int id : {0, 1}) EXPECT_TRUE(text.contains(f.record.FindToothById(id)->GetFDIName())) << text.toStdString();
  }
}

}  // namespace creasedstumpwaxup

#pragma once
// TeethExtractor: labels every vertex of a dental surface mesh as background (0) or as one of the
// seeded teeth (1 ... K) by a Monte Carlo random-walk vote.
//
// Seeds are marked by AddSeeds (tooth label >= 1) and AddBackgroundSeeds (-1).  Before the first
// extraction every vertex farther than 15 (along edges) from all tooth seeds becomes a
// background seed.  Then, from every unseeded vertex in order of its distance from the seeds,
// up to 525 walks move over the vertex graph with transition probabilities drawn from the
// surface's concavity (ComputeTransitions) until they reach a decided (saturated) vertex, whose
// label distribution is credited to every vertex on the path.  A vertex ends with the label of
// its largest vote share, background winning ties.  A second Extract after more seeds were added
// runs incrementally on the previous votes.
//
// Random numbers come from one Mersenne twister per thread, so several extractors may run on
// several threads at once; one extractor is used by one thread at a time.  Labels near undecided
// borders may differ between runs.
//
// @warning The walks are sequential and their cost grows with the area between seeds.
// @sa Mesh, ComputeGraphDistances

#include "ComputeGraphDistances.h"

#include <vtkType.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class vtkIntArray;
class vtkPolyData;

class TeethExtractor {
 public:
  static constexpr float Saturation = 525.0f;
  static constexpr int WalksPerStart = 525;
  static constexpr int MovesPerWalk = 10001;
  static constexpr float FarBackgroundDistance = 15.0f;

  // scale and labelCount (1.0 and 18 from the cavity bottom) feed no step: the labels follow
  // from the seeds and every length is fixed.
  TeethExtractor(vtkPolyData* mesh, float scale, int labelCount);

  // Ids outside the mesh are ignored.  label >= 1 (a label below 1 is ignored).
  void AddSeeds(std::vector<vtkIdType> ids, std::int16_t label);
  void AddBackgroundSeeds(std::vector<vtkIdType> ids);
  void ComputeTransitions();
  // False with "There is no seed for teeth" when no vertex carries a tooth label.
  bool Extract(std::string& message);
  void CleanIsolatedLabels();
  // Writes the result labels into the first values of the array (at most its size).
  void CopyLabels(vtkIntArray* labels) const;

  std::int32_t NumberOfVertices() const { return std::int32_t(SeedLabels.size()); }
  const std::vector<std::int16_t>& GetSeedLabels() const { return SeedLabels; }
  const std::vector<std::int16_t>& GetResultLabels() const { return ResultLabels; }
  const std::vector<std::vector<std::int32_t>>& GetNeighbours() const { return Neighbours; }
  const std::vector<std::vector<float>>& GetTransitions() const { return Transitions; }
  // The vote vector of a vertex: slot 0 background, 1 ... K the teeth, K + 1 the total.
  const float* VotesOf(std::int32_t v) const { return Votes.data() + std::size_t(v) * std::size_t(VoteLength); }
  int GetVoteLength() const { return VoteLength; }

 private:
  void BuildNeighbours(vtkPolyData* mesh);
  void SetTransitionsFromWeights(const std::vector<std::vector<float>>& weights);
  void MarkFarBackground();
  bool HasToothSeed() const;
  bool FullExtraction(std::string& message);
  bool IncrementalExtraction(std::string& message);
  void GrowVotes(int voteLength);
  void RunWalks();
  bool Saturated(std::int32_t v) const { return Votes[std::size_t(v) * VoteLength + VoteLength - 1] >= Saturation; }
  void Labelling();
  GraphDistanceList SeedDistances(const std::vector<std::uint8_t>* ringSources, float limit, bool drop) const;

  std::shared_ptr<Mesh> Surface;
  std::vector<float> Positions;
  std::vector<std::int16_t> SeedLabels;
  std::vector<std::int16_t> ResultLabels;
  std::vector<std::vector<std::int32_t>> Neighbours;
  std::vector<std::vector<float>> Transitions;
  std::vector<float> Votes;
  GraphDistanceList WalkStarts;
  std::vector<std::uint8_t> NewSeed;
  bool FirstExtractionDone = false;
  bool HasResult = false;
  float DistanceLimit = 0.0f;
  int VoteLength = 0;
};

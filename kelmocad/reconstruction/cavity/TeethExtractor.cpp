/*
 * Spreads seed labels over a surface by letting random walks run from undecided vertices to
 * decided ones. The constructor prepares neighbour lists and first transition probabilities, which
 * ComputeTransitions can replace with concavity-based ones. Extract turns SeedLabels into vote
 * vectors, lists the walk starts by distance, and passes through RunWalks and Labelling to
 * ResultLabels, which CleanIsolatedLabels and CopyLabels then use. Votes is one flat array of
 * VoteLength floats per vertex with the total in the last slot, and Transitions[v][j] belongs to
 * Neighbours[v][j], so the two must keep the same order.
 */
#include "TeethExtractor.h"

#include "Mesh.h"
#include "xMeshTopology.h"
#include "xTriangleCells.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <vtkCellArray.h>
#include <vtkIntArray.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

namespace {

// One generator per thread: extractors of several cavity bottoms run on several threads at once,
// and a shared unlocked twister would be a data race.  Seeded from the clock and the thread.
float ExtractorRandomFloat() {
  thread_local std::mt19937 engine([] {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    return std::uint32_t(std::uint64_t(ticks) + std::uint64_t(thread));
  }());
  // 24 bits: every value is exact in a float and stays below 1.
  return float(engine() >> 8) * (1.0f / 16777216.0f);
}

// Bodies run concurrently for different vertices, so a body may write only to the entry of its own
// v.
template <class Body>
void ForEachVertex(std::size_t n, const Body& body) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&body](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t v = r.begin(); v != r.end(); ++v) body(v);
  });
}

// For unit normals the result runs from 0 (same direction) to 2 (opposite).
float NormalDistance(const Vertex3D& a, const Vertex3D& b) {
  const float dx = a.Normal[0] - b.Normal[0], dy = a.Normal[1] - b.Normal[1], dz = a.Normal[2] - b.Normal[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

TeethExtractor::TeethExtractor(vtkPolyData* mesh, float /*scale*/, int /*labelCount*/)
    : Surface(std::make_shared<Mesh>(mesh)) {
  const std::size_t n = std::size_t(Surface->NumberOfVertices());
  Positions.resize(3 * n);
  for (std::size_t v = 0; v < n; ++v) std::copy_n(Surface->VertexAt(std::int32_t(v)).Position, 3, &Positions[3 * v]);
  // SeedLabels must be sized before BuildNeighbours, which takes its vertex count from it.
  SeedLabels.assign(n, 0);
  ResultLabels.assign(n, 0);
  NewSeed.assign(n, 0);
  BuildNeighbours(mesh);
  std::vector<std::vector<float>> weights(n);
  ForEachVertex(n, [this, &weights](std::size_t v) {
    const Vertex3D& here = Surface->VertexAt(std::int32_t(v));
    for (std::int32_t j : Neighbours[v])
      weights[v].push_back(std::pow(NormalDistance(Surface->VertexAt(j), here) + 1.0f, 6.0f));
  });
  SetTransitionsFromWeights(weights);
}

void TeethExtractor::BuildNeighbours(vtkPolyData* mesh) {
  const std::size_t n = SeedLabels.size();
  Neighbours.assign(n, {});
  vtkCellArray* polys = mesh ? mesh->GetPolys() : nullptr;
  // The adjacency trusts every cell to be a triangle of valid ids; the light mesh dropped any
  // cell that is not, and its neighbour lists (the same sets) serve then.
  const bool clean = polys && polys->GetNumberOfCells() == Surface->NumberOfFaces() && xTriangleCells(polys).IsTriangles();
  if (!clean) {
    Neighbours = Surface->Neighbours();
    return;
  }
  xMeshTopology topology;
  topology.Build(mesh);
  const xTriangleCells cells(polys);
  // Each vertex collects the other corners of its own cells. An edge shared by two triangles
  // offers the same neighbour twice, hence the search before adding.
  ForEachVertex(n, [this, &topology, &cells](std::size_t v) {
    auto& list = Neighbours[v];
    for (std::int32_t k = topology.Begin(vtkIdType(v)); k < topology.End(vtkIdType(v)); ++k) {
      const vtkIdType* corners = cells.Triangle(topology.CellIds[std::size_t(k)]);
      for (int c = 0; c < 3; ++c) {
        const auto id = std::int32_t(corners[c] & 0xffffffff);
        if (id != std::int32_t(v) && std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
      }
    }
  });
}

// Turns weights into running sums that RunWalks can search with one random number. A vertex
// without neighbours gets an empty list.
void TeethExtractor::SetTransitionsFromWeights(const std::vector<std::vector<float>>& weights) {
  Transitions.assign(Neighbours.size(), {});
  ForEachVertex(Neighbours.size(), [this, &weights](std::size_t v) {
    const auto& w = weights[v];
    if (w.empty()) return;
    float total = 0.0f;
    for (float x : w) total += x;
    // One percent of the probability is shared evenly, so even a tiny weight can be chosen.
    // Weights 3 and 1 give 0.99 * 3 / 4 + 0.005 = 0.7475, then 1.0: a draw of 0.5 takes the first
    // neighbour, 0.8 the second.
    const float uniform = 0.01f / float(w.size());
    auto& cumulative = Transitions[v];
    cumulative.resize(w.size());
    float running = 0.0f;
    for (std::size_t j = 0; j < w.size(); ++j) {
      running += 0.99f * w[j] / total + uniform;
      cumulative[j] = running;
    }
  });
}

void TeethExtractor::AddSeeds(std::vector<vtkIdType> ids, std::int16_t label) {
  if (label < 1) return;
  const auto n = std::int64_t(SeedLabels.size());
  for (vtkIdType id : ids) {
    const auto v = std::int64_t(std::int32_t(id & 0xffffffff));
    if (v < 0 || v >= n) continue;
    // The latest call wins: this replaces an earlier seed, including background set by
    // MarkFarBackground.
    SeedLabels[std::size_t(v)] = label;
    // Seeds are tracked as new only once votes exist, because a full extraction reads every seed
    // from SeedLabels anyway.
    if (HasResult) NewSeed[std::size_t(v)] = 1;
  }
}

void TeethExtractor::AddBackgroundSeeds(std::vector<vtkIdType> ids) {
  const auto n = std::int64_t(SeedLabels.size());
  for (vtkIdType id : ids) {
    const auto v = std::int64_t(std::int32_t(id & 0xffffffff));
    if (v < 0 || v >= n) continue;
    // The -1 keeps background seeds apart from unseeded vertices (0); their votes go to slot 0.
    SeedLabels[std::size_t(v)] = -1;
    if (HasResult) NewSeed[std::size_t(v)] = 1;
  }
}

// Makes valleys hard to enter and easy to leave, so that labels tend to meet there. It measures
// the concavity of each vertex, scales it by the mean, and weights each move by how much flatter
// the neighbour is.
void TeethExtractor::ComputeTransitions() {
  const std::size_t n = Neighbours.size();
  std::vector<float> concavity(n, 0.0f);
  ForEachVertex(n, [this, &concavity](std::size_t v) {
    const auto& list = Neighbours[v];
    if (list.empty()) return;
    const Vertex3D& here = Surface->VertexAt(std::int32_t(v));
    double sum = 0.0;
    for (std::int32_t j : list) {
      const Vertex3D& there = Surface->VertexAt(j);
      float e[3];
      float length = 0.0f;
      for (int k = 0; k < 3; ++k) {
        e[k] = there.Position[k] - here.Position[k];
        length += e[k] * e[k];
      }
      length = std::sqrt(length);
      // Positive when the neighbour lies on the side the normal points away from, which is outside
      // for counter-clockwise triangles. A neighbour at the same position gives 0/0, and the NaN
      // fails the test below.
      const float along = -(here.Normal[0] * e[0] + here.Normal[1] * e[1] + here.Normal[2] * e[2]) / length;
      if (along > 0.0f) {
        const float d = NormalDistance(there, here);
        // For unit normals half the squared distance is 1 minus the cosine of their angle, so a
        // right angle adds 1. Neighbours that add nothing still count in the division below.
        sum += 0.5 * double(d) * d;
      }
    }
    concavity[v] = float(sum / double(list.size()));
  });
  // A vertex without neighbours has no concavity; counting it (as a 0/0) would turn the mean,
  // and with it every weight, into NaN.  It is left out of the mean.
  double total = 0.0;
  std::size_t counted = 0;
  for (std::size_t v = 0; v < n; ++v)
    if (!Neighbours[v].empty()) {
      total += concavity[v];
      ++counted;
    }
  const float mean = counted ? float(total / double(counted)) : 0.0f;
  std::vector<float> c(n);
  // Maps concavity to a flatness value: 1 without concavity, about 0.37 at the mean, towards 0 in
  // deep valleys. The next pass reads neighbours' values, so this one must finish first.
  ForEachVertex(n, [&](std::size_t v) { c[v] = std::exp(-concavity[v] / mean); });
  std::vector<std::vector<float>> weights(n);
  ForEachVertex(n, [&](std::size_t v) {
    for (std::int32_t j : Neighbours[v]) {
      // From a valley at 0.37 to flat ground at 1 the weight is 0.63, while the way back gets the
      // floor of 0.01. Between equally flat vertices the floor applies both ways and the choice is
      // even.
      const float difference = c[std::size_t(j)] - c[v];
      // NaN (an undefined c, from a zero mean) also gives the floor.
      weights[v].push_back(difference > 0.01f ? difference : 0.01f);
    }
  });
  SetTransitionsFromWeights(weights);
}

bool TeethExtractor::HasToothSeed() const {
  return std::any_of(SeedLabels.begin(), SeedLabels.end(), [](std::int16_t l) { return l >= 1; });
}

// Tooth and background seeds are both sources, so no path runs through a seed. ringSources narrows
// only where paths begin.
GraphDistanceList TeethExtractor::SeedDistances(const std::vector<std::uint8_t>* ringSources, float limit, bool drop) const {
  std::vector<std::uint8_t> seeded(SeedLabels.size());
  for (std::size_t v = 0; v < seeded.size(); ++v) seeded[v] = SeedLabels[v] != 0;
  GraphDistanceInput input;
  input.Neighbours = &Neighbours;
  input.Positions = Positions.data();
  input.Sources = &seeded;
  input.RingSources = ringSources;
  input.Limit = limit;
  input.DropBeyondLimit = drop;
  return GraphDistancesOver(input);
}

void TeethExtractor::MarkFarBackground() {
  // IncrementalExtraction later uses this limit for its walk starts.
  DistanceLimit = FarBackgroundDistance;
  std::vector<bool> teeth(SeedLabels.size());
  for (std::size_t v = 0; v < teeth.size(); ++v) teeth[v] = SeedLabels[v] >= 1;
  // Tooth seeds have distance 0 and are not listed, so they keep their labels. A vertex that no
  // tooth seed reaches carries the largest float and becomes background too.
  for (const auto& [vertex, distance] : ComputeGraphDistances(Surface, teeth, -1.0f))
    if (distance > FarBackgroundDistance) SeedLabels[std::size_t(vertex)] = -1;
  FirstExtractionDone = true;
}

// The far background must be marked first because the votes are built from SeedLabels. A repeated
// call without new seeds discards the votes and runs a full extraction again.
bool TeethExtractor::Extract(std::string& message) {
  if (!FirstExtractionDone) MarkFarBackground();
  const bool anyNew = std::any_of(NewSeed.begin(), NewSeed.end(), [](std::uint8_t b) { return b != 0; });
  if (HasResult && anyNew) return IncrementalExtraction(message);
  return FullExtraction(message);
}

bool TeethExtractor::FullExtraction(std::string& message) {
  if (SeedLabels.empty() || !HasToothSeed()) {
    message = "There is no seed for teeth";
    return false;
  }
  const int K = *std::max_element(SeedLabels.begin(), SeedLabels.end());
  // With K = 3 the length is 5: slot 0 for background, 1 to 3 for teeth, 4 for the total.
  VoteLength = K + 2;
  Votes.assign(SeedLabels.size() * std::size_t(VoteLength), 0.0f);
  for (std::size_t v = 0; v < SeedLabels.size(); ++v) {
    const int label = SeedLabels[v];
    if (label == 0) continue;
    float* votes = &Votes[v * std::size_t(VoteLength)];
    // A seed starts saturated with its whole share in one slot, so it ends any walk that arrives
    // and passes on a pure label.
    votes[label < 0 ? 0 : label] = Saturation;
    votes[VoteLength - 1] = Saturation;
  }
  // Ascending distance matters: vertices near the seeds tend to be decided first and can then end
  // the walks of those farther out.
  WalkStarts = SeedDistances(nullptr, -1.0f, false);
  RunWalks();
  Labelling();
  message = "Teeth extraction was succesfull.";
  HasResult = true;
  std::fill(NewSeed.begin(), NewSeed.end(), 0);
  return true;
}

// The total has to move to the new last slot. Growing from 4 to 5 copies slots 0 to 2, leaves slot
// 3 at zero and moves the total from 3 to 4. A smaller K never shrinks the vectors.
void TeethExtractor::GrowVotes(int voteLength) {
  if (voteLength <= VoteLength) return;
  std::vector<float> grown(SeedLabels.size() * std::size_t(voteLength), 0.0f);
  for (std::size_t v = 0; v < SeedLabels.size(); ++v) {
    const float* old = &Votes[v * std::size_t(VoteLength)];
    float* now = &grown[v * std::size_t(voteLength)];
    std::copy_n(old, VoteLength - 1, now);
    now[voteLength - 1] = old[VoteLength - 1];
  }
  Votes.swap(grown);
  VoteLength = voteLength;
}

// Reworks only the vertices within DistanceLimit of a new seed. The others enter with their old
// votes, and those already saturated end walks as seeds do.
bool TeethExtractor::IncrementalExtraction(std::string& message) {
  if (!HasToothSeed()) {
    message = "There is no seed for teeth";
    return false;
  }
  // A new tooth label above the last full extraction's K has no slot yet: the vote vectors grow
  // (new slots empty) instead of writing past their ends.
  const int K = *std::max_element(SeedLabels.begin(), SeedLabels.end());
  GrowVotes(K + 2);
  WalkStarts = SeedDistances(&NewSeed, DistanceLimit, true);
  WalkStarts.erase(std::remove_if(WalkStarts.begin(), WalkStarts.end(),
                                  [](const auto& s) { return !(s.second < UnreachedGraphDistance); }),
                   WalkStarts.end());
  for (std::size_t v = 0; v < SeedLabels.size(); ++v) {
    if (!NewSeed[v]) continue;
    float* votes = &Votes[v * std::size_t(VoteLength)];
    std::fill_n(votes, VoteLength, 0.0f);
    votes[SeedLabels[v] < 0 ? 0 : SeedLabels[v]] = Saturation;
    votes[VoteLength - 1] = Saturation;
  }
  if (!WalkStarts.empty()) {
    // The list is sorted and holds only distances above 0, so the last entry is the largest and
    // the division is defined.
    const float farthest = WalkStarts.back().second;
    for (const auto& [vertex, distance] : WalkStarts) {
      float* votes = &Votes[std::size_t(vertex) * std::size_t(VoteLength)];
      // Old votes fade towards the new seeds: at distance 3 of 12 a total of 525 drops to 131.25,
      // so the vertex is walked again, while the farthest one keeps its votes. Scaling the total
      // too preserves the shares.
      const float factor = distance / farthest;
      for (int l = 0; l < VoteLength; ++l) votes[l] *= factor;
    }
  }
  RunWalks();
  Labelling();
  message = "Teeth extraction was succesfull";
  HasResult = true;
  std::fill(NewSeed.begin(), NewSeed.end(), 0);
  return true;
}

// Runs walks from each start until it saturates or its walks are used up. Starts are handled one
// after another because each walk changes votes that later walks read.
void TeethExtractor::RunWalks() {
  const int total = VoteLength - 1;
  std::vector<std::uint32_t> visitedStamp(SeedLabels.size(), 0);
  std::uint32_t stamp = 0;
  std::vector<std::int32_t> path;
  for (const auto& start : WalkStarts) {
    const auto s = std::int32_t(start.first);
    // A vertex without neighbours cannot move: every walk would end unsaturated after its last
    // move, crediting nothing, so none is run.
    if (Neighbours[std::size_t(s)].empty()) continue;
    for (int walk = 0; walk < WalksPerStart && !Saturated(s); ++walk) {
      path.assign(1, s);
      // A fresh stamp per walk marks visited vertices without clearing the whole array.
      visitedStamp[std::size_t(s)] = ++stamp;
      std::int32_t a = s;
      for (int moves = 0; moves < MovesPerWalk && !Saturated(a); ++moves) {
        const double r = ExtractorRandomFloat();
        // Holding the draw between 0.0001 and about 0.9999 leaves room for rounding in the last
        // running sum, which may end slightly below 1.
        const auto t = float(std::max(r - 0.0001, 0.0001));
        const auto& cumulative = Transitions[std::size_t(a)];
        const auto next = std::upper_bound(cumulative.begin(), cumulative.end(), t);
        // If no sum exceeds the draw, the walk stays put and the move is spent.
        if (next == cumulative.end()) continue;
        a = Neighbours[std::size_t(a)][std::size_t(next - cumulative.begin())];
        // A revisited vertex is not added again, so one walk credits it once. The saturated end
        // vertex stays out of the path.
        if (!Saturated(a) && visitedStamp[std::size_t(a)] != stamp) {
          visitedStamp[std::size_t(a)] = stamp;
          path.push_back(a);
        }
      }
      // A walk that runs out of moves before reaching a saturated vertex credits nothing.
      if (Saturated(a)) {
        const float* z = &Votes[std::size_t(a) * std::size_t(VoteLength)];
        const float zTotal = z[total];
        for (std::int32_t p : path) {
          float* votes = &Votes[std::size_t(p) * std::size_t(VoteLength)];
          // The end vertex passes on its shares, one vote in total: slots of 420 and 105 out of
          // 525 add 0.8 and 0.2.
          for (int l = 0; l < total; ++l) votes[l] += z[l] / zTotal;
          votes[total] += 1.0f;
        }
      }
      float* own = &Votes[std::size_t(s) * std::size_t(VoteLength)];
      const float sum = own[total];
      const int d = int(sum);
      // Decides a clear case early, testing from a total of 175 when its whole part is a multiple
      // of 5. With 190 of 200 votes in one slot, 190 exceeds 180, and scaling by 2.625 gives
      // 498.75 of 525.
      if (d % 5 == 0 && d >= int(Saturation) / 3 && *std::max_element(own, own + total) > 0.9f * sum) {
        const float factor = Saturation / sum;
        for (int l = 0; l < VoteLength; ++l) own[l] *= factor;
      }
    }
  }
}

// The search leaves out the total, which would otherwise win. The first maximum is taken, so a tie
// between teeth goes to the lower label; a vertex without votes gets 0.
void TeethExtractor::Labelling() {
  const int total = VoteLength - 1;
  for (std::size_t v = 0; v < SeedLabels.size(); ++v) {
    const float* votes = &Votes[v * std::size_t(VoteLength)];
    if (!(votes[total] > 0.0f)) {
      ResultLabels[v] = 0;
      continue;
    }
    ResultLabels[v] = std::int16_t(std::max_element(votes, votes + total) - votes);
  }
}

void TeethExtractor::CleanIsolatedLabels() {
  const std::size_t n = ResultLabels.size();
  // Bytes rather than vector<bool>, whose packed bits would make parallel writes to neighbouring
  // entries collide.
  std::vector<std::uint8_t> isolated(n, 0);
  ForEachVertex(n, [this, &isolated](std::size_t v) {
    const auto& list = Neighbours[v];
    if (list.empty()) return;
    isolated[v] = std::none_of(list.begin(), list.end(),
                               [this, v](std::int32_t j) { return ResultLabels[std::size_t(j)] == ResultLabels[v]; });
  });
  // Replacement waits until all flags are set, so the test sees unchanged labels. Going in index
  // order, a vertex may take a label that its first neighbour has only just received.
  for (std::size_t v = 0; v < n; ++v)
    if (isolated[v]) ResultLabels[v] = ResultLabels[std::size_t(Neighbours[v].front())];
}

void TeethExtractor::CopyLabels(vtkIntArray* labels) const {
  if (!labels) return;
  // Array values beyond the vertex count keep what they held.
  const vtkIdType count = std::min<vtkIdType>(vtkIdType(ResultLabels.size()), labels->GetNumberOfValues());
  for (vtkIdType v = 0; v < count; ++v) labels->SetValue(v, ResultLabels[std::size_t(v)]);
}

#pragma once
// CrestFeatures: the crest-point graph of one line kind while crest lines are traced: points on
// mesh edges (or at face centres), crest edges between them, and the cleaning steps that turn the
// raw zero-crossing graph into lines.  Point ids equal their place in the point list after every
// renumbering.

#include <array>
#include <vector>

class CrestLines;

class CrestFeatures {
 public:
  struct Point {
    int V = -1, W = -1;  // mesh edge of an edge point
    double wV = 0, wW = 0;
    int face = -1;  // face of a face point
    bool isFacePoint = false;
    bool removed = false;
    double x[3] = {0, 0, 0};
    double k = 0, cylindricity = 0, extremality = 0;
    // A crease point's curvature, set where it is made (negative: read from the vertices).
    double crease = -1;
  };
  struct Edge {
    int a, b, face;
    bool removed;
  };

  virtual ~CrestFeatures() = default;

  int AddPoint(const double p[3], int V, int W, double wV, double wW);
  // A point on mesh vertex v of a crease, with the crease's curvature there.
  int AddCreasePoint(const double p[3], int v, double curvature);
  void AddEdge(int a, int b, int face);
  void AddCentrePoint(int h, int g, int c, const double p[3], int face);
  void RemoveEdge(int a, int b);
  void BuildAdjacency();
  void Renumber();
  void PruneShortEnds(double tolerance);
  void JoinEndpointsAtVertex(const std::vector<double>& vertexPositions);
  void JoinEndpointsAcross(double angleLimit, double deviationLimit, const std::vector<double>& vertexPositions,
                           const std::vector<std::vector<int>>& meshNeighbours);
  bool MergeClosePoints(double tolerance);
  void LabelLines();
  void ComputeLineMeasures(const std::vector<double>& k, const std::vector<double>& cylindricity,
                           const std::vector<double>& extremality, const std::vector<std::array<int, 3>>& faces);
  void Export(CrestLines& lines) const;

  int GetNumberOfPoints() const { return int(points.size()); }
  int GetNumberOfEdges() const { return edgeCount; }
  int GetNumberOfLines() const { return lineCount; }

 private:
  bool Adjacent(int a, int b) const;
  // The mesh vertex of an edge point's edge nearer to it.
  int NearerVertex(int i, const std::vector<double>& vertexPositions, double* distance) const;
  double Distance(int a, int b) const;

  std::vector<Point> points;
  std::vector<Edge> edges;
  int edgeCount = 0;
  std::vector<std::vector<int>> adjacency;
  std::vector<int> lineIds;
  int lineCount = 0;
  std::vector<double> measures;  // strength, mean cylindricity, extremality measure per line
};

#pragma once
// The base preparation's re-orientation: the insertion direction a contour on a model implies,
// and the model moved into a frame aligned with it (the frame in which the shell's thickness
// along x runs along the direction).
//
// The direction is read off the band of the model along the loop: the points within graph
// distance 2 of the loop (2 - distance, smoothed over the vertex rings and cut at 0), with their
// normals smoothed.  At every loop point the way from the band's centre to the point, turned a
// quarter about its cross product with the smoothed normal there (that is, towards the normal),
// votes.  So that all follow one sense round the loop, they are taken from the clearest (its way
// farthest from the normal) on round the loop, and a vote turning more than a right angle from
// the sum of those taken before it is reversed: where the way runs along the normal (near the
// middle of a long outline on a curved face, whose band's centre lies behind the face) the vote is
// a tangent of no meaning, and it must not turn all that follow it, as a rule against the vote
// before did.  The smoothed votes are summed and normalised, and the sum is
// reversed when it points more than 120 degrees away from the jaw's side.  A vote that cannot be
// formed (the way parallel to the normal, or none) is left out rather than spoiling the sum.
//
// Threads: the passes run in parallel and wait; no shared state.

class vtkPoints;
class vtkPolyData;
class xMeshLabel;

// The direction for a loop (points in the mesh's frame), unit length, in the mesh's frame;
// jawSide is the jaw's side there.  False, direction untouched, without triangles, without loop
// points or without a single vote.
bool EstimateContourInsertionDirection(vtkPolyData* mesh, vtkPoints* loop, const double jawSide[3],
                                       double direction[3]);

// With a direction (the jaw's side +z, -z for an upper-jaw model, in the world): the model's
// frame baked into its points, then the mesh re-expressed in the axis-aligning frame of the
// direction (SetupAxisAlignTransformD: the mesh centred, the direction along -X of the mesh's
// frame), so that the model stays where it is in the world; the direction (world) becomes its
// undercut direction and the loop, in the mesh's frame before and after, moves with the mesh.
// Without a direction false, and the model, its frame, its undercut direction and the loop stay.
bool ReorientModelAlongLoop(xMeshLabel& model, vtkPoints* loop);

#pragma once
// xConnectorContacts: where the connectors of a bridge meet its crowns, found from the crowns'
// world meshes alone.  An arch curve runs through the crowns' box centres (500 points, smoothed);
// each crown gets one anchor on its side of the arch, tilted 10 degrees from the sideways
// direction (tangent x insertion direction, mirrored for the upper jaw) towards the insertion
// direction, marched in from 15 mm until the distance to the crown stops falling and then set
// 2 mm deeper; a second curve runs through the anchors, and per crown the two places where that
// curve comes closest to the crown's surface, on the sides towards its neighbours, are the
// contacts.
//
// Pure geometry on copies: safe to run on a worker thread while the caller waits.
//
// @sa xCrownConnector::InitializeConnectionPoints

#include "xProjectElements.h"

#include <vtkSmartPointer.h>

#include <vector>

class vtkPolyData;

struct xConnectorCrown {
  vtkSmartPointer<vtkPolyData> worldMesh;  // the crown's mesh in world coordinates
  double undercutDir[3] = {0, 0, 1};       // its insertion direction
  bool maxilla = false;
};

struct xConnectorContacts {
  // Two per crown, in crown order: 2k towards the previous crown, 2k + 1 towards the next one;
  // (0, 0, 0) for the sides without a neighbour.
  std::vector<Vec3f> surfacePoints;  // on the crown's mesh
  std::vector<Vec3f> curvePoints;    // on the anchor curve
  std::vector<Vec3f> anchors;        // one per crown
};

// n >= 2 crowns with points; fewer give empty lists.
xConnectorContacts ComputeConnectorContacts(const std::vector<xConnectorCrown>& crowns);

// The unit direction from the arch point c (tangent t, insertion direction d) towards the anchor
// of a crown of half extents w (across) and h (along the insertion), side -1 for the upper jaw.
Vec3f ConnectorAnchorDirection(const Vec3f& t, const Vec3f& d, double w, double h, double side);

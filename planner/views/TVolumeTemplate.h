#pragma once
// TVolumeTemplate: the contents of a volume-rendering template (".3dv"), a CXml store that keeps
// how the 3D view renders the volume: the transfer-function points, the maximum-intensity flag,
// the volume opacity, the shading mode and a thumbnail of the rendered view.
//
// Keys, in the order Write creates them:
//     DATA::MIP                 int     maximum-intensity projection flag
//     DATA::VOLUME_OPACITY      double  "%1.15g"
//     DATA::SHADING             int     0 off, 1..3 presets, 4 custom
//     DATA::POINT_COUNT         int     n
//     DATA::POINT_<i>::intensity int, then ::alpha, ::red, ::green, ::blue doubles (i = 0 .. n-1)
//     THUMBNAIL::DATA           bytes   a BMP file, stored as it is (not scrambled)
// Readers ignore every other key.  Numbers are text in the C locale (CXml).
//
// Other views (the panoramic slab templates, the volume options editor, the project writer)
// read and write the same keys through this class.
//
// @sa TPresenter3D::LoadVolumeTemplate, TPresenter3D::SaveVolumeTemplate

#include "TRenderWindow.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CXml;

class TVolumeTemplate {
 public:
  // Templates with more points than this are taken as damaged (a shaped curve has a handful).
  static constexpr int kMaxPoints = 4096;

  int mip = 0;
  double volumeOpacity = 1.0;
  int shading = 0;
  std::vector<TTransferPoint> points;
  QByteArray thumbnail;  // BMP bytes; empty when the file has none

  // Fills this template from a loaded store.  A missing DATA::MIP or DATA::SHADING reads 0, a
  // missing DATA::VOLUME_OPACITY 1.0, a missing thumbnail empty.  False (this template
  // unchanged), with the reason in `error`, when the store has no DATA section (an empty file)
  // or the points cannot be trusted: a count above kMaxPoints, a point key missing or not a
  // number, a value that is not finite.  Alphas and colours are clamped to 0..1.
  bool Read(const CXml& store, QString* error = nullptr);
  // Writes every key into the store, in the order above; the thumbnail only when it has bytes.
  void Write(CXml& store) const;

  // The point reader the other views use: empties `points`, then reads DATA::POINT_COUNT points
  // in index order; none when the count is missing or not above 0.  False (the list left empty)
  // when a point is missing or damaged as for Read.
  static bool ReadPoints(const CXml& store, std::vector<TTransferPoint>& points,
                         QString* error = nullptr);
};

// The toolbars' names for the template's points and their reader (TVolumeTemplate::ReadPoints):
// a template with a missing or damaged point gives no points at all, rather than a curve made up
// of the neighbours' values.
using TransferFunctionPoint = TTransferPoint;
inline bool ReadTransferFunctionPoints(const CXml& store, std::vector<TransferFunctionPoint>& points) {
  return TVolumeTemplate::ReadPoints(store, points);
}

// The default volume template below `folder` (searched with its sub-folders): a ".3dv" file
// named "Bones.3dv" first, then one whose name contains "Bones", both in any case, then the first
// ".3dv" in path order.  Empty when there is none or the folder is missing.
QString FindDefaultVolumeTemplate(const QString& folder);

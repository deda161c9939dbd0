#pragma once
// TCPRShapeFile: a panoramic curve shape as it is kept on disk (the shape panel's "*.xml" files
// and the jaw templates): a box in the axial view's image plane (origin, width, height, scale),
// a shape type and the curve's points normalised to that box (0.5 0.5 is the box origin).
//
// The file is a CXml store with its keys at the root: "WIDTH", "HEIGHT", "SCALE" (doubles),
// "TYPE" ("MANDIBLE", "MAXILLA" or "CUSTOM"), "ORIGINAL" (x y), "POINTNUM" and "POINT_<i>"
// (u v) for i = 0 .. POINTNUM-1.  Every number is written and read in the C locale.
//
// Reading checks the whole file before anything is taken over: a file that is empty, larger
// than kMaxFileBytes, not a readable store, with fewer than two or more than kMaxPoints points,
// with a point or origin that is missing or not finite, or with a size that is not a positive
// number is refused with a message, and the object keeps what it held.  Writing goes through
// QSaveFile: a failed write leaves an existing file as it was.
//
// A size or origin missing from a file stays unset, so applying the shape to an indicator keeps
// the indicator's own value there.
//
// @sa TCPRShapeIndicator, TCPRToolBox

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TCPRShapeIndicator;

class TCPRShapeFile {
 public:
  // Far above any real shape (a few kilobytes); bounds what a damaged or foreign file can cost.
  static constexpr qint64 kMaxFileBytes = 1 << 20;
  // A panoramic curve holds no more points than this.
  static constexpr int kMaxPoints = 500;

  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> scale;
  int type = 2;  // 0 mandible, 1 maxilla, 2 custom
  std::optional<std::array<double, 2>> origin;
  std::vector<std::array<double, 2>> points;

  // The indicator's box, type, centre and normalised points.
  static TCPRShapeFile FromIndicator(const TCPRShapeIndicator& indicator);
  // Hands the shape to the indicator through its store keys (the indicator keeps a size or
  // origin the shape does not give).  Does not rebuild the curve.
  void ApplyTo(TCPRShapeIndicator& indicator) const;

  // The file's bytes.  Empty when the store cannot be written.
  QByteArray ToBytes() const;
  // Replaces this shape with the bytes' shape; false with *error set (this shape unchanged).
  bool FromBytes(const QByteArray& bytes, QString* error);

  // False with *error set; the object or the file on disk stays as it was.
  bool Read(const QString& path, QString* error);
  bool Write(const QString& path, QString* error) const;

  static QString TypeName(int type);
  static int TypeFromName(const QString& name);
  // The key of point <index>: "POINT_<index>".
  static QString PointKey(int index);
};

#pragma once
// xToothInfo: one tooth position of a reconstruction: the tooth (FDI quadrant 1-4 and number 1-8
// within it), its place in the reconstruction's sorted list (Id, -1 until numbered), whether it
// carries a crown on a prepared stump (type 0) or is a pontic (type 1) and the teeth library that
// supplies its crown.  So far only what the reconstructions' lookups ask of a tooth.

#include <QString>

class xToothInfo {
 public:
  xToothInfo(int quadrant, int number, QString libraryGuid, int type);

  // The two-digit FDI name: the quadrant's digit followed by the number's ("21").
  QString GetFDIName() const;
  // 0-31 along the arch: 28 ... 21, 11 ... 18, 38 ... 31, 41 ... 48; -1 for another quadrant.
  int GetArchIndex() const;
  bool IsMaxilla() const { return quadrant < 3; }
  bool IsPontic() const { return type == 1; }
  int GetType() const { return type; }
  int GetQuadrant() const { return quadrant; }
  int GetNumber() const { return number; }
  int GetId() const { return id; }
  void SetId(int value) { id = value; }
  const QString& GetLibraryGuid() const { return libraryGuid; }

 private:
  QString libraryGuid;
  int number = -1;
  int quadrant = -1;
  int id = -1;
  int type = 0;
};

#pragma once
// xToothInfo: one tooth position of a reconstruction: the tooth (FDI quadrant 1-4 and number 1-8
// within it), its place in the reconstruction's sorted list (Id, -1 until numbered), whether it
// carries a crown on a prepared stump (type 0) or is a pontic (type 1), the teeth library that
// supplies its crown, its margin lines (0 the preparation margin, 1 the emergence-profile line)
// and, for a position fixed by a scan marker, that registration.
//
// Element "ToothInfo": "LibraryGUID" (text), "Number", "Quadrant", "Type", "Id" (int32 arrays),
// "MarginLines" ("Count", one "MarginLine" each) when there are lines, "MarkerRegistration" when
// there is one.

#include "xMarginLine.h"
#include "xMarkerRegistration.h"
#include "xSerialize.h"

#include <QString>

#include <memory>
#include <vector>

class xToothInfo : public xSerialize {
 public:
  // The loading form: no tooth yet (quadrant and number -1).
  xToothInfo() = default;
  xToothInfo(int quadrant, int number, QString libraryGuid, int type);
  // From the place along the arch, 0-31 (see GetArchIndex).
  xToothInfo(int archIndex, QString libraryGuid, int type);
  // From FDI text ("47"); quadrant and number stay 1 unless the text's value is above 11.
  xToothInfo(const QString& fdi, QString libraryGuid, int type);
  // Copies the tooth, its type, library and Id; not its margin lines nor its registration.
  xToothInfo(const xToothInfo& other);
  xToothInfo& operator=(const xToothInfo&) = delete;

  // The two-digit FDI name: the quadrant's digit followed by the number's ("21").
  QString GetFDIName() const;
  // 0-31 along the arch: 28 ... 21, 11 ... 18, 38 ... 31, 41 ... 48; -1 for another quadrant.
  int GetArchIndex() const;
  bool IsMaxilla() const { return quadrant < 3; }
  bool IsPontic() const { return type == 1; }
  int GetType() const { return type; }
  // A new type drops the margin lines and the registration; the same type keeps them.
  void SetType(int value);
  int GetQuadrant() const { return quadrant; }
  int GetNumber() const { return number; }
  int GetId() const { return id; }
  void SetId(int value) { id = value; }
  const QString& GetLibraryGuid() const { return libraryGuid; }

  int GetMarginLineCount() const { return static_cast<int>(marginLines.size()); }
  // Null for a negative index; appends empty lines up to the index.
  xMarginLine* GetMarginLine(int index);
  // The line at the index, null when there is none (nothing is appended).
  const xMarginLine* FindMarginLine(int index) const;
  bool RemoveMarginLine(int index);
  // Without lines: whether a registration exists and is registered.
  bool IsMarginLineDefined(int index) const;
  bool HasMarginMesh(int index) const;
  // Whether line `index` itself has its mesh: the registration stands in for no line here.  A
  // step that has the user draw the line asks this, or an implant site would count as drawn
  // before anything is drawn on it.
  bool HasDrawnMarginMesh(int index) const;

  // Made on first use for the tooth's jaw.
  xMarkerRegistration* GetMarkerRegistration();
  bool HasMarkerRegistration() const { return registration != nullptr; }
  bool IsMarkerRegistered() const { return registration && registration->IsRegistered(); }

  // The registration's position, else the centre of the margin line, else the origin.
  Vec3f GetPosition(int index) const;
  // The registration's position, else the mean centre of the drawn margin lines.
  Vec3f GetCenter() const;
  // The registration's direction, else the margin line's turned towards the jaw's default
  // ((0, 0, 1) lower, (0, 0, -1) upper), else that default.
  Vec3f GetDirection(int index) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool ValidLine(int index) const { return index >= 0 && index < GetMarginLineCount(); }

  QString libraryGuid;
  int number = -1;
  int quadrant = -1;
  int id = -1;
  int type = 0;
  std::vector<std::unique_ptr<xMarginLine>> marginLines;
  std::unique_ptr<xMarkerRegistration> registration;
};

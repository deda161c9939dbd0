#pragma once
// xImplantReconstruction: what an implant-borne reconstruction keeps of the implant parts of
// each tooth, by tooth Id: the document ids of its implant, abutment, secondary abutment, scan
// abutment and secondary scan abutment.  The kind writes the keys into its own element and offers
// this reader the elements it does not know.
//
// Record: per non-empty map an element ("IPImplantIds", "IPAbutmentIds",
// "IPSecondaryAbutmentIds", "IPScanAbutmentIds", "IPSecondaryScanAbutmentIds") with "Count",
// holding one int32 array per entry named without the trailing s, with attribute "Key".

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class xToothInfo;

class xImplantReconstruction {
 public:
  virtual ~xImplantReconstruction() = default;

  std::map<int, int> IPImplantId;
  std::map<int, int> IPAbutmentId;
  std::map<int, int> IPSecondaryAbutmentId;
  std::map<int, int> IPScanAbutmentId;
  std::map<int, int> IPSecondaryScanAbutmentId;

  // Links each tooth (by Id) to the first document object of each implant-part kind named exactly
  // with its FDI code: implant 51, abutment 52, secondary abutment 64, scan abutment 79,
  // secondary scan abutment 78 (an existing link is overwritten).  Each tooth's type follows:
  // 0 with an implant, 1 (a pontic) without one.
  void LinkImplantObjects(const std::vector<std::unique_ptr<xToothInfo>>& teeth);
  // The same, and then the implants whose names give no tooth linked to the teeth the user chose
  // for them (`chosen`: the implant's document id -> the tooth's FDI code, 36).  A chosen tooth
  // takes the implant and the parts imported with it (the objects of the part kinds bearing the
  // implant's name that follow it in document order, up to the next implant: two unnumbered
  // implants may share a name) in place of whatever its name gave it, and becomes type 0.  A
  // tooth that has an implant already keeps it; an id that names no implant, or a code that names
  // none of the teeth, links nothing.
  void LinkImplantObjects(const std::vector<std::unique_ptr<xToothInfo>>& teeth, const std::map<int, int>& chosen);

  // The FDI code (11 ... 48, tooth digit 1 ... 8) an implant's name gives: linking compares the
  // names exactly, so only a name that is exactly those two digits gives one; 0 otherwise.
  static int ToothOfImplantName(const QString& name);

  void WriteImplantKeys(QDomDocument& doc, QDomElement& element) const;
  // True when the element is one of this mixin's (its value taken, or its list to be descended
  // into by the caller); ok false for a damaged value.
  bool ReadImplantKey(const QDomElement& element, bool& ok);
};

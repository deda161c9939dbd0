#pragma once
// Handing the guide-tool library's values to the implants and fixation pins of a scene.
//
// Each implant names the groups of its sleeve and model tool; fixation pins take theirs from the
// pin files, every other implant from the implant files.  The values travel in millimetres; the
// implant converts them and rebuilds its sleeve, guide part and model tool.  An implant sleeve
// whose group is missing arrives as all zeros, so the implant warns once and uses its standard
// sleeve; a pin sleeve or a model tool whose group lacks its first key is left as it was.
//
// @sa GuideToolRecords.h, TMainToolbar::updateSleevesGuidesModels, TSleeveLibrary

#include <QString>

class QSettings;
class TImplant;
class TItem3DCollection;

namespace vl::guidetools {

// The four library objects (any may be null: that family is left alone).
struct Libraries {
  QSettings* implantSleeves = nullptr;
  QSettings* pinSleeves = nullptr;
  QSettings* implantModels = nullptr;
  QSettings* pinModels = nullptr;
  QSettings* SleevesFor(bool pin) const { return pin ? pinSleeves : implantSleeves; }
  QSettings* ModelsFor(bool pin) const { return pin ? pinModels : implantModels; }
};

// Hands the sleeve values of `group` (from the sleeve file of the implant's kind) to the implant.
void ApplySleeveParameters(TImplant* implant, const QSettings* sleeves, const QString& group);

// One pass over the collection: every implant (type 8, teeth apart) takes the current values of
// the sleeve and model tool it names.  Returns how many implants were handed values.
int UpdateSleevesGuidesModels(TItem3DCollection* items, const Libraries& libraries);

}  // namespace vl::guidetools

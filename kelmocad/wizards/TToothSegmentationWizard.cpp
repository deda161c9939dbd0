#include "TToothSegmentationWizard.h"

#include "xKelmoCAD.h"

#include <QCoreApplication>

namespace {

constexpr int kToothSegmentationPage = 54;
constexpr int kToothSegmentationMode = 5;
constexpr const char* kTitle = QT_TRANSLATE_NOOP("TToothSegmentationWizard", "Tooth Segmentation");

}  // namespace

TToothSegmentationWizard::TToothSegmentationWizard(QWidget* parent)
    : TCADWizard(parent, kToothSegmentationPage, "TToothSegmentationWizard", kTitle, true) {}

QString TToothSegmentationWizard::PageTitle() const {
  return QCoreApplication::translate("TToothSegmentationWizard", kTitle);
}

void TToothSegmentationWizard::showEvent(QShowEvent* event) {
  TCADWizard::showEvent(event);
  // Only on its own page: the page is shown after the module started and read its project, so
  // the tool takes the stored seeds.  Without a CT the tool does not start and the page stays
  // empty (the menu entry says why).
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.IsCreated() && cad.GetMode() == kToothSegmentationMode) cad.StartToothSegmentation();
}

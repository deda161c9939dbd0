/*
 * Builds the controls of the dock and drives the bone removal engine from its buttons. RemoveBones
 * resets or builds the engine, turns the 3D cursor and the clipping box into its input, runs the
 * search and writes a found region into the volume as an undo step. The engine and regionFound
 * outlive the click, because IncreaseRegion widens the region that run left marked. When memory
 * runs out, both slots drop the engine and show a message, so the next removal starts with a new
 * one.
 */
#include "TBoneRemovalToolBox.h"

#include "BusyCursor.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TBoneRemovalEngine.h"
#include "TBoneRemovalRun.h"
#include "TSimpleLogger.h"
#include "TVolumeToolHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <new>

namespace {

// QT_TRANSLATE_NOOP only marks the literal for extraction and tr(kTitle) looks it up at run time,
// so the context given here must stay equal to the class name.
const char* const kTitle = QT_TRANSLATE_NOOP("TBoneRemovalToolBox", "Bone/Tissue Removal");
const char* const kMemoryText = QT_TRANSLATE_NOOP(
    "TBoneRemovalToolBox", "Not enough memory! Please save your work because program may become unstable.");

}  // namespace

TBoneRemovalToolBox::TBoneRemovalToolBox(std::unique_ptr<TVolumeToolHost> host, QWidget* parent)
    : TValueWindowToolBox(tr(kTitle), QStringLiteral("Bone_Removal"), std::move(host), parent) {
  content->setObjectName("TBoneRemovalClass");
  content->resize(422, 160);
  cmbQuality = new QComboBox(content);
  cmbQuality->setObjectName("cmbQuality");
  cmbQuality->addItems({tr("Highest Quality"), tr("High Quality"), tr("Normal Quality"), tr("Performance Quality")});
  chkRemoveMore = new QCheckBox(tr("Remove More Regions"), content);
  chkRemoveMore->setObjectName("chkRemoveMore");
  btnRemoveBones = new QPushButton(tr("Remove Bones"), content);
  btnRemoveBones->setObjectName("btnRemoveBones");
  btnIncreaseRegion = new QPushButton(tr("Increase Removed Region"), content);
  btnIncreaseRegion->setObjectName("btnIncreaseRegion");
  btnHelp = new QPushButton(tr("Help"), content);
  btnHelp->setObjectName("btnHelp");
  gridLayout->addWidget(cmbQuality, 0, 0);
  gridLayout->addWidget(chkRemoveMore, 0, 1);
  gridLayout->addWidget(btnRemoveBones, 1, 0);
  gridLayout->addWidget(btnIncreaseRegion, 1, 1);
  gridLayout->addWidget(btnHelp, 1, 2);

  const int quality = ReadSettingInt(settingsGroup, "Quality", 2);
  // A stored index outside the list falls back to 2: with four entries, 7 or -1 selects "Normal
  // Quality".
  cmbQuality->setCurrentIndex((quality >= 0 && quality < cmbQuality->count()) ? quality : 2);
  btnIncreaseRegion->setEnabled(false);
  connect(btnRemoveBones, &QPushButton::clicked, this, &TBoneRemovalToolBox::RemoveBones);
  connect(btnIncreaseRegion, &QPushButton::clicked, this, &TBoneRemovalToolBox::IncreaseRegion);
  connect(btnHelp, &QPushButton::clicked, this, &TBoneRemovalToolBox::Help);
}

// Defined here because the unique_ptr must see the complete TBoneRemovalEngine to delete it, and
// the header only declares that class.
TBoneRemovalToolBox::~TBoneRemovalToolBox() = default;

// Needs an engine whose marks are ready, as it doesn't test the pointer. The volume is written
// between the start and the end of the undo step, and the views are redrawn after the step is
// closed.
void TBoneRemovalToolBox::ApplyAsUndoStep(const QString& undoText) {
  TVolumeToolHost& host = Host();
  const int step = host.StartVolumeUndo(undoText);
  engine->ApplyToVolume();
  host.EndVolumeUndo(step);
  host.RefreshVolumeViews(0);
}

void TBoneRemovalToolBox::RemoveBones() {
  BusyCursor wait(Qt::BusyCursor);
  TVolumeToolHost& host = Host();
  TRawData* volume = host.GetVolume();
  if (!volume) return;
  try {
    const BoneRemovalQuality quality = BoneRemovalQualityAt(cmbQuality->currentIndex());
    const int left = edtLeft->value();
    const int right = edtRight->value();
    // An engine that can take the new window and strides is reused. If Reset returns false it is
    // dropped, and the next line builds one for the new values.
    if (engine && !engine->Reset(left, right, quality.strides)) engine.reset();
    if (!engine) engine = std::make_unique<TBoneRemovalEngine>(volume, nullptr, left, right, quality.strides);

    double cursor[3];
    if (!host.GetCursorVoxel(cursor)) return;
    // The casts drop the fraction, so a cursor at 12.9 gives voxel 12. The seed stays in voxels,
    // while the box below is divided by the strides.
    const int seed[3] = {static_cast<int>(cursor[0]), static_cast<int>(cursor[1]), static_cast<int>(cursor[2])};
    int box[6];
    double lower[3], upper[3];
    const bool clipped = host.GetClippingBoxVoxels(lower, upper);
    if (clipped) {
      for (int a = 0; a < 3; ++a) {
        // The box is in grid cells, stored as low and high per axis: a lower bound of 101 voxels
        // with a stride of 2 gives 50.5, truncated to 50.
        box[2 * a] = static_cast<int>(std::trunc(lower[a] / quality.strides[a]));
        box[2 * a + 1] = static_cast<int>(std::trunc(upper[a] / quality.strides[a]));
      }
    }
    // Without a clipping box a null pointer is passed, since box is then uninitialised.
    const bool found =
        RunBoneRemoval(*engine, seed, clipped ? box : nullptr, chkRemoveMore->isChecked(), quality.dilationPasses);
    // A seed outside the window or the grid removes nothing and leaves no empty undo step.
    regionFound = found;
    if (found) ApplyAsUndoStep(tr("Bone Removal"));
    GlobalLog(found ? QStringLiteral("Bone removal: region removed") : QStringLiteral("Bone removal: no region at the cursor"));

    // Reached only by a run that finished, so a missing volume or cursor or a failed allocation
    // leaves the stored settings as they were.
    WriteWindowSettings();
    WriteSettingInt(settingsGroup, "Quality", cmbQuality->currentIndex());
    // Enabled even when no region was found; IncreaseRegion tests regionFound itself and then does
    // nothing.
    btnIncreaseRegion->setEnabled(true);
  } catch (const std::bad_alloc& error) {
    engine.reset();
    regionFound = false;
    // The guard lives until the function ends, so the cursor is restored by hand before the
    // message is shown.
    wait.Restore();
    GlobalLog(QStringLiteral("Bone removal: ") + QString::fromLocal8Bit(error.what()));
    CatchException(tr(kMemoryText));
  }
}

void TBoneRemovalToolBox::IncreaseRegion() {
  if (!engine || !regionFound) return;
  BusyCursor wait(Qt::BusyCursor);
  try {
    // Works on the marks the engine still holds, so repeated clicks add up, each with its own undo
    // step.
    engine->DilateInPlane();
    ApplyAsUndoStep(tr("Increase Removed Region"));
  } catch (const std::bad_alloc& error) {
    // A null engine is enough to stop further widening, as the test at the top of this method
    // checks it too.
    engine.reset();
    wait.Restore();
    GlobalLog(QStringLiteral("Bone removal: ") + QString::fromLocal8Bit(error.what()));
    CatchException(tr(kMemoryText));
  }
}

void TBoneRemovalToolBox::Help() {
  const QString text =
      tr("Bone/Tissue removal will remove the bone region that is connected to (touching) the current position of "
         "the 3D cursor.") +
      "\n" +
      tr("All the voxels that are connected to 3D cursor position and with intensity values between 'Left' and "
         "'Right' value will be removed.") +
      "\n" + "\n" + tr("Example: Scull is one connected bone region and can be removed with single Bone removal.") +
      tr("Legs are two separated bone regions so two Bone removals are needed with 3D cursor pointing at different "
         "leg.") +
      "\n" + "\n" +
      tr("Use UNDO command to undo the last bone removal. Use Trim Mode to reduce the area where bone removal is "
         "applied.") +
      "\n" + "\n" +
      tr("Sculpting and Trim Mode are useful to separate bone region and other region of interest (like vessel "
         "region).") +
      tr("Separation will prevent vessels that are connected to bone region to be removed by bone removal.") +
      tr("In most cases you can uncheck 'Remove More Regions' option to prevent the removal of connected vessel "
         "regions.");
  vl::ShowOkMessage(vl::MessageKind::Information, tr(kTitle), text);
}

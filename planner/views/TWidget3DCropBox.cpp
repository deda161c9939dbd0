// The crop box of the 3D view: a box widget whose faces limit the rendered part of the volume.

#include "TWidget3D.h"

#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "vtkBoxRepresentation2.h"

#include <QMouseEvent>

#include <vtkBoxWidget2.h>
#include <vtkCallbackCommand.h>
#include <vtkCellPicker.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace {

// Bounds of the volume's image data; false without a volume or image.
bool VolumeBounds(const TRawData* data, double bounds[6]) {
  vtkImageData* image = data ? data->GetImageData() : nullptr;
  if (!image) return false;
  image->GetBounds(bounds);
  // An image without points reports minimum above maximum (1, -1 on an axis), so the comparison
  // keeps such bounds from placing the box.
  return bounds[0] <= bounds[1] && bounds[2] <= bounds[3] && bounds[4] <= bounds[5];
}

}  // namespace

// The renderer keeps a backing store that it reuses until the renderer, its camera or the window
// changes: a box shown, hidden or moved and new cropping planes must say so.
void TWidget3D::MarkCropBoxChanged() {
  if (tPresenter3D) tPresenter3D->GetRenderer()->Modified();
}

// The presenter's own volume comes before the global one; the result may still be null, so callers
// have to check it.
TRawData* TWidget3D::CropVolume() const {
  if (tPresenter3D && tPresenter3D->GetRawVolume()) return tPresenter3D->GetRawVolume();
  return xRawDataGlobal;
}

vtkBoxRepresentation2* TWidget3D::GetCropBoxRepresentation() const {
  return boxWidget ? vtkBoxRepresentation2::SafeDownCast(boxWidget->GetRepresentation()) : nullptr;
}

void TWidget3D::InitCropBox() {
  if (!tPresenter3D || boxWidget) return;
  boxWidget = vtkBoxWidget2::New();
  vtkNew<vtkCallbackCommand> crop;
  crop->SetCallback(&TWidget3D::OnCropBoxInteraction);
  crop->SetClientData(this);
  // The widget holds its own reference to the command, so the local one may go out of scope. The
  // view is passed as a bare pointer, which is why the tag is kept: ReleaseCropBox needs it to
  // detach the callback.
  cropObserverTag = boxWidget->AddObserver(vtkCommand::InteractionEvent, crop, 0.0f);

  vtkNew<vtkBoxRepresentation2> representation;
  // A grabbed face is not shaded: the volume behind it stays visible.
  representation->GetSelectedFaceProperty()->SetOpacity(0.0);
  // VTK scales placed bounds about their centre by this factor: 0.5 would turn 0..100 into 25..75,
  // while 1.0 keeps them as given. It has to be set before the first PlaceWidget, and ApplyCropBox
  // relies on it too.
  representation->SetPlaceFactor(1.0);
  boxWidget->SetRepresentation(representation);
  double bounds[6];
  if (VolumeBounds(CropVolume(), bounds)) representation->PlaceWidget(bounds);

  boxWidget->SetInteractor(GetRenderWindow()->GetInteractor());
  // Without a default renderer, VTK would take the one under the last event position when the box
  // is enabled.
  boxWidget->SetDefaultRenderer(tPresenter3D->GetRenderer());
  // Only single faces move.
  boxWidget->RotationEnabledOff();
  boxWidget->TranslationEnabledOff();
  boxWidget->ScalingEnabledOff();
}

void TWidget3D::ReleaseCropBox() {
  if (!boxWidget) return;
  // The callback goes first, so nothing during the teardown can reach the view. Disabling needs
  // the interactor and therefore comes before it is cleared.
  boxWidget->RemoveObserver(cropObserverTag);
  if (boxWidget->GetInteractor()) boxWidget->SetEnabled(0);
  boxWidget->SetInteractor(nullptr);
  boxWidget->Delete();
  // A null pointer makes a second release harmless and lets InitCropBox build a new box.
  boxWidget = nullptr;
}

// Moves the box alone: the presenter's clipping box is not set here. Without valid bounds the box
// keeps its place.
void TWidget3D::ResetCropBox() {
  if (!tPresenter3D || !boxWidget) return;
  boxWidget->CreateDefaultRepresentation();
  double bounds[6];
  if (VolumeBounds(CropVolume(), bounds)) boxWidget->GetRepresentation()->PlaceWidget(bounds);
  MarkCropBoxChanged();
}

void TWidget3D::ShowCropBox() {
  if (!tPresenter3D || !boxWidget || !boxWidget->GetInteractor()) return;
  boxWidget->SetEnabled(1);
  MarkCropBoxChanged();
}

void TWidget3D::HideCropBox() {
  if (!tPresenter3D || !boxWidget || !boxWidget->GetInteractor()) return;
  boxWidget->SetEnabled(0);
  MarkCropBoxChanged();
}

bool TWidget3D::IsCropBoxShown() const { return boxWidget && boxWidget->GetEnabled(); }

bool TWidget3D::IsCropBoxHandleAt(const QPoint& position) const {
  vtkBoxRepresentation2* representation = GetCropBoxRepresentation();
  if (!tPresenter3D || !representation || !IsCropBoxShown()) return false;
  int x = 0, y = 0;
  // Qt counts logical pixels from the top, VTK device pixels from the bottom: at ratio 2 and a
  // height of 800, (10, 20) becomes (20, 759).
  WidgetToDisplay(position, x, y);
  vtkCellPicker* picker = representation->GetHandlePicker();
  return picker->Pick(x, y, 0.0, tPresenter3D->GetRenderer()) != 0 && picker->GetActor();
}

bool TWidget3D::PressCropBox(QMouseEvent* event) {
  if (!event || event->button() != Qt::LeftButton || !IsCropBoxHandleAt(event->pos())) {
    return false;
  }
  vtkRenderWindowInteractor* interactor = ActiveInteractor();
  if (!interactor) return false;
  SetEventInformation(interactor, event);
  // The box grabs on VTK's left press, whereas SendCameraPress turns a plain Qt left press into a
  // right one, so the event is sent from here. Handlers read the position from the interactor,
  // hence SetEventInformation first.
  interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr);
  return true;
}

void TWidget3D::OnCropBoxInteraction(vtkObject*, unsigned long, void* clientData, void*) {
  if (auto* view = static_cast<TWidget3D*>(clientData)) view->ApplyCropBox();
}

void TWidget3D::ApplyCropBox() {
  vtkBoxRepresentation2* representation = GetCropBoxRepresentation();
  if (!tPresenter3D || !representation) return;
  const double* bounds = representation->GetBounds();
  double low[3] = {bounds[0], bounds[2], bounds[4]};
  double high[3] = {bounds[1], bounds[3], bounds[5]};
  // An inverted box is placed anew even if clamping alters no value.
  bool changed = representation->IsInverted();
  if (const TRawData* data = CropVolume()) {
    const double givenLow[3] = {low[0], low[1], low[2]};
    const double givenHigh[3] = {high[0], high[1], high[2]};
    data->ClampToModelExtent(low);
    data->ClampToModelExtent(high);
    for (int i = 0; i < 3; ++i) {
      changed = changed || low[i] != givenLow[i] || high[i] != givenHigh[i];
    }
  }
  if (changed) {
    // Back to VTK's order of minimum and maximum per axis. If clamping brings a high x of 120 to
    // 100, the face returns to 100 and matches the cropping below.
    double clamped[6] = {low[0], high[0], low[1], high[1], low[2], high[2]};
    representation->PlaceWidget(clamped);
  }
  tPresenter3D->SetClippingBox(1, low, high);
  tPresenter3D->ApplyVolumeClipping();
  MarkCropBoxChanged();
  tPresenter3D->RenderInteractive();
  StartHighResTimer();
}

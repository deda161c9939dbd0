// TSTLWidget: the 3D preview of the current choice (the preview window, the plain copies of the
// chosen parts and the preview implant built from them).
#include "TSTLWidget.h"

#include "TImageType.h"
#include "TImplantLibraryAccess.h"
#include "TImplant.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSimpleLogger.h"
#include "TWidget3D.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QOpenGLContext>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

using namespace vl::stlwidget;

namespace {

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

// The preview needs an OpenGL surface; the offscreen platform of batch runs has none.
bool CanShowPreview() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  QOpenGLContext context;
  return context.create();
}

void ShowAsWireframe(TPolyObjectVTK* part) {
  if (vtkActor* actor = part ? part->GetActor() : nullptr) actor->GetProperty()->SetRepresentationToWireframe();
}

}  // namespace

void TSTLWidget::PreviewImplantDeleter::operator()(TImplant* implant) const { delete implant; }

void TSTLWidget::RefreshPreview() {
  if (!previewSuspended_) PreviewSelectedSTL();
}

void TSTLWidget::CreatePreviewWindow() {
  if (previewWindow_ || !CanShowPreview()) return;
  previewWindow_ = new TPresenterWindow3D(previewHolder_);
  previewWindow_->setObjectName(QStringLiteral("stlLibraryPreview"));
  previewWindow_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  previewWindow_->InitPane(STL_SURFACE, nullptr);
  previewHolder_->layout()->addWidget(previewWindow_);
  previewWindow_->show();
  previewWindow_->raise();
  if (TPresenter3D* presenter = previewWindow_->GetPresenter3D()) {
    presenter->SetVolumeVisible(0);
    presenter->ResetCamera();
    previewRenderer_ = presenter->GetRenderer();
  }
  // A look at the parts, not a planning view: no placing or picking tool.
  if (TWidget3D* view = previewWindow_->GetView3D()) view->SetToolMode(0);
}

void TSTLWidget::ResetPreviewCamera() {
  TPresenter3D* presenter = previewWindow_ ? previewWindow_->GetPresenter3D() : nullptr;
  if (!presenter || !previewRenderer_) return;
  previewRenderer_->ResetCamera();
  presenter->Render();
}

bool TSTLWidget::DropPreview() {
  if (!previewImplant_) return false;
  // No frame of its own: the next choice's frame shows it gone, and a choice that shows nothing
  // renders once (RenderPreview).  A frame in between would cost a full render of every part.
  previewImplant_->SetVisible(0);
  previewImplant_.reset();
  return true;
}

void TSTLWidget::RenderPreview() {
  if (TPresenter3D* presenter = previewWindow_ ? previewWindow_->GetPresenter3D() : nullptr) presenter->Render();
}

QString TSTLWidget::RestorePreviewPart(const QString& storedName, const QString& company,
                                       const char* kindFolder) {
  // A preset hands over the plain copies themselves, and a name ending in "dec" is such a copy:
  // it is restored in place (when its library file is there) and loaded.
  const bool inPlace = presetting_ || storedName.endsWith(QLatin1String("dec"));
  const QString target = inPlace ? storedName : decryptedFolder_ + FileNamePart(storedName) + QStringLiteral("dec");
  if (presetting_) return target;
  const QString source = LibraryRootFolder() + QStringLiteral("/stldb/") + company + QLatin1Char('/') +
                         QLatin1String(kindFolder) + QLatin1Char('/') + FileNamePart(storedName);
  // Only a file of the library is restored: a missing one would otherwise take the copy that is
  // there (the target) with it, and a company that is no folder name would read outside.
  if (IsUsableFolderName(company) && QFileInfo(source).isFile()) {
    DecryptFile(source, target);
  } else {
    Log(QStringLiteral("PreviewSelectedSTL: no library file ") + source);
  }
  const QFileInfo restored(target);
  if (target != storedName && (!restored.exists() || restored.size() == 0)) {
    QFile::remove(target);
    if (QFileInfo(storedName).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
      // The library's own file that was not restored: an STL copied in by hand is taken as it
      // is, a damaged stream is never handed to the loader as a mesh.
      TImplantLibraryAccess::RestorePlainCopy(storedName, target);
    } else {
      // A plain file from outside the library (a file dialog's choice) is shown unchanged.
      QFile::copy(storedName, target);
    }
  }
  const QFileInfo copy(target);
  if (!copy.isFile() || copy.size() == 0) {
    Log(QStringLiteral("PreviewSelectedSTL: no plain copy of ") + storedName);
    return QString();
  }
  return target;
}

void TSTLWidget::PreviewSelectedSTL() {
  const bool dropped = DropPreview();
  // A choice that shows nothing still takes the old implant off the screen.
  const auto showNothing = [this, dropped] {
    if (dropped) RenderPreview();
  };
  const Choice& c = *c_;
  if (c.implantFile.isEmpty()) return showNothing();
  // Before the first opening there is no window: an implant built now would be seen nowhere,
  // and the opening builds it again for the window.
  if (!previewRenderer_) return;

  const auto partFile = [this](const QString& stored, const QString& company, const char* kind) {
    return stored.isEmpty() ? QString() : RestorePreviewPart(stored, company, kind);
  };
  const QString implantFile = partFile(c.implantFile, c.manufacturer, "implant");
  // Without its mesh the implant would stand in as a parametric one: nothing is shown instead.
  if (implantFile.isEmpty()) return showNothing();
  const QString abutmentFile = partFile(c.abutmentFile, c.abutmentCompany, "primary_abutment");
  const QString secondAbutmentFile = partFile(c.secondAbutmentFile, c.abutmentCompany, "secondary_abutment");
  const QString scanAbutmentFile = partFile(c.scanAbutmentFile, c.abutmentCompany, "primary_scanabutment");
  const QString healingCapFile = partFile(c.secondScanAbutmentFile, c.abutmentCompany, "secondary_scanabutment");
  const QString analogueFile = partFile(c.analogueFile, c.analogueCompany, "implant_analog");

  previewImplant_.reset(new TImplant(previewRenderer_));
  TImplant& implant = *previewImplant_;
  implant.SetImplantConnectionHeight(c.implantHeight);
  implant.SetColor(TImplantParameters::ToColor(c.implantColor));
  implant.SetSTLFileName(implantFile);
  const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  implant.SetImplantOrientation(origin, axis, up, -1.0, 0);
  if (!abutmentFile.isEmpty()) {
    implant.SetAbutmentConnectionHeight(c.abutmentHeight);
    implant.SetAbutmentAngle(c.abutmentAngle);
    implant.SetAbutmentColor(TImplantParameters::ToColor(c.abutmentColor));
    implant.SetAbutmentSTLFile(abutmentFile);
  }
  if (!secondAbutmentFile.isEmpty() && !c.abutmentSize.isEmpty()) {
    implant.SetSecondaryAbutmentColor(TImplantParameters::ToColor(c.secondAbutmentColor));
    implant.SetSecondaryAbutmentSTLFile(secondAbutmentFile);
  }
  if (!scanAbutmentFile.isEmpty()) {
    implant.SetScanAbutmentConnectionHeight(c.scanAbutmentHeight);
    implant.SetScanAbutmentColor(TImplantParameters::ToColor(c.scanAbutmentColor));
    implant.SetScanAbutmentSTLFile(scanAbutmentFile);
  }
  if (!healingCapFile.isEmpty()) {
    // The implant shows a secondary scan abutment in its healing-cap slot.
    implant.SetHealingCapColor(TImplantParameters::ToColor(c.secondScanAbutmentColor));
    implant.SetHealingCapSTLFile(healingCapFile);
  }
  if (!analogueFile.isEmpty() && !c.analogueCompany.isEmpty()) {
    implant.SetModelAnalogConnectionHeight(c.analogueHeight);
    implant.SetAnalogColor(TImplantParameters::ToColor(c.analogueColor));
    implant.SetAnalogSTLFile(analogueFile);
  }
  // The scan abutment sits over the abutment: as surfaces one would hide the other.
  if (!scanAbutmentFile.isEmpty() && !abutmentFile.isEmpty()) {
    ShowAsWireframe(implant.GetScanAbutmentObject());
    ShowAsWireframe(implant.GetAbutmentObject());
  }
  implant.SetPosition(origin);
  // The safety zone the implant may make for itself is no part of the choice.
  implant.RemoveExtraMesh();
  ResetPreviewCamera();
}

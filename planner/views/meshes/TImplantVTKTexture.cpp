// TImplantVTK: the texture image that lies beside a mesh file.

#include "TImplantVTK.h"

#include "ErrorReporting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkImageReader2Factory.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

namespace {

// The first of name + ".jpg", name less its last four characters + ".bmp" or + ".jpg" that
// exists; empty when none does.
QString TextureBeside(const QString& meshFile) {
  const QString stem = meshFile.left(meshFile.size() - 4);
  for (const QString& candidate : {meshFile + ".jpg", stem + ".bmp", stem + ".jpg"}) {
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return QString();
}

// The image, or null when no reader takes the file or it reads to nothing.
vtkSmartPointer<vtkImageData> ReadImage(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // The factory asks every reader whether it takes the file, and some answer with a warning of
  // their own: those stay quiet while this image is read (the failure is reported once, by the
  // caller), and the switch is set back afterwards.
  struct QuietWarnings {
    int previous = vtkObject::GetGlobalWarningDisplay();
    QuietWarnings() { vtkObject::GlobalWarningDisplayOff(); }
    ~QuietWarnings() { vtkObject::SetGlobalWarningDisplay(previous); }
  } quiet;
  vtkSmartPointer<vtkImageReader2> reader;
  reader.TakeReference(vtkImageReader2Factory::CreateImageReader2(name.constData()));
  if (!reader) return nullptr;
  bool failed = false;
  vtkNew<vtkCallbackCommand> swallow;
  swallow->SetClientData(&failed);
  swallow->SetCallback([](vtkObject*, unsigned long, void* flag, void*) { *static_cast<bool*>(flag) = true; });
  reader->AddObserver(vtkCommand::ErrorEvent, swallow);
  reader->AddObserver(vtkCommand::WarningEvent, swallow);
  reader->GetExecutive()->AddObserver(vtkCommand::ErrorEvent, swallow);
  reader->SetFileName(name.constData());
  reader->Update();
  if (failed) return nullptr;
  vtkImageData* image = reader->GetOutput();
  int dims[3];
  image->GetDimensions(dims);
  if (dims[0] <= 0 || dims[1] <= 0 || !image->GetPointData()->GetScalars() ||
      image->GetPointData()->GetScalars()->GetNumberOfTuples() < vtkIdType(dims[0]) * dims[1]) {
    return nullptr;
  }
  auto copy = vtkSmartPointer<vtkImageData>::New();
  copy->DeepCopy(image);
  return copy;
}

}  // namespace

void TImplantVTK::DropTexture() {
  textureFileName.clear();
  if (GetActor()->GetTexture()) GetActor()->SetTexture(nullptr);
}

void TImplantVTK::LoadTexture(const QString& meshFile) {
  DropTexture();
  const QString path = TextureBeside(meshFile);
  if (path.isEmpty()) return;
  textureFileName = path;
  // Each object reads its own image; nothing is shared between objects through a file.
  vtkSmartPointer<vtkImageData> image = ReadImage(path);
  if (!image) {
    CatchException(QCoreApplication::translate("TImplantVTK", "Can not load texture:") + path);
    return;
  }
  vtkNew<vtkTexture> texture;
  texture->SetInputData(image);
  texture->InterpolateOn();
  texture->SetBlendingMode(vtkTexture::VTK_TEXTURE_BLENDING_MODE_REPLACE);
  GetActor()->SetTexture(texture);
  SetColor(1, 1, 1);
}

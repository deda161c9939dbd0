#include "StlFile.h"

#include <QFile>
#include <QFileInfo>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Keeps the first error text (else the last warning text) of the VTK objects it observes instead
// of letting VTK print it.
class VtkMessageCatcher {
 public:
  VtkMessageCatcher() {
    callback->SetClientData(this);
    callback->SetCallback([](vtkObject*, unsigned long event, void* clientData, void* callData) {
      auto* self = static_cast<VtkMessageCatcher*>(clientData);
      const QString text = callData ? QString::fromUtf8(static_cast<const char*>(callData)).trimmed() : QString();
      if (event == vtkCommand::ErrorEvent) {
        if (!self->error) self->message = text;
        self->error = true;
      } else if (!self->error) {
        self->message = text;
      }
    });
  }
  void Observe(vtkObject* object) {
    object->AddObserver(vtkCommand::ErrorEvent, callback);
    object->AddObserver(vtkCommand::WarningEvent, callback);
  }
  bool error = false;
  QString message;

 private:
  vtkNew<vtkCallbackCommand> callback;
};

// Whether VTK's reader takes the file for a binary one: it asks the same question of the first
// bytes, and reads every file that is not text as binary.
bool ReadAsBinary(const char* fileName) {
  return vtksys::SystemTools::DetectFileType(fileName) != vtksys::SystemTools::FileTypeText;
}

constexpr qint64 kBinaryHeaderBytes = 84;  // 80 bytes of text, the triangle count
constexpr qint64 kBinaryTriangleBytes = 50;

// The triangle count of a binary file, or -1 when the file cannot be read that far.
qint64 BinaryTriangleCount(const QString& path) {
  QFile file(path);
  unsigned char count[4];
  if (!file.open(QIODevice::ReadOnly) || !file.seek(80) || file.read(reinterpret_cast<char*>(count), 4) != 4)
    return -1;
  return qint64(count[0]) | qint64(count[1]) << 8 | qint64(count[2]) << 16 | qint64(count[3]) << 24;
}

}  // namespace

vtkSmartPointer<vtkPolyData> ReadStlFile(const QString& path, QString* reason) {
  auto fail = [reason](const QString& text) -> vtkSmartPointer<vtkPolyData> {
    if (reason) *reason = text;
    return nullptr;
  };
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable() || info.size() == 0) return fail("The file is empty or cannot be read.");

  const QByteArray name = QFile::encodeName(path);
  // VTK's reader allocates for the triangle count of a binary file's header before it reads a
  // triangle, so a damaged count (a few bytes claiming billions of triangles) asks for gigabytes.
  // The count must fit the file.
  if (ReadAsBinary(name.constData())) {
    const qint64 triangles = BinaryTriangleCount(path);
    if (triangles < 0) return fail("The file is too short for a binary STL file.");
    if (kBinaryHeaderBytes + triangles * kBinaryTriangleBytes > info.size()) {
      return fail(QString("The file is damaged: its header announces %1 triangles, the file holds at most %2.")
                      .arg(triangles)
                      .arg(std::max<qint64>(0, (info.size() - kBinaryHeaderBytes) / kBinaryTriangleBytes)));
    }
  }

  VtkMessageCatcher catcher;
  vtkNew<vtkSTLReader> reader;
  catcher.Observe(reader);
  catcher.Observe(reader->GetExecutive());
  reader->SetFileName(name.constData());
  reader->Update();
  vtkPolyData* read = reader->GetOutput();
  const bool empty = !read || read->GetNumberOfPoints() == 0 || read->GetNumberOfPolys() == 0;
  if (empty || catcher.error) {
    QString text = catcher.message;
    if (text.isEmpty()) text = "The file holds no triangles.";
    return fail(text);
  }
  // Every point, not the bounds: VTK's bounds pass over points that are not numbers.
  for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i) {
    double p[3];
    read->GetPoint(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
      return fail("The file holds invalid coordinates.");
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->ShallowCopy(read);
  if (reason) reason->clear();
  return mesh;
}

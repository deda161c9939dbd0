// TItem3DCollection: writing one mesh object to a file for the export, placed as it is shown and
// expressed in the coordinate system of a chosen reference object.
//
// The points go from model space through the object's actor matrix into the world, through the
// inverse of the reference's actor matrix into the reference's system, and are then scaled from
// model units to millimetres and shifted by the volume's offset, so that the file lies where the
// scan's patient coordinates put it.  A placement that
// mirrors (negative determinant) turns the faces round so their normals still point outward.
// The VTK writer writes a scratch file; its bytes reach the target through ReplacingFile, so a
// failed export never leaves a partial file.  A textured OBJ takes its picture along beside it, as
// a JPEG named after the file.

#include "TItem3DCollection.h"

#include "ImplantMath.h"
#include "MessageBoxes.h"
#include "ReplacingFile.h"
#include "TPolyObjectVTK.h"
#include "TSimpleLogger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBJWriter.h>
#include <vtkPLYWriter.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TItem3DCollection", text); }

// The VTK writer for the format (lower case); null for a format the export does not know.
vtkSmartPointer<vtkWriter> WriterFor(const QString& format, const QByteArray& path) {
  if (format == "stl" || format == "ascii stl") {
    auto writer = vtkSmartPointer<vtkSTLWriter>::New();
    if (format == "stl") {
      writer->SetFileTypeToBinary();
    } else {
      writer->SetFileTypeToASCII();
    }
    writer->SetFileName(path.constData());
    return writer;
  }
  if (format == "obj") {
    auto writer = vtkSmartPointer<vtkOBJWriter>::New();
    writer->SetFileName(path.constData());
    return writer;
  }
  if (format == "ply") {
    auto writer = vtkSmartPointer<vtkPLYWriter>::New();
    writer->SetFileTypeToBinary();
    writer->SetFileName(path.constData());
    return writer;
  }
  return nullptr;
}

// The texture as JPEG bytes: a JPEG file as it is, any other picture Qt reads converted.  Empty
// when the file cannot be read as a picture.
QByteArray TextureAsJpeg(const QString& textureFile) {
  QImageReader reader(textureFile);
  const QByteArray kind = reader.format().toLower();
  if (kind == "jpeg" || kind == "jpg") {
    QFile file(textureFile);
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
    return QByteArray();
  }
  const QImage image = reader.read();
  if (image.isNull()) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPG", 95)) return QByteArray();
  return bytes;
}

}  // namespace

bool TItem3DCollection::ExportToTempFile(TPolyObjectVTK* mesh, vtkActor* placement,
                                         vtkMatrix4x4* reference, const QString& file,
                                         const QString& format, const QString& textureFile) {
  const auto fail = [&file](const QString& reason) {
    GlobalLog("TItem3DCollection::ExportToTempFile failed: " + file + ": " + reason);
    ShowErrorMessage(Tr("The object could not be exported to the file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(file), reason));
    return false;
  };

  vtkPolyData* polyData = mesh ? mesh->GetPolyData() : nullptr;
  if (!polyData || polyData->GetNumberOfPoints() == 0 || polyData->GetNumberOfCells() == 0) {
    return fail(Tr("the object has no mesh"));
  }
  if (file.isEmpty()) return fail(Tr("no file name was given"));
  const QString kind = format.toLower();
  if (kind != "stl" && kind != "ascii stl" && kind != "obj" && kind != "ply") {
    return fail(Tr("the format \"%1\" is not supported").arg(format));
  }
  if (!placement) placement = mesh->GetActor();

  // model -> world -> reference -> millimetres (the transform applies the last concatenation
  // first, so the concatenations go in the reverse order).
  vtkNew<vtkTransform> toFile;
  toFile->PostMultiply();
  if (placement) toFile->Concatenate(placement->GetMatrix());
  if (reference) {
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(reference, inverse);
    toFile->Concatenate(inverse);
  }
  const double mmPerModel = implantmath::ModelToMm(1.0);
  toFile->Scale(mmPerModel, mmPerModel, mmPerModel);
  if (xRawDataGlobal) {
    const double* offset = xRawDataGlobal->GetOffset();
    toFile->Translate(offset[0], offset[1], offset[2]);
  }
  const double determinant = toFile->GetMatrix()->Determinant();
  if (determinant == 0.0) {
    return fail(Tr("the placement of the object or of the reference is degenerate"));
  }

  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(polyData);
  place->SetTransform(toFile);
  vtkNew<vtkReverseSense> turn;
  turn->SetInputConnection(place->GetOutputPort());
  turn->ReverseCellsOn();
  turn->ReverseNormalsOff();
  vtkNew<vtkTriangleFilter> triangles;
  if (determinant < 0.0) {
    triangles->SetInputConnection(turn->GetOutputPort());
  } else {
    triangles->SetInputConnection(place->GetOutputPort());
  }
  triangles->PassLinesOff();
  triangles->PassVertsOff();

  // The picture is read before anything is written: an unreadable texture leaves no file.
  QByteArray texture;
  if (kind == "obj" && !textureFile.isEmpty()) {
    texture = TextureAsJpeg(textureFile);
    if (texture.isEmpty()) {
      return fail(Tr("the texture \"%1\" cannot be read").arg(QDir::toNativeSeparators(textureFile)));
    }
  }

  ReplacingFile target(file);
  if (!target.Open()) return fail(Tr("the folder does not exist or cannot be written"));
  const QString suffix = kind == "ascii stl" ? QStringLiteral("stl") : kind;
  QTemporaryFile scratch(QDir::tempPath() + "/varnolith_export_XXXXXX." + suffix);
  if (!scratch.open()) return fail(Tr("no temporary file could be created"));
  scratch.close();  // the writer opens it by name; removed when this function ends

  const QByteArray path = QFile::encodeName(scratch.fileName());
  vtkSmartPointer<vtkWriter> writer = WriterFor(kind, path);
  writer->SetInputConnection(triangles->GetOutputPort());
  if (!writer->Write() || writer->GetErrorCode() != 0) {
    return fail(Tr("the mesh could not be written"));
  }
  QFile written(scratch.fileName());
  if (!written.open(QIODevice::ReadOnly)) return fail(written.errorString());
  const QByteArray bytes = written.readAll();
  written.close();
  if (bytes.isEmpty()) return fail(Tr("the mesh could not be written"));
  if (!texture.isEmpty()) {
    ReplacingFile picture(file + ".jpg");
    if (!picture.Open() || picture.Device().write(texture) != texture.size()) {
      return fail(Tr("the texture could not be written"));
    }
    if (target.Device().write(bytes) != bytes.size() || !target.Commit()) {
      return fail(Tr("the file could not be written"));
    }
    if (!picture.Commit()) return fail(Tr("the texture could not be written"));
    return true;
  }
  if (target.Device().write(bytes) != bytes.size() || !target.Commit()) {
    return fail(Tr("the file could not be written"));
  }
  return true;
}

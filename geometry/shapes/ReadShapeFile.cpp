/*
 * Picks a CAD reader from the lower-cased file name, checks that the file opens, and runs the
 * reader inside one try block. STEP and IGES share the ReadWith template, STL goes to
 * ReadStlAsSolid, and BREP is read in place. Failures end in a null shape, and those found here
 * are logged with the path as the caller gave it.
 */
#include "ReadShapeFile.h"

#include "ReadStlAsSolid.h"
#include "xGeometryLog.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>

#include <QFile>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>

namespace {

// The size test comes first because the unsigned subtraction would wrap on a short text. For
// "a.stp" and ".stp" the comparison starts at 5 - 4 = 1.
bool EndsWith(const std::string& text, const char* ending) {
  const std::string tail(ending);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void Log(const std::string& path, const std::string& why) { WriteGeometryLog("ReadShapeFile: " + path + ": " + why); }

// The exchange readers answer with a status; anything but done, or a transfer without a root,
// is no shape.
template <typename Reader>
TopoDS_Shape ReadWith(const std::string& path) {
  Reader reader;
  const IFSelect_ReturnStatus status = reader.ReadFile(path.c_str());
  if (status != IFSelect_RetDone) {
    Log(path, "the reader failed (status " + std::to_string(int(status)) + ")");
    return {};
  }
  // ReadFile only loads the file's entities; TransferRoots turns them into shapes, and OneShape
  // then hands back a single root as it is or several as one compound.
  if (reader.TransferRoots() <= 0) {
    Log(path, "nothing could be transferred");
    return {};
  }
  TopoDS_Shape shape = reader.OneShape();
  if (shape.IsNull()) Log(path, "the transfer gave no shape");
  return shape;
}

}  // namespace

TopoDS_Shape ReadShapeFile(const std::string& path) {
  std::string lower = path;
  // Taking each character as unsigned char matters for paths with non-ASCII bytes: tolower is
  // undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool stl = EndsWith(lower, ".stl");
  const bool step = EndsWith(lower, ".stp") || EndsWith(lower, ".step");
  const bool iges = EndsWith(lower, ".igs") || EndsWith(lower, ".iges");
  const bool brep = EndsWith(lower, ".brep");
  if (!stl && !step && !iges && !brep) {
    Log(path, "not a CAD file ending");
    return {};
  }
  // The readers print and half-read on files that are not there; ask first.
  if (!std::ifstream(path, std::ios::binary).good()) {
    Log(path, "cannot be opened");
    return {};
  }
  try {
    if (stl) return ReadStlAsSolid(QFile::decodeName(path.c_str()));
    if (step) return ReadWith<STEPControl_Reader>(path);
    if (iges) return ReadWith<IGESControl_Reader>(path);
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder) || shape.IsNull()) {
      Log(path, "not a readable BREP file");
      return {};
    }
    return shape;
  } catch (const Standard_Failure& failure) {
    // The message pointer may be null, and adding a null pointer to a std::string is undefined.
    Log(path, std::string("OpenCASCADE failed: ") + (failure.GetMessageString() ? failure.GetMessageString() : ""));
  } catch (const std::exception& failure) {
    // ReadStlAsSolid catches only Standard_Failure, so a standard exception raised in it ends up
    // here.
    Log(path, std::string("failed: ") + failure.what());
  }
  return {};
}

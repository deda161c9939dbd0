#include "ReadShapeFile.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Reader.hxx>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>

namespace {

std::string LowerExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

template <typename Reader>
TopoDS_Shape ReadWith(const std::string& path) {
  Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return {};
  if (reader.TransferRoots() <= 0) return {};
  return reader.OneShape();
}

}  // namespace

TopoDS_Shape ReadShapeFile(const std::string& path) {
  const std::string extension = LowerExtension(path);
  // The readers print and half-read on files that are not there; ask first.
  if (extension.empty() || !std::ifstream(path, std::ios::binary).good()) return {};
  try {
    if (extension == ".stp" || extension == ".step") return ReadWith<STEPControl_Reader>(path);
    if (extension == ".igs" || extension == ".iges") return ReadWith<IGESControl_Reader>(path);
    TopoDS_Shape shape;
    if (extension == ".brep") {
      BRep_Builder builder;
      if (!BRepTools::Read(shape, path.c_str(), builder)) return {};
      return shape;
    }
    if (extension == ".stl") {
      StlAPI_Reader reader;
      if (!reader.Read(shape, path.c_str())) return {};
      return shape;
    }
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {
  } catch (...) {
  }
  return {};
}

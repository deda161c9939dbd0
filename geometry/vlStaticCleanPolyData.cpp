#include "vlStaticCleanPolyData.h"

#include "vtkStaticPointLocator3.h"

#include <vtkArrayListTemplate.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTypeInt64Array.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vl {

vtkStandardNewMacro(vtkStaticCleanPolyData);

namespace {

// Copies each output point once, from the representative of its merged group, so no two threads
// write the same output point or point-data tuple.
template <typename TIn, typename TOut>
struct CopyPoints {
  const vtkIdType* MergeMap;
  const vtkIdType* NewIds;
  const vtkIdType* Sources;  // per representative the point whose values it takes; null: itself
  const TIn* In;
  TOut* Out;
  ArrayList* Arrays;

  void operator()(vtkIdType begin, vtkIdType end) const {
    for (vtkIdType i = begin; i < end; ++i) {
      if (MergeMap[i] != i) continue;
      const vtkIdType o = NewIds[i];
      if (o < 0) continue;
      const vtkIdType from = Sources ? Sources[i] : i;
      for (int c = 0; c < 3; ++c) Out[3 * o + c] = static_cast<TOut>(In[3 * from + c]);
      Arrays->Copy(from, o);
    }
  }
};

struct PointCopy {
  const vtkIdType* mergeMap;
  const vtkIdType* newIds;
  const vtkIdType* sources;
  const void* in;
  void* out;
  ArrayList* arrays;
  vtkIdType count;
};

template <typename TIn, typename TOut>
void RunCopy(const PointCopy& copy) {
  CopyPoints<TIn, TOut> functor{copy.mergeMap, copy.newIds, copy.sources, static_cast<const TIn*>(copy.in),
                                static_cast<TOut*>(copy.out), copy.arrays};
  vtkSMPTools::For(0, copy.count, 1, functor);
}

template <typename TIn>
bool CopyFrom(int outType, const PointCopy& copy) {
  if (outType == VTK_FLOAT) {
    if (copy.arrays) RunCopy<TIn, float>(copy);
    return true;
  }
  if (outType == VTK_DOUBLE) {
    if (copy.arrays) RunCopy<TIn, double>(copy);
    return true;
  }
  return false;
}

// The supported pairs: any VTK integer or real input type into float or double.  Without a copy
// job (arrays null) only tells whether the pair is supported.
bool CopyPointsOfType(int inType, int outType, const PointCopy& copy) {
  switch (inType) {
    case VTK_CHAR: return CopyFrom<char>(outType, copy);
    case VTK_UNSIGNED_CHAR: return CopyFrom<unsigned char>(outType, copy);
    case VTK_SHORT: return CopyFrom<short>(outType, copy);
    case VTK_UNSIGNED_SHORT: return CopyFrom<unsigned short>(outType, copy);
    case VTK_INT: return CopyFrom<int>(outType, copy);
    case VTK_UNSIGNED_INT: return CopyFrom<unsigned int>(outType, copy);
    case VTK_LONG: return CopyFrom<long>(outType, copy);
    case VTK_UNSIGNED_LONG: return CopyFrom<unsigned long>(outType, copy);
    case VTK_FLOAT: return CopyFrom<float>(outType, copy);
    case VTK_DOUBLE: return CopyFrom<double>(outType, copy);
    case VTK_ID_TYPE:
    case VTK_LONG_LONG: return CopyFrom<long long>(outType, copy);
    case VTK_SIGNED_CHAR: return CopyFrom<signed char>(outType, copy);
    case VTK_UNSIGNED_LONG_LONG: return CopyFrom<unsigned long long>(outType, copy);
    default: return false;
  }
}

void FillInParallel(vtkIdType* values, vtkIdType count, vtkIdType value) {
  vtkSMPTools::For(0, count, [values, value](vtkIdType begin, vtkIdType end) {
    std::fill(values + begin, values + end, value);
  });
}

enum Kind { kVertex = 0, kLine = 1, kPoly = 2, kStrip = 3 };

// The output cells of one execution: the arrays of each kind, and for each output cell the input
// cell whose data it takes.
class CellWriter {
 public:
  CellWriter(vtkStaticCleanPolyData* filter, vtkPolyData* input) : filter(filter) {
    vtkCellArray* in[4] = {input->GetVerts(), input->GetLines(), input->GetPolys(), input->GetStrips()};
    for (int k = 0; k < 4; ++k) inputs[k] = in[k];
  }

  // The array of a kind present in the input, sized like the input's.
  void Prepare(int kind) {
    if (arrays[kind]) return;
    arrays[kind] = vtkSmartPointer<vtkCellArray>::New();
    arrays[kind]->AllocateCopy(inputs[kind]);
  }

  void Insert(int kind, vtkIdType n, const vtkIdType* ids, vtkIdType inputCell, int pass) {
    if (!arrays[kind]) arrays[kind] = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType id = arrays[kind]->InsertNextCell(n, ids);
    sources[kind].push_back(inputCell);
    if (id != static_cast<vtkIdType>(sources[kind].size()) - 1) {
      static const char* const kinds[4] = {"Vertex", "Line", "Poly", "Strip"};
      static const char* const passes[4] = {"vertex", "line", "poly", "strip"};
      vtkErrorWithObjectMacro(filter, << kinds[kind] << " ID fault in " << passes[pass] << " test");
    }
  }

  // The polygons as a whole array of triangles with the input cell of each, for a polygon array
  // nothing was inserted into yet.
  void SetTriangles(vtkSmartPointer<vtkCellArray> cells, std::vector<vtkIdType> from) {
    arrays[kPoly] = std::move(cells);
    sources[kPoly] = std::move(from);
  }

  // Cells in the output's order (vertices, lines, polygons, strips) with their cell data.
  void WriteTo(vtkPolyData* output, vtkCellData* inCD) const {
    vtkCellData* outCD = output->GetCellData();
    vtkIdType total = 0;
    for (const auto& s : sources) total += static_cast<vtkIdType>(s.size());
    if (inCD->GetNumberOfArrays() > 0) {
      outCD->CopyAllocate(inCD, total);
      vtkIdType next = 0;
      for (const auto& s : sources) {
        for (const vtkIdType from : s) outCD->CopyData(inCD, from, next++);
      }
      outCD->Squeeze();
    }
    if (arrays[kVertex]) output->SetVerts(Squeezed(arrays[kVertex]));
    if (arrays[kLine]) output->SetLines(Squeezed(arrays[kLine]));
    if (arrays[kPoly]) output->SetPolys(Squeezed(arrays[kPoly]));
    if (arrays[kStrip]) output->SetStrips(Squeezed(arrays[kStrip]));
  }

 private:
  static vtkCellArray* Squeezed(vtkCellArray* cells) {
    cells->Squeeze();
    return cells;
  }

  vtkStaticCleanPolyData* filter;
  vtkCellArray* inputs[4];
  vtkSmartPointer<vtkCellArray> arrays[4];
  std::vector<vtkIdType> sources[4];
};

}  // namespace

vtkStaticCleanPolyData::vtkStaticCleanPolyData() : Locator(vtkSmartPointer<vtkStaticPointLocator3>::New()) {}

vtkStaticCleanPolyData::~vtkStaticCleanPolyData() = default;

vtkStaticPointLocator3* vtkStaticCleanPolyData::GetLocator() const { return Locator; }

vtkMTimeType vtkStaticCleanPolyData::GetMTime() {
  const vtkMTimeType own = Superclass::GetMTime();
  return Locator ? std::max(own, Locator->GetMTime()) : own;
}

int vtkStaticCleanPolyData::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector) {
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  using Pipeline = vtkStreamingDemandDrivenPipeline;
  if (PieceInvariant) {
    const int piece = outInfo->Get(Pipeline::UPDATE_PIECE_NUMBER());
    inInfo->Set(Pipeline::UPDATE_PIECE_NUMBER(), 0);
    inInfo->Set(Pipeline::UPDATE_NUMBER_OF_PIECES(), piece == 0 ? 1 : 0);
  } else {
    inInfo->Set(Pipeline::UPDATE_NUMBER_OF_PIECES(), outInfo->Get(Pipeline::UPDATE_NUMBER_OF_PIECES()));
    inInfo->Set(Pipeline::UPDATE_PIECE_NUMBER(), outInfo->Get(Pipeline::UPDATE_PIECE_NUMBER()));
    inInfo->Set(Pipeline::UPDATE_NUMBER_OF_GHOST_LEVELS(), outInfo->Get(Pipeline::UPDATE_NUMBER_OF_GHOST_LEVELS()));
  }
  return 1;
}

int vtkStaticCleanPolyData::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                        vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  vtkPoints* inPoints = input ? input->GetPoints() : nullptr;
  const vtkIdType n = inPoints ? input->GetNumberOfPoints() : 0;
  if (n < 1 || !output) return 1;

  // The output points' type, checked before any work so a refused pair leaves the output empty.
  auto newPoints = vtkSmartPointer<vtkPoints>::Take(inPoints->NewInstance());
  if (OutputPointsPrecision == 0) {
    newPoints->SetDataType(VTK_FLOAT);
  } else if (OutputPointsPrecision == 1) {
    newPoints->SetDataType(VTK_DOUBLE);
  } else if (OutputPointsPrecision == 2) {
    newPoints->SetDataType(inPoints->GetDataType());
  }
  const int inType = inPoints->GetDataType();
  const int outType = newPoints->GetDataType();
  if (!CopyPointsOfType(inType, outType, PointCopy{})) {
    vtkErrorMacro(<< "Type not supported");
    return 0;
  }

  // One bulk merge query gives every point the point it merges into (and fills the whole map).
  // The per-point tables are left uninitialised and filled in parallel: on a large mesh they are
  // fresh memory, and touching it first from one thread costs more than the work itself.
  std::unique_ptr<vtkIdType[]> mergeMap(new vtkIdType[static_cast<std::size_t>(n)]);
  Locator->SetDataSet(input);
  Locator->BuildLocator();
  const double distance = ToleranceIsAbsolute ? AbsoluteTolerance : Tolerance * input->GetLength();
  Locator->BuildMergeMap(distance, mergeMap.get());

  vtkPointData* inPD = input->GetPointData();
  vtkPointData* outPD = output->GetPointData();
  outPD->CopyAllocate(inPD, 0, 1000, 0);

  // Survivors keep their input order, or with RemoveUnusedPoints the order of their first use;
  // merged points take their target's new id.
  std::unique_ptr<vtkIdType[]> newIds(new vtkIdType[static_cast<std::size_t>(n)]);
  FillInParallel(newIds.get(), n, -1);
  std::unique_ptr<vtkIdType[]> sources;
  vtkIdType kept = 0;
  vtkCellArray* inCells[4] = {input->GetVerts(), input->GetLines(), input->GetPolys(), input->GetStrips()};
  if (RemoveUnusedPoints) {
    // Points of cells the passes below drop still count as used, as they do for vtkCleanPolyData,
    // and a merged group takes the values of its first used point, as there.
    // The cells' points in cell order are their connectivity arrays in order, read in place
    // (one pass in order: a parallel search for first uses costs more than it saves).
    sources.reset(new vtkIdType[static_cast<std::size_t>(n)]);
    FillInParallel(sources.get(), n, -1);
    auto number = [&](const auto* ids, vtkIdType count) {
      for (vtkIdType c = 0; c < count; ++c) {
        const vtkIdType id = static_cast<vtkIdType>(ids[c]);
        const vtkIdType r = mergeMap[id];
        if (r >= 0 && newIds[r] < 0) {
          newIds[r] = kept++;
          sources[r] = id;
        }
      }
    };
    for (vtkCellArray* cells : inCells) {
      if (!cells || cells->GetNumberOfCells() == 0) continue;
      const vtkIdType count = cells->GetNumberOfConnectivityIds();
      if (cells->IsStorage64Bit()) {
        number(cells->GetConnectivityArray64()->GetPointer(0), count);
      } else {
        number(cells->GetConnectivityArray32()->GetPointer(0), count);
      }
    }
  } else {
    for (vtkIdType i = 0; i < n; ++i) {
      if (mergeMap[i] == i) newIds[i] = kept++;
    }
  }
  // Merged points take their representative's number (a representative maps to itself).
  vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      if (mergeMap[i] != i && mergeMap[i] >= 0) newIds[i] = newIds[mergeMap[i]];
    }
  });

  newPoints->SetNumberOfPoints(kept);
  {
    ArrayList arrays;
    arrays.AddArrays(kept, inPD, outPD, 0.0, PromoteArraysToFloat);
    CopyPointsOfType(inType, outType,
                     PointCopy{mergeMap.get(), newIds.get(), sources.get(), inPoints->GetData()->GetVoidPointer(0),
                               newPoints->GetData()->GetVoidPointer(0), &arrays, n});
  }
  mergeMap.reset();

  // Cell passes.
  CellWriter writer(this, input);
  std::vector<vtkIdType> scratch(static_cast<std::size_t>(std::max(input->GetMaxCellSize(), 1)));
  vtkIdType inputCell = 0;
  auto pass = [&](int kind, auto&& decide) {
    vtkCellArray* cells = inCells[kind];
    if (GetAbortExecute() || !cells || cells->GetNumberOfCells() == 0) return false;
    writer.Prepare(kind);
    auto it = vtk::TakeSmartPointer(cells->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell(), ++inputCell) {
      vtkIdType size = 0;
      const vtkIdType* ids = nullptr;
      it->GetCurrentCell(size, ids);
      if (static_cast<std::size_t>(size) > scratch.size()) scratch.resize(static_cast<std::size_t>(size));
      vtkIdType k = 0;
      for (vtkIdType p = 0; p < size; ++p) {
        const vtkIdType id = newIds[ids[p]];
        // Consecutive repeats collapse, except in poly-vertices.
        if (kind != kVertex && k > 0 && scratch[k - 1] == id) continue;
        scratch[k++] = id;
      }
      decide(k, scratch.data(), inputCell);
    }
    return true;
  };

  pass(kVertex, [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell) {
    if (k >= 1) writer.Insert(kVertex, k, ids, cell, kVertex);
  });
  // The conversions shared by lines, polygons and strips once a cell is short of its kind.
  auto asLine = [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell, int passKind) {
    if (k >= 2 || !ConvertLinesToPoints) {
      writer.Insert(kLine, k, ids, cell, passKind);
    } else if (k == 1) {
      writer.Insert(kVertex, k, ids, cell, passKind);
    }
  };
  auto asPoly = [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell, int passKind) {
    if (k > 2 || !ConvertPolysToLines) {
      writer.Insert(kPoly, k, ids, cell, passKind);
    } else {
      asLine(k, ids, cell, passKind);
    }
  };
  UpdateProgress(0.25);
  pass(kLine, [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell) { asLine(k, ids, cell, kLine); });
  UpdateProgress(0.5);
  auto polyCell = [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell) {
    if (k > 2 && ids[0] == ids[k - 1]) --k;
    asPoly(k, ids, cell, kPoly);
  };
  vtkCellArray* polys = inCells[kPoly];
  if (polys && polys->GetNumberOfCells() > 0 && polys->IsHomogeneous() == 3 && ConvertPolysToLines &&
      !GetAbortExecute()) {
    // Triangles (the usual input) straight from the connectivity into the output's arrays; one
    // that lost a corner goes the general way (to a line or a vertex), in its turn.  The
    // triangles are read in fixed chunks, in parallel: each chunk counts its intact triangles and
    // notes its collapsed ones, the counts place every chunk's triangles in input order, and the
    // few collapsed ones are then converted one by one in input order.
    const vtkIdType count = polys->GetNumberOfCells();
    const vtkIdType firstCell = inputCell;
    const vtkIdType chunks = std::max<vtkIdType>(1, std::min<vtkIdType>(count / 4096, 512));
    auto chunkBegin = [count, chunks](vtkIdType c) { return count * c / chunks; };
    std::vector<vtkIdType> placed(static_cast<std::size_t>(chunks) + 1, 0);
    std::vector<std::vector<vtkIdType>> collapsed(static_cast<std::size_t>(chunks));
    auto connectivity = vtkSmartPointer<vtkTypeInt64Array>::New();
    std::vector<vtkIdType> from;
    auto run = [&](const auto* in) {
      auto cornersOf = [&](vtkIdType t, vtkIdType corners[3]) {
        for (int c = 0; c < 3; ++c) corners[c] = newIds[static_cast<std::size_t>(in[3 * t + c])];
        return corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2];
      };
      vtkSMPTools::For(0, chunks, 1, [&](vtkIdType begin, vtkIdType end) {
        for (vtkIdType c = begin; c < end; ++c) {
          vtkIdType intact = 0;
          vtkIdType corners[3];
          for (vtkIdType t = chunkBegin(c); t < chunkBegin(c + 1); ++t) {
            if (cornersOf(t, corners)) {
              ++intact;
            } else {
              collapsed[static_cast<std::size_t>(c)].push_back(t);
            }
          }
          placed[static_cast<std::size_t>(c) + 1] = intact;
        }
      });
      for (vtkIdType c = 0; c < chunks; ++c) placed[static_cast<std::size_t>(c) + 1] += placed[static_cast<std::size_t>(c)];
      const vtkIdType written = placed.back();
      connectivity->SetNumberOfValues(3 * written);
      from.resize(static_cast<std::size_t>(written));
      vtkTypeInt64* out = connectivity->GetPointer(0);
      vtkSMPTools::For(0, chunks, 1, [&](vtkIdType begin, vtkIdType end) {
        for (vtkIdType c = begin; c < end; ++c) {
          vtkIdType w = placed[static_cast<std::size_t>(c)];
          vtkIdType corners[3];
          for (vtkIdType t = chunkBegin(c); t < chunkBegin(c + 1); ++t) {
            if (!cornersOf(t, corners)) continue;
            std::copy(corners, corners + 3, out + 3 * w);
            from[static_cast<std::size_t>(w++)] = firstCell + t;
          }
        }
      });
      for (const auto& list : collapsed) {
        for (const vtkIdType t : list) {
          vtkIdType corners[3];
          cornersOf(t, corners);
          vtkIdType ids[3];
          vtkIdType k = 0;
          for (const vtkIdType id : corners) {
            if (k > 0 && ids[k - 1] == id) continue;  // consecutive repeats collapse
            ids[k++] = id;
          }
          polyCell(k, ids, firstCell + t);
        }
      }
    };
    if (polys->IsStorage64Bit()) {
      run(polys->GetConnectivityArray64()->GetPointer(0));
    } else {
      run(polys->GetConnectivityArray32()->GetPointer(0));
    }
    inputCell = firstCell + count;
    const vtkIdType written = placed.back();
    auto offsets = vtkSmartPointer<vtkTypeInt64Array>::New();
    offsets->SetNumberOfValues(written + 1);
    vtkTypeInt64* offset = offsets->GetPointer(0);
    vtkSMPTools::For(0, written + 1, [offset](vtkIdType begin, vtkIdType end) {
      for (vtkIdType t = begin; t < end; ++t) offset[t] = 3 * t;
    });
    auto triangles = vtkSmartPointer<vtkCellArray>::New();
    triangles->SetData(offsets, connectivity);
    writer.SetTriangles(triangles, std::move(from));
  } else {
    pass(kPoly, polyCell);
  }
  UpdateProgress(0.75);
  pass(kStrip, [&](vtkIdType k, const vtkIdType* ids, vtkIdType cell) {
    if (k > 3 || !ConvertStripsToPolys) {
      writer.Insert(kStrip, k, ids, cell, kStrip);
    } else if (k == 3) {
      writer.Insert(kPoly, k, ids, cell, kStrip);
    } else {
      asPoly(k, ids, cell, kStrip);
    }
  });

  Locator->Initialize();
  output->SetPoints(newPoints);
  writer.WriteTo(output, input->GetCellData());
  output->Squeeze();
  return 1;
}

void vtkStaticCleanPolyData::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  auto onOff = [](bool on) { return on ? "On\n" : "Off\n"; };
  os << indent << "ToleranceIsAbsolute: " << onOff(ToleranceIsAbsolute);
  os << indent << "RemoveUnusedPoints: " << onOff(RemoveUnusedPoints);
  os << indent << "PromoteArraysToFloat: " << onOff(PromoteArraysToFloat);
  os << indent << "Tolerance: " << onOff(Tolerance != 0.0);
  os << indent << "AbsoluteTolerance: " << onOff(AbsoluteTolerance != 0.0);
  os << indent << "ConvertPolysToLines: " << onOff(ConvertPolysToLines);
  os << indent << "ConvertLinesToPoints: " << onOff(ConvertLinesToPoints);
  os << indent << "ConvertStripsToPolys: " << onOff(ConvertStripsToPolys);
  if (Locator) {
    os << indent << "Locator: " << Locator.Get() << "\n";
  } else {
    os << indent << "Locator: (none)\n";
  }
  os << indent << "PieceInvariant: " << onOff(PieceInvariant);
  os << indent << "Output Points Precision: " << OutputPointsPrecision << "\n";
}

}  // namespace vl

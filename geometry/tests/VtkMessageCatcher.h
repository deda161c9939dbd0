#pragma once
// Collects the error and warning texts a VTK object reports, so a test can check the message of
// a refused input instead of letting it reach the output window.

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <string>
#include <vector>

namespace vltest {

class VtkMessageCatcher {
 public:
  explicit VtkMessageCatcher(vtkObject* object) {
    Callback->SetClientData(this);
    Callback->SetCallback([](vtkObject*, unsigned long event, void* client, void* text) {
      auto* self = static_cast<VtkMessageCatcher*>(client);
      (event == vtkCommand::ErrorEvent ? self->Errors : self->Warnings)
          .emplace_back(text ? static_cast<const char*>(text) : "");
    });
    object->AddObserver(vtkCommand::ErrorEvent, Callback);
    object->AddObserver(vtkCommand::WarningEvent, Callback);
  }

  // True when one of the collected errors (or warnings) contains text.
  bool HasError(const std::string& text) const { return Contains(Errors, text); }
  bool HasWarning(const std::string& text) const { return Contains(Warnings, text); }

  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;

 private:
  static bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const auto& t : texts) {
      if (t.find(text) != std::string::npos) return true;
    }
    return false;
  }
  vtkNew<vtkCallbackCommand> Callback;
};

}  // namespace vltest

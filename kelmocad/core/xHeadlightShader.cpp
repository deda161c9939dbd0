#include "xHeadlightShader.h"

#include <vtkActor.h>
#include <vtkOpenGLShaderProperty.h>
#include <vtkShaderProperty.h>

void SetHeadlightShader(vtkActor* actor) {
  if (!actor) return;
  auto* property = vtkOpenGLShaderProperty::SafeDownCast(actor->GetShaderProperty());
  if (!property) return;
  property->AddFragmentShaderReplacement("//VTK::Light::Impl", true,
                                         "  float headlight = dot(normalize(normalVCVSOutput), vec3(0.0, 0.0, 1.0));\n"
                                         "  if (headlight < 0.35) headlight = 0.7 - headlight;\n"
                                         "  gl_FragData[0] = vec4(ambientColor + diffuseColor * headlight, opacity);\n",
                                         false);
}

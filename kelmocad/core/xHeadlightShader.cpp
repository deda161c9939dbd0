/*
 * Swaps the lighting block of an actor's fragment shader for fixed GLSL; a null actor or a shader
 * property of another kind is left alone.
 */
#include "xHeadlightShader.h"

#include <vtkActor.h>
#include <vtkOpenGLShaderProperty.h>
#include <vtkShaderProperty.h>

void SetHeadlightShader(vtkActor* actor) {
  if (!actor) return;
  auto* property = vtkOpenGLShaderProperty::SafeDownCast(actor->GetShaderProperty());
  if (!property) return;
  // The first flag applies this before VTK's own replacements, which then find no lighting tag.
  // Mirroring makes df = 0.1 into 0.6 and df = 0 into 0.7.
  property->AddFragmentShaderReplacement("//VTK::Light::Impl", true,
                                         "  vec3 lightColor0 = vec3(1.0, 1.0, 1.0);\n"
                                         "  float df = max(0.0, normalVCVSOutput.z);\n"
                                         "  float sf = pow(df, specularPower);\n"
                                         "  if (df < 0.35) { df = 0.35 - df + 0.35; sf = pow(df, specularPower); }\n"
                                         "  vec3 diffuse = df * diffuseColor * lightColor0;\n"
                                         "  vec3 specular = sf * specularColor * lightColor0;\n"
                                         "  gl_FragData[0] = vec4(ambientColor + diffuse + specular, opacity);\n",
                                         false);
}

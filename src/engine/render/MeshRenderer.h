#pragma once
// Draws a mesh with the object's transform and a colour material. Vertex colours multiply the colour.
#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Material {
  Color color = Color::White();
  bool unlit = false;
  bool transparent = false;
  float emission = 0;     // added brightness, used by highlight flashes
  Color emissionColor = Color::White();
  bool grey = false;      // the desaturated look of empty cards
};

class MeshRenderer : public Behaviour {
 public:
  MeshPtr mesh;
  Material material;
  bool castShadow = true;  // soft blob shadow under the object
  float shadowRadius = 0.5f;
};

}  // namespace engine

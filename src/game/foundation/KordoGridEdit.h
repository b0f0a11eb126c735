#pragma once
// Lays the children out on a 3D grid centred on this object in x and z: rows run towards -z, layers
// stack upwards. Scene builders call Sort() once the children are in place.
#include "engine/Component.h"
#include "engine/Math.h"

#include <glm/vec3.hpp>

namespace foundation {

class KordoGridEdit : public engine::Behaviour {
 public:
  float spacingX = 0.5f;
  float spacingZ = 0.5f;
  float spacingY = 1;
  int row = 5;
  int col = 5;
  int height = 3;
  engine::Vec3 childEuler{0, 0, 0};
  float scaleChild = 1;

  // Places the first row * col * height children; later ones keep their place.
  void Sort();
  // Deactivate / activate the first child of every child.
  void HideRender();
  void ShowRender();
  // Names the children "1", "2", ... in order.
  void ReNameChild();
  // The cell of a child index: x column, y layer, z row. Zero when the grid has no cells.
  glm::ivec3 GetCoord(int index) const;
  // Local position of a cell.
  engine::Vec3 CellPosition(const glm::ivec3& cell) const;

 private:
  void SetFirstGrandchildrenActive(bool active);
};

}  // namespace foundation

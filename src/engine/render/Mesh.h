#pragma once
// Triangle meshes as plain data. Models are built in code from these (boxes, spheres, capsules, ...).
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Color color = Color::White();
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  // Bumped when the data changes, so a renderer knows to upload it again.
  uint32_t version = 0;
  size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine

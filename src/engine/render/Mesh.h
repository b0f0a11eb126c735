#pragma once
// Triangle meshes as plain data. Models are built in code from these (boxes, spheres, capsules, ...).
// A mesh can be made on demand: it holds the recipe for its triangles and runs it the first time
// anything reads them (the renderer's upload, a bounds or size measurement). A headless run, which
// never draws, then never pays for the triangles of a model nobody measures.
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Color color = Color::White();
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
 public:
  // Fills the two lists, which start empty.
  using Recipe = std::function<void(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices)>;

  Mesh() = default;
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
      : name(std::move(name)), version(1), vertices_(std::move(vertices)), indices_(std::move(indices)) {}
  // A mesh whose triangles `recipe` makes on first read. The recipe runs on the thread that reads first
  // (the frame loop's: meshes are not shared with background work); whatever it reads must stay as it
  // was when the mesh was made, so the triangles are the same whenever they are made.
  static MeshPtr OnDemand(std::string name, Recipe recipe) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->version = 1;
    m->recipe_ = std::move(recipe);
    return m;
  }

  std::string name;
  // Bumped when the data changes, so a renderer knows to upload it again.
  uint32_t version = 0;

  const std::vector<Vertex>& vertices() const { return Made().vertices_; }
  const std::vector<uint32_t>& indices() const { return Made().indices_; }  // triangles
  size_t TriangleCount() const { return indices().size() / 3; }
  // False while the recipe has not run yet.
  bool IsMade() const { return !recipe_; }

 private:
  const Mesh& Made() const {
    if (recipe_) {
      Recipe recipe = std::move(recipe_);
      recipe_ = nullptr;
      recipe(vertices_, indices_);
    }
    return *this;
  }

  mutable std::vector<Vertex> vertices_;
  mutable std::vector<uint32_t> indices_;
  mutable Recipe recipe_;
};

}  // namespace engine

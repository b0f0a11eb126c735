/*
 * Keeps the parent-child tree and converts between local and world poses. The local position,
 * rotation and scale are what is stored; the world matrix is a cache that localToWorldMatrix()
 * rebuilds on demand. Local setters write a value and call MarkDirty(), which spreads down the
 * tree, and world setters convert through the parent and then use the local ones. SetParent()
 * relinks both child lists itself before it tells World and the virtual hook.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// Takes this transform out first, so the index counts among the remaining siblings: of 4 children,
// index 10 clamps to 3, the end. Sibling order does not affect world values, so nothing is marked
// dirty.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::find(c.begin(), c.end(), this));
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// A path is followed one segment at a time through every child named like its head, so a second
// "a" can still supply "a/b". A plain name is compared with all direct children before any of them
// is searched deeper.
Transform* Transform::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (Transform* c : children_) {
      if (c->gameObject()->name() == head && !c->IsDestroyed()) {
        if (Transform* t = c->Find(nameOrPath.substr(slash + 1))) return t;
      }
    }
    return nullptr;
  }
  for (Transform* c : children_) {
    if (!c->IsDestroyed() && c->gameObject()->name() == nameOrPath) return c;
  }
  for (Transform* c : children_) {
    if (Transform* t = c->Find(nameOrPath)) return t;
  }
  return nullptr;
}

void Transform::RemoveChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  Vec3 wp{};
  Quat wr{};
  Vec3 ws{};
  // Read the world pose before the links change; afterwards these calls would answer for the new
  // parent.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  Transform* old = parent_;
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      Quat pr = parent_->rotation();
      Vec3 ps = parent_->lossyScale();
      localRotation_ = glm::normalize(glm::inverse(pr) * wr);
      // Undoes the new parent's scale per axis: world 6 under a parent of 2 gives local 3. An axis
      // of 0 cannot be divided by and takes the world value.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
      localPosition_ = parent_->InverseTransformPoint(wp);
    } else {
      localRotation_ = wr;
      localScale_ = ws;
      localPosition_ = wp;
    }
  }
  MarkDirty();
  if (gameObject()) World::Get().OnParentChanged(gameObject(), old);
  OnParentChanged();
}

void Transform::MarkDirty() {
  // The counters rise even when the transform is already dirty, so a second change before the next
  // matrix read still shows.
  ++version_;
  ++anyChange_;
  // A dirty transform has only dirty descendants: reading a child's world matrix cleans its parents first.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // T * R * S, composed directly: rotation columns scaled, translation in the last column.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::WorldPosition() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::WorldRotation() const {
  Quat q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so it can differ
// from the scale inside the world matrix.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1));
}

void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(glm::normalize(localRotation_ * math::Euler(eulerDegrees))); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 dir = worldPoint - position();
  // Closer than 1e-6 units there is no usable direction, and the rotation stays as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, up));
}

}  // namespace engine

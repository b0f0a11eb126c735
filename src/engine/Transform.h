#pragma once
// Position, rotation and scale of a scene object, in a parent-child hierarchy. World values are derived
// from the parent chain and cached until something above changes.
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;
  // First descendant (depth first, hierarchy order) with this name, or a path "a/b/c" below this one.
  Transform* Find(std::string_view nameOrPath) const;

  // Reparents. With worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  // A root's world pose is its local one: read in place, the common case costs no call.
  Vec3 position() const { return parent_ ? WorldPosition() : localPosition_; }
  Quat rotation() const { return parent_ ? WorldRotation() : localRotation_; }
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * math::Forward; }
  Vec3 right() const { return rotation() * math::Right; }
  Vec3 up() const { return rotation() * math::Up; }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  void Translate(const Vec3& delta) { SetPosition(position() + delta); }
  void Rotate(const Vec3& eulerDegrees);  // about the local axes
  void LookAt(const Vec3& worldPoint, const Vec3& up = math::Up);

  // Bumped whenever this transform's world matrix may have changed; renderers use it to skip work.
  uint32_t version() const { return version_; }
  // Bumped whenever any transform changes: lets a system skip looking at every transform when none moved.
  static uint64_t AnyChange() { return anyChange_; }

 protected:
  void MarkDirty();
  virtual void OnParentChanged() {}

 private:
  friend class World;
  friend class GameObject;
  Vec3 WorldPosition() const;
  Quat WorldRotation() const;
  void RemoveChild(Transform* child);

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
  static inline uint64_t anyChange_ = 0;
};

}  // namespace engine

#pragma once
// A data asset: configuration stored among the app's resources, not a scene component. OnInit builds
// the lookup tables once the asset's values are in place.
namespace foundation {

class D {
 public:
  virtual ~D() = default;
  virtual void OnInit() = 0;
};

}  // namespace foundation

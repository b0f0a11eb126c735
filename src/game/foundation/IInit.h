#pragma once
// One-time initialisation of a lazily created manager: `inited` says whether Init() already ran.
namespace foundation {

class IInit {
 public:
  virtual ~IInit() = default;
  virtual bool inited() const = 0;
  virtual void SetInited(bool value) = 0;
  virtual void Init() = 0;
};

}  // namespace foundation

#pragma once
// Where one device service lives: the local stand-in, made on first use, unless another back end (a
// mobile SDK, or a fake in tests) was set. The engine's reset drops it, so the next run starts fresh
// in its own data folder.
#include "engine/Engine.h"

#include <memory>

namespace platform {

template <typename Service>
class ServiceSlot final : public engine::EngineSystem {
 public:
  using Factory = std::unique_ptr<Service> (*)();
  explicit ServiceSlot(Factory makeLocal) : makeLocal_(makeLocal) {}

  Service& Get() {
    if (!service_) Set(makeLocal_());
    return *service_;
  }
  // nullptr goes back to the local stand-in on the next Get.
  void Set(std::unique_ptr<Service> service) {
    service_ = std::move(service);
    engine::Engine::RegisterSystem(this);
  }
  bool IsSet() const { return static_cast<bool>(service_); }
  void OnReset() override { service_.reset(); }

 private:
  Factory makeLocal_;
  std::unique_ptr<Service> service_;
};

}  // namespace platform

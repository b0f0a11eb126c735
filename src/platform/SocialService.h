#pragma once
// The social SDK as the game calls it: initialised once, with its automatic app-event logging switched
// off. The desktop stand-in only records (and logs) what it was told.
#include <memory>

namespace platform {

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual void Init() = 0;
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool AutoLogAppEventsEnabled() const = 0;

  static SocialService& Get();
  static void Set(std::unique_ptr<SocialService> service);
};

class LocalSocial final : public SocialService {
 public:
  void Init() override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;
  bool IsInitialized() const override { return initialized_; }
  // On until switched off, as the SDKs ship.
  bool AutoLogAppEventsEnabled() const override { return autoLog_; }

 private:
  bool initialized_ = false;
  bool autoLog_ = true;
};

}  // namespace platform

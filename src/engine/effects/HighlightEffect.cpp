#include "engine/effects/HighlightEffect.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void HighlightEffect::SetHighlighted(bool on) {
  highlighted_ = on;
  Apply();
}

void HighlightEffect::Flash() { Flash(flashColor, flashFadeOutDuration, flashIntensity); }

void HighlightEffect::Flash(const Color& color, float fadeOutDuration, float intensity) {
  flashColorNow_ = color;
  flashIntensityNow_ = intensity;
  flashDuration_ = fadeOutDuration;
  // A flash without a fade-out still shows for the frame it was started in.
  flashLeft_ = fadeOutDuration > 0 ? fadeOutDuration : 1e-6f;
  Apply();
}

void HighlightEffect::OnUpdate() {
  if (flashLeft_ <= 0) return;
  flashLeft_ -= Time::deltaTime();
  if (flashLeft_ < 0) flashLeft_ = 0;
  Apply();
}

void HighlightEffect::OnEnable() {
  // Sized once for the renderers below, so the first flash of a fight allocates nothing.
  if (targets_.capacity() == 0) {
    gameObject()->GetComponentsInChildren(found_, true);
    targets_.reserve(found_.size());
    found_.clear();
  }
  Apply();
}

void HighlightEffect::OnDisable() {
  // A flash does not outlive its effect being switched off; the steady highlight comes back on enable.
  flashLeft_ = 0;
  Restore();
  currentIntensity_ = 0;
}

void HighlightEffect::Apply() {
  if (!IsLive()) return;
  float flash = 0;
  if (flashLeft_ > 0) flash = flashDuration_ > 0 ? flashIntensityNow_ * (flashLeft_ / flashDuration_) : flashIntensityNow_;
  float steady = highlighted_ ? highlightIntensity : 0;
  // The stronger of the two shows.
  if (flash > steady) {
    currentIntensity_ = flash;
    currentColor_ = flashColorNow_;
  } else {
    currentIntensity_ = steady;
    currentColor_ = highlightColor;
  }
  if (currentIntensity_ <= 0 && !highlighted_ && flashLeft_ <= 0) {
    Restore();
    return;
  }
  if (!applied_) TakeRenderers();
  for (const Target& t : targets_) {
    if (MeshRenderer* r = t.renderer.Get()) {
      r->material.emission = currentIntensity_;
      r->material.emissionColor = currentColor_;
    }
  }
  applied_ = true;
}

void HighlightEffect::TakeRenderers() {
  targets_.clear();
  found_.clear();
  gameObject()->GetComponentsInChildren(found_, true);
  for (MeshRenderer* r : found_) targets_.push_back({r, r->material.emission, r->material.emissionColor});
  found_.clear();
}

void HighlightEffect::Restore() {
  if (!applied_) return;
  for (const Target& t : targets_) {
    if (MeshRenderer* r = t.renderer.Get()) {
      r->material.emission = t.emission;
      r->material.emissionColor = t.emissionColor;
    }
  }
  targets_.clear();
  applied_ = false;
}

}  // namespace engine

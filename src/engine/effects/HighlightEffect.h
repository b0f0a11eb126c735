#pragma once
// Makes a model glow: a steady highlight switched on and off, and hit flashes that start bright and fade
// out. While either shows, it writes the glow into the emission of every MeshRenderer below its object
// (the object itself included); when both are gone the renderers get their own emission back.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace engine {

class MeshRenderer;

class HighlightEffect : public Behaviour {
 public:
  // The steady highlight.
  Color highlightColor = Color::White();
  float highlightIntensity = 1.0f;
  // The hit flash Flash() starts.
  Color flashColor = Color::White();
  float flashIntensity = 1.0f;
  float flashFadeOutDuration = 0.25f;  // seconds of game time

  void SetHighlighted(bool on);
  bool highlighted() const { return highlighted_; }
  // A flash at full intensity fading to nothing over its fade-out; a new flash replaces the running one.
  void Flash();
  void Flash(const Color& color, float fadeOutDuration, float intensity);
  bool IsFlashing() const { return flashLeft_ > 0; }
  // The glow being written now: 0 when nothing shows.
  float CurrentIntensity() const { return currentIntensity_; }
  const Color& CurrentColor() const { return currentColor_; }

  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Target {
    Handle<MeshRenderer> renderer;
    float emission;
    Color emissionColor;
  };
  void Apply();
  void TakeRenderers();
  void Restore();

  std::vector<Target> targets_;
  std::vector<MeshRenderer*> found_;  // scratch for TakeRenderers, kept to avoid reallocating
  Color flashColorNow_ = Color::White();
  float flashIntensityNow_ = 0;
  float flashDuration_ = 0;
  float flashLeft_ = 0;
  Color currentColor_ = Color::White();
  float currentIntensity_ = 0;
  bool highlighted_ = false;
  bool applied_ = false;  // the renderers hold our glow
};

}  // namespace engine

/*
 * Saves the last drawn frame as a PNG, taking its pixels from the published reader and writing
 * nothing when that read fails.
 */
#include "engine/render/FrameCapture.h"

#include "engine/Log.h"
#include "engine/render/Png.h"

namespace engine {

bool FrameCapture::SavePng(const std::string& path) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!Read(pixels, w, h)) {
    Log::Errorf("screenshot: no frame has been drawn, {} not written", path);
    return false;
  }
  if (!WritePng(path, w, h, pixels.data())) return false;
  Log::Infof("screenshot saved to {}", path);
  return true;
}

}  // namespace engine

#pragma once
// The last drawn frame, for screenshots. The renderer publishes a reader while it runs; a headless run
// has none. Kept apart from the renderer so code that takes screenshots does not pull in OpenGL.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameCapture {
 public:
  // Fills RGBA rows, top row first; false when no frame has been drawn.
  using Reader = std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)>;

  static void SetReader(Reader reader) { reader_ = std::move(reader); }
  static bool HasReader() { return static_cast<bool>(reader_); }
  static bool Read(std::vector<uint8_t>& rgba, int& width, int& height) { return reader_ && reader_(rgba, width, height); }
  // Writes the last drawn frame as a PNG; logs and returns false when there is none.
  static bool SavePng(const std::string& path);

 private:
  static inline Reader reader_;
};

}  // namespace engine

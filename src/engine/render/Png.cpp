/*
 * Checks the picture, makes its folder and hands the packed rows to stb_image_write, whose code is
 * compiled into this unit.
 */
#include "engine/render/Png.h"

#include "engine/Log.h"

#include <filesystem>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Errorf("screenshot: nothing to write to {}", path);
    return false;
  }
  std::filesystem::path p(path);
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // write below.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Four bytes a pixel and no padding between rows.
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    Log::Errorf("screenshot: cannot write {}", path);
    return false;
  }
  return true;
}

}  // namespace engine

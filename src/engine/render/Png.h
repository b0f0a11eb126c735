#pragma once
// Writes RGBA pictures as PNG files (screenshots, capture tools).
#include <cstdint>
#include <string>

namespace engine {

// `rgba` holds height rows of width pixels, top row first. Makes the parent folder if needed.
// False, with a logged error naming the file, when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace engine

#include "eng/Platform.h"

namespace eng {

namespace {
std::uint64_t gTextureSerial = 0;
}  // namespace

TextureData::TextureData() : serial_(++gTextureSerial) {}

}  // namespace eng

#include "eng/Application.h"

namespace eng {

void setGLContextAttrs(const GLContextAttrs&) {}

void setContentScaleFactor(float) {}

}  // namespace eng

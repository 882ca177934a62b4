#include "eng/Application.h"

namespace eng {

namespace {
GLContextAttrs gGLAttrs;
}
void setGLContextAttrs(const GLContextAttrs& attrs) {
    gGLAttrs = attrs;
}
GLContextAttrs getGLContextAttrs() {
    return gGLAttrs;
}

}  // namespace eng

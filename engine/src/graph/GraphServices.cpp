#include "graph/GraphServices.h"

namespace eng {

detail::GraphServices& detail::graphServices() {
    static GraphServices* s = new GraphServices();
    return *s;
}

CoreScheduler& CoreScheduler::get() {
    return detail::graphServices().scheduler;
}

}  // namespace eng

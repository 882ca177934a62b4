#include "Services.h"

namespace eng {

detail::Services& detail::services() {
    static Services* s = new Services();
    return *s;
}

CoreScheduler& CoreScheduler::get() {
    return detail::services().scheduler;
}

}  // namespace eng

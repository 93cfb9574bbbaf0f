/*
 * Cancelling only raises a shared flag; a finished request ignores it.
 */
#include "platform/io/WebRequest.h"

namespace gs {

void WebRequest::cancel() {
    if (!done_) cancelled_->store(true);
}

} // namespace gs

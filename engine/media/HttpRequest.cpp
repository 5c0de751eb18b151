/*
 * Makes autoreleased requests and stores a completion callback together with a reference to its
 * target.
 */
#include "engine/media/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    return autoreleased(r);
}

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
    target_ = RefPtr<Ref>(target);
    callback_ = std::move(callback);
}

}  // namespace engine

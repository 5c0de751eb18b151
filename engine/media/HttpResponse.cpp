/*
 * Makes autoreleased responses, each holding a reference to the request it answers.
 */
#include "engine/media/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    auto* r = new HttpResponse();
    r->request_ = RefPtr<HttpRequest>(request);
    return autoreleased(r);
}

}  // namespace engine

/*
 * Holds the one live application pointer and the recorded context attributes, and starts the game
 * by asking for attributes before the launch hook.
 */
#include "engine/core/Application.h"

#include "engine/platform/Log.h"

namespace engine {

Application* Application::instance_ = nullptr;

namespace {
ContextAttributes g_contextAttributes;
}

Application::Application() {
    if (instance_) log("Application: a second application object replaces the first");
    instance_ = this;
}

Application::~Application() {
    // An object replaced by a later one must leave the newer pointer in place.
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() { return instance_; }

void Application::setGLContextAttrs(const ContextAttributes& attributes) { g_contextAttributes = attributes; }

ContextAttributes Application::getGLContextAttrs() { return g_contextAttributes; }

int Application::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine

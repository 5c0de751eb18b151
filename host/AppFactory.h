// The application the runner plays.
#pragma once

namespace engine {
class Application;
}

// A new application object; the caller owns it.
engine::Application* createApplication();

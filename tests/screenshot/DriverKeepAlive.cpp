// Keeps one hidden GL window open for the whole program. The GL driver then stays loaded until
// the sanitizer's leak check at exit, so what the driver itself leaks can be told apart (and is
// suppressed by lsan.supp) from what our code leaks.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

class DriverKeepAlive : public ::testing::Environment {
 public:
  void SetUp() override {
    static dl::Window* window = new dl::Window();  // never freed: alive through the leak check
    dl::WindowOptions o;
    o.width = o.height = 16;
    o.hidden = true;
    window->open(o);
  }
};

const auto* const kKeepAlive = ::testing::AddGlobalTestEnvironment(new DriverKeepAlive);

}  // namespace

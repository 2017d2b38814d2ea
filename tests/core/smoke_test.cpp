/*
 * Passes whenever scene/Node.h compiles and the test program links.
 */
#include <gtest/gtest.h>
#include "scene/Node.h"
TEST(Smoke, Builds) { SUCCEED(); }

#pragma once

#include <gtest/gtest.h>

#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/core/Director.h"

// A test that drives the engine without a window. The Director is reset before and after each
// test, so timers, listeners and scenes never leak from one test into the next.
class HeadlessTest : public ::testing::Test {
  protected:
    tide::HeadlessDriver driver;

    tide::Director* director() const { return driver.director(); }
};

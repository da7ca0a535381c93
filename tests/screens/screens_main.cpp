// SPDX-License-Identifier: MIT
// The screen tests need the two screens of screens.json, whatever the caller set.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORVI_SCREENS_JSON);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

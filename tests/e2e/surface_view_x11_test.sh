#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The view's tests against a real X server: after every step the server's copy of
# the window (read back from it) is the surface's picture, so each figure was sent;
# and the toolkit's window buffers are what the view takes them for there.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768
"$BUILD_DIR/tests/host/orvi_host_tests" --gtest_filter='SurfaceView.*:WindowBuffer.*' --gtest_brief=1 ||
  fail "the view's tests failed on X11"

// SPDX-License-Identifier: MIT
// Telling a window buffer shared with the X server from one the toolkit keeps on
// its heap: the address's mapping decides.
#include "toolkit/x11_windows.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace orvi {
namespace {

constexpr std::size_t kFrame = 1920 * 1080 * 4;

TEST(SharedMapping, OnlyMemoryMappedSharedFromAnObjectCounts) {
  const int fd = memfd_create("orvi-test", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, kFrame), 0);
  void* shared = mmap(nullptr, kFrame, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  void* copied = mmap(nullptr, kFrame, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  close(fd);
  ASSERT_NE(shared, MAP_FAILED);
  ASSERT_NE(copied, MAP_FAILED);
  EXPECT_TRUE(InSharedMapping(shared));
  EXPECT_TRUE(InSharedMapping(static_cast<char*>(shared) + kFrame - 1));
  EXPECT_FALSE(InSharedMapping(copied));
  const std::vector<char> heap(kFrame);
  EXPECT_FALSE(InSharedMapping(heap.data()));
  const int onTheStack = 0;
  EXPECT_FALSE(InSharedMapping(&onTheStack));
  munmap(shared, kFrame);
  EXPECT_FALSE(InSharedMapping(shared));  // mapped no more
  munmap(copied, kFrame);
}

}  // namespace
}  // namespace orvi

// SPDX-License-Identifier: MIT
// Times a full-screen program from outside, as a user sees it: starts the command,
// reports when the first pixel that is not black reaches the screen (the screen
// starts black), and on SIGUSR1 either presses a key and reports how long the
// program takes to exit, or ends it with SIGTERM.
//
// usage: probe key|term COMMAND [ARGS...]
// prints "pid N", "first MS" (or "first none"), "exit MS" (key mode) on stdout.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int wake[2];

static void on_signal(int sig) {
  (void)sig;
  const char c = 1;
  (void)!write(wake[1], &c, 1);
}

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// True when some pixel of the rectangle is not black.
static int lit(Display* d, Window root, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  XImage* img = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  int found = 0;
  for (int row = 0; row < h && !found; ++row) {
    if (img->bits_per_pixel == 32) {
      // The words as they are: a pixel at a time through XGetPixel would keep the
      // probe busy for longer than the program takes to draw.
      const unsigned int* pixel = (const unsigned int*)(img->data + (long)row * img->bytes_per_line);
      for (int col = 0; col < w && !found; ++col) found = (pixel[col] & 0xffffff) != 0;
      continue;
    }
    for (int col = 0; col < w; ++col) {
      if ((XGetPixel(img, col, row) & 0xffffff) != 0) {
        found = 1;
        break;
      }
    }
  }
  XDestroyImage(img);
  return found;
}

int main(int argc, char** argv) {
  if (argc < 3 || (strcmp(argv[1], "key") != 0 && strcmp(argv[1], "term") != 0)) {
    fprintf(stderr, "usage: probe key|term COMMAND [ARGS...]\n");
    return 2;
  }
  const int press_key = strcmp(argv[1], "key") == 0;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "probe: cannot open the display\n");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
    fprintf(stderr, "probe: no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  const int width = DisplayWidth(d, DefaultScreen(d));
  const int height = DisplayHeight(d, DefaultScreen(d));
  // Drawing into any window shows as damage of the root window it covers.
  const Damage damage = XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);
  // A new damage object reports the whole window at once: only what the program
  // draws counts.
  XDamageSubtract(d, damage, None, None);
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }

  if (pipe(wake) != 0) return 1;
  signal(SIGUSR1, on_signal);

  const double t0 = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(d));
    execvp(argv[2], argv + 2);
    perror("probe: exec");
    _exit(127);
  }
  printf("pid %d\n", (int)child);
  fflush(stdout);

  // Damage rectangles say where to look; a full check now and then covers a
  // server that reports less than it draws.
  double first = -1, last_full = t0;
  while (first < 0) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      printf("first none\n");
      return 1;
    }
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 20);
    while (XPending(d) && first < 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == damage_event + XDamageNotify) {
        const XDamageNotifyEvent* n = (const XDamageNotifyEvent*)&e;
        if (lit(d, root, n->area.x, n->area.y, n->area.width, n->area.height)) first = now_ms();
      }
    }
    if (first < 0 && now_ms() - last_full > 200) {
      last_full = now_ms();
      if (lit(d, root, 0, 0, width, height)) first = now_ms();
    }
    if (now_ms() - t0 > 30000) {
      printf("first none\n");
      kill(child, SIGTERM);
      return 1;
    }
  }
  printf("first %.1f\n", first - t0);
  fflush(stdout);

  // Wait for the signal to stop.
  char c;
  while (read(wake[0], &c, 1) < 0 && errno == EINTR) {
  }
  const double t1 = now_ms();
  if (press_key) {
    const KeyCode space = XKeysymToKeycode(d, XStringToKeysym("space"));
    XTestFakeKeyEvent(d, space, True, 0);
    XTestFakeKeyEvent(d, space, False, 0);
    XFlush(d);
  } else {
    kill(child, SIGTERM);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (press_key) printf("exit %.1f\n", now_ms() - t1);
  fflush(stdout);
  return 0;
}

# SPDX-License-Identifier: MIT
# Sourced by the Windows test scripts: a fresh Wine prefix of its own for each run,
# set up so that programs start fast and nothing waits for a person.
#   wine_start [DIR]  makes the prefix (in DIR, else a new temporary folder), starts
#                     a persistent wineserver for it and warms it up
#   wine_display      starts an Xvfb server of its own for the windows and sets
#                     DISPLAY to it (before wine_start; wine_stop ends it)
#   wine_stop         ends that wineserver and removes the prefix
#   wine_run ARGS...  wine with the output's carriage returns removed

wine_tools_present() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 &&
    command -v wine >/dev/null 2>&1 && command -v wineserver >/dev/null 2>&1
}

wine_display() {
  local size=${1:-1024x768} fd_file
  fd_file=$(mktemp)
  # -noreset: the server stays when its last client leaves, ready for the next.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
  WINE_XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  if [ ! -s "$fd_file" ]; then
    rm -f "$fd_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
}

wine_start() {
  WINE_PREFIX_OWNED=
  if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    WINEPREFIX=$(cd "$1" && pwd)
  else
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/orvi-wine.XXXXXX")
    WINE_PREFIX_OWNED=1
  fi
  export WINEPREFIX
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No .NET or browser engine: their installers would be offered on first start.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Without a persistent server every start pays for a new one.
  wineserver -p >/dev/null 2>&1 </dev/null
  wine cmd /c exit >/dev/null 2>&1 </dev/null || return 1
  # Windows not managed by a window manager close at once instead of waiting for
  # one; a crash ends the program instead of showing a dialog.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
  # Wine's own symbol font lacks the glyphs the figures print: the free font that
  # has them goes where Windows keeps its fonts.
  local symbola
  symbola=$(fc-match -f '%{file}' Symbola 2>/dev/null || true)
  if [ -n "$symbola" ] && [ -f "$symbola" ]; then
    cp "$symbola" "$WINEPREFIX/drive_c/windows/Fonts/"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
      /v 'Symbola (TrueType)' /d "$(basename "$symbola")" /f >/dev/null 2>&1
  fi
  return 0
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "${WINE_PREFIX_OWNED:-}" ]; then rm -rf "$WINEPREFIX"; fi
  unset WINEPREFIX
  if [ -n "${WINE_XVFB_PID:-}" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
    unset WINE_XVFB_PID
  fi
}

wine_run() {
  wine "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

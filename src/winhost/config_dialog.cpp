// SPDX-License-Identifier: MIT
#include "winhost/config_dialog.h"

#include <commctrl.h>

#include <string>
#include <string_view>

#include "rules/dialog_layout.h"
#include "rules/titles.h"
#include "settings/settings.h"
#include "win32/wide_text.h"
#include "win32/win32_platform.h"
#include "winhost/config_dialog_ids.h"
#include "winhost/dialog_fit.h"
#include "winhost/dialog_template.h"
#include "winhost/panel_windows.h"
#include "winhost/preview.h"

namespace orvi {

namespace {

namespace ids = dialog_ids;
namespace layout = dialog_layout;

// Runs the settings dialog as a modal window and carries changes both ways between its controls
// and DialogModel. Window messages come in through DialogProc, Handle and BarProc, which call the
// model; the model moves the controls through Bindings. WM_INITDIALOG runs Init, which lays the
// controls out, loads the settings and then starts the preview, a TimedDrawing stepped by the
// dialog's WM_TIMER. OK saves first and stays open if that fails; otherwise OK, Cancel and the
// close box end in Unload, which enables the control panel again.
void SetLevelBar(HWND bar, const LevelScale& scale, int value) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nMin = 0;
  si.nMax = scale.Last();
  // With no page size the thumb can reach nMax itself; a page of 5 would stop it at nMax - 4.
  si.nPage = 0;
  si.nPos = scale.PositionOf(value);
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
}

}  // namespace

// ---- The dialog ---------------------------------------------------------------------

// Each call moves a control to the model's value; the dialog manager's controls
// raise no event when moved from code.
class Win32ConfigDialog::Bindings final : public DialogControls {
 public:
  explicit Bindings(Win32ConfigDialog& dialog) : d_(dialog) {}

  void ShowSpeed(int speed) override {
    SetScrollPos(d_.Item(ids::kSpeedScrl), SB_CTL, kSpeedScale.PositionOf(speed), TRUE);
  }
  void ShowSpeedLabel(std::string_view text) override { Text(ids::kSpeedLbl, text); }
  void ShowCount(int count) override {
    SetScrollPos(d_.Item(ids::kLinesScrl), SB_CTL, kCountScale.PositionOf(count), TRUE);
  }
  void ShowCountLabel(std::string_view text) override { Text(ids::kLinesLbl, text); }
  // CheckRadioButton clears every button in the id range but the chosen one, so the two ids must
  // stay next to each other with no other control between them.
  void ShowNever(bool never) override {
    CheckRadioButton(d_.dialog_, ids::kClrInterval, ids::kClrNever,
                     never ? ids::kClrNever : ids::kClrInterval);
  }
  void EnableCount(bool enabled) override {
    EnableWindow(d_.Item(ids::kLinesLbl), enabled ? TRUE : FALSE);
    EnableWindow(d_.Item(ids::kLinesScrl), enabled ? TRUE : FALSE);
  }
  void ShowConnected(bool connected) override { Check(ids::kConnectOpt, connected); }
  void ShowBlackBackground(bool black) override { Check(ids::kBackOpt, black); }
  void ShowVariety(int position) override {
    SendMessageW(d_.Item(ids::kCompList), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  }
  // Only records the state and asks for a repaint; the colours are picked when the label's
  // painting sends WM_CTLCOLORSTATIC and LabelColours reads the flag.
  void HighlightLabel(DialogBar bar, bool highlighted) override {
    const bool speed = bar == DialogBar::Speed;
    (speed ? d_.speedFocus_ : d_.countFocus_) = highlighted;
    InvalidateRect(d_.Item(speed ? ids::kSpeedLbl : ids::kLinesLbl), nullptr, TRUE);
  }
  void SetPreviewBackColor(Color color) override { d_.preview_.SetBackColor(color); }
  void ClearPreview() override { d_.preview_.Cls(); }

 private:
  void Text(int id, std::string_view text) { SetDlgItemTextW(d_.dialog_, id, Widen(text).c_str()); }
  void Check(int id, bool checked) {
    CheckDlgButton(d_.dialog_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }

  Win32ConfigDialog& d_;
};

// Members are made in the order the header declares them: bindings_ must stay ahead of model_,
// which is built from *bindings_. No window exists yet, so the preview starts at the density given
// for a null window, and LayOut corrects it.
Win32ConfigDialog::Win32ConfigDialog(HINSTANCE instance, EngineServices& services,
                                     PanelWindows& panel, WindowHandle owner)
    : instance_(instance),
      services_(services),
      panel_(panel),
      owner_(owner),
      preview_(DialogPixels(layout::kPreviewPic.width, DotsPerInchOf(nullptr)),
               DialogPixels(layout::kPreviewPic.height, DotsPerInchOf(nullptr)),
               DotsPerInchOf(nullptr)),
      bindings_(std::make_unique<Bindings>(*this)),
      model_(*bindings_, services.state, services.random) {}

// Covers the ways out on which Unload did not run. dialog_ keeps its handle after the window is
// gone, hence the IsWindow test. The font goes after the window whose controls use it, and the
// members go last, since destroying the window still sends messages to this object.
Win32ConfigDialog::~Win32ConfigDialog() {
  EnablePanelAgain();
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  if (font_) DeleteObject(font_);
}

bool Win32ConfigDialog::Run() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  // The class has to be registered before the dialog manager creates a control of it.
  RegisterSurfacePictureClass(instance_, kPreviewPicClass);

  const DialogTemplate t = MakeDialogTemplate();
  // The dialog manager's own loop gives the dialog its keys (Tab, Enter, Esc,
  // the access keys); the preview's steps come to it as timer messages.
  const INT_PTR ended = DialogBoxIndirectParamW(instance_, t.get(), ToHwnd(owner_), DialogProc,
                                                reinterpret_cast<LPARAM>(this));
  // A bad owner window makes the call return 0, not -1; dialog_ is then still null because
  // WM_INITDIALOG never came.
  return ended != -1 && dialog_ != nullptr;
}

INT_PTR CALLBACK Win32ConfigDialog::DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Win32ConfigDialog*>(lp);
    SetWindowLongPtrW(w, DWLP_USER, lp);
    self->dialog_ = w;
    self->Init();
    return TRUE;  // the focus goes to the first control, OK
  }
  // Messages sent before WM_INITDIALOG find no pointer in DWLP_USER yet and are left to the dialog
  // manager.
  auto* self = reinterpret_cast<Win32ConfigDialog*>(GetWindowLongPtrW(w, DWLP_USER));
  return self ? self->Handle(msg, wp, lp) : FALSE;
}

void Win32ConfigDialog::Init() {
  // LayOut sets fonts, places and sizes itself when the density changes; the system's own scaling
  // on top would apply the change twice.
  KeepDialogManagerScalingOff(dialog_);

  HWND picture = Item(ids::kPreviewPic);
  // The window holds a bare pointer to preview_, so it must not outlive this object.
  SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&preview_));
  preview_.AttachWindow(picture);
  // COLORREF and the engine's colours share one layout: red in the low byte.
  preview_.SetForeColor(static_cast<Color>(GetSysColor(COLOR_WINDOWTEXT)));

  // The dialog manager turns a control's single border into a sunken edge; the
  // value labels and the credits keep the plain line.
  for (int id : {ids::kSpeedLbl, ids::kLinesLbl, ids::kCredits}) {
    HWND label = Item(id);
    SetWindowLongPtrW(label, GWL_EXSTYLE,
                      GetWindowLongPtrW(label, GWL_EXSTYLE) & ~LONG_PTR{WS_EX_CLIENTEDGE});
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | WS_BORDER);
    // Windows keeps using the old frame until SWP_FRAMECHANGED makes it work out the client area
    // anew.
    SetWindowPos(label, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // The control id doubles as the subclass id, by which BarProc tells the two bars apart; the
  // object's address comes back to it as data.
  SetWindowSubclass(Item(ids::kSpeedScrl), BarProc, ids::kSpeedScrl,
                    reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(Item(ids::kLinesScrl), BarProc, ids::kLinesScrl,
                    reinterpret_cast<DWORD_PTR>(this));
  // The ranges are set before Load because ShowSpeed and ShowCount set a position only, which has
  // to lie within the range.
  SetLevelBar(Item(ids::kSpeedScrl), kSpeedScale, model_.values().speed);
  SetLevelBar(Item(ids::kLinesScrl), kCountScale, model_.values().clear.count);
  CheckDlgButton(dialog_, ids::kConnectOpt, BST_CHECKED);
  CheckDlgButton(dialog_, ids::kClrInterval, BST_CHECKED);

  // The order matters: Load places the dialog by its outer size, which LayOut settles, and the
  // preview starts once the settings are loaded.
  LayOut(DotsPerInchOf(dialog_));
  Load();
  StartPreview();
}

void Win32ConfigDialog::LayOut(int dotsPerInch) {
  dpi_ = dotsPerInch;

  HFONT font = CreateDialogFont(dpi_);
  const Box fitted = FitDialogControls(dialog_, font, dpi_);
  // The old font is deleted only after FitDialogControls has given the controls the new one;
  // earlier, they would hold a deleted font.
  if (font_) DeleteObject(font_);
  font_ = font;

  // The fitted size is the client area's. AdjustFrame widens the rectangle on all sides, so left
  // and top can turn negative: 300 wide with borders of 8 gives -8 to 308, a window 316 wide.
  RECT outer{0, 0, fitted.width, fitted.height};
  AdjustFrame(outer, static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE)),
              static_cast<DWORD>(GetWindowLongW(dialog_, GWL_EXSTYLE)), dpi_);
  SetWindowPos(dialog_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  HWND picture = Item(ids::kPreviewPic);
  RECT client{};
  GetClientRect(picture, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  if (client.right != preview_.Width() || client.bottom != preview_.Height()) {
    preview_.Resize(client.right, client.bottom);
  }
  // Glyphs at their point size on this monitor.
  preview_.SetDotsPerInch(dpi_);
  InvalidateRect(dialog_, nullptr, TRUE);
}

void Win32ConfigDialog::Load() {
  SetDlgItemTextW(dialog_, ids::kCredits, CreditsText().c_str());
  // Filled with nothing chosen, so that choosing the stored entry always counts
  // as a change, the first entry included.
  HWND list = Item(ids::kCompList);
  for (std::string_view name : kStyleNames) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(name).c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);

  SettingsAccess settings(services_.store);
  // The list is filled by now, as ShowVariety can select only an entry that is there.
  model_.Load(settings);

  // A starting place, which stands when TakePlace gets none from the panel.
  const int home = DialogPixels(layout::kHomeLeft, dpi_);
  SetWindowPos(dialog_, nullptr, home, DialogPixels(layout::kHomeTop, dpi_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TakePlace();
  ShowWindow(dialog_, SW_SHOW);
  SetForegroundWindow(dialog_);
}

void Win32ConfigDialog::TakePlace() {
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  // An inch has 1440 twips, so a pixel is 15 twips at 96 dots per inch and 10 at 144.
  const double twipsPerPixel = 1440.0 / dpi_;
  const PanelOutcome outcome = TakePlaceOverPanel(
      panel_, DialogOnScreenInPixels(frame.right - frame.left, frame.bottom - frame.top,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                     twipsPerPixel));
  panelWindow_ = outcome.panel;
  panelDisabled_ = outcome.panelDisabled;
  if (panelDisabled_) {
    // A crash or an end of the program that passes no handler of the dialog must
    // not leave the panel disabled for good.
    GuardDisabledPanel(ToHwnd(panelWindow_));
  }
  if (outcome.place) {
    const PixelPoint place = PixelsOf(*outcome.place, twipsPerPixel);
    SetWindowPos(dialog_, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Unload, WM_DESTROY and the destructor all call this; the flag makes the later calls do nothing
// and leaves alone a panel this dialog did not disable. The guard is released last, so that it
// still stands until the panel is enabled.
void Win32ConfigDialog::EnablePanelAgain() {
  if (!panelDisabled_) return;
  panel_.Enable(panelWindow_, true);
  panelDisabled_ = false;
  ReleasePanelGuard();
}

void Win32ConfigDialog::StartPreview() {
  if (drawing_ || unloaded_) return;
  // The first figure comes once the dialog has shown and painted itself.
  drawing_ = std::make_unique<TimedDrawing>(preview_, kPreviewDivisor, services_);
  // Without a timer the dialog works on with no preview; the other uses of drawing_ test it for
  // null.
  if (!drawing_->Start(dialog_)) drawing_.reset();
}

bool Win32ConfigDialog::Save() {
  SettingsAccess settings(services_.store);
  const WriteResult saved = model_.Save(settings);
  if (saved.kept) return true;
  // The dialog stays, with the choices, for another OK or for Cancel.
  // In the ANSI code page, as Windows gave its own words.
  const std::string title(kDialogTitle);
  // The message box runs its own message loop, so the preview's timer steps go on behind it.
  MessageBoxA(dialog_, NotSavedMessage(saved).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
  return false;
}

void Win32ConfigDialog::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (drawing_) drawing_->Stop();
  // Enabled before the dialog goes, so that the panel takes the activation back.
  EnablePanelAgain();
  // Cancel passes IDOK too, as Run asks only whether there was a dialog. EndDialog just marks the
  // end; the WM_DESTROY that follows finds the timer stopped and the panel enabled.
  EndDialog(dialog_, IDOK);
}

// ---- Controls -------------------------------------------------------------------------

void Win32ConfigDialog::OnScroll(HWND bar, int code, int thumb) {
  const bool speed = bar == Item(ids::kSpeedScrl);
  if (!speed && bar != Item(ids::kLinesScrl)) return;
  const LevelScale& scale = speed ? kSpeedScale : kCountScale;
  // The page constants count in values and the bar in positions: a page of 10 with a unit of 5
  // would move 2 positions.
  const int page = (speed ? kSpeedPage : kCountPage) / scale.unit;
  // A scroll bar control does not move its own thumb on these codes; it stays put until
  // SetScrollPos is called, as ShowSpeed and ShowCount do.
  int position = GetScrollPos(bar, SB_CTL);
  switch (code) {
    case SB_LINEUP:
      position -= 1;
      break;
    case SB_LINEDOWN:
      position += 1;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = scale.Last();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = thumb;
      break;
    default:
      // SB_ENDSCROLL ends up here, so letting go of the bar reports no further change.
      return;
  }
  // The position is not clamped here: SB_LINEUP at the top passes -1, and SB_LINEDOWN at the
  // bottom passes Last() + 1.
  const int value = scale.ValueAt(position);
  if (speed) {
    model_.SpeedChanged(value);
  } else {
    model_.CountChanged(value);
  }
}

bool Win32ConfigDialog::Checked(int button) const {
  return IsDlgButtonChecked(dialog_, button) == BST_CHECKED;
}

void Win32ConfigDialog::OnCommand(int id, int code) {
  switch (id) {
    case ids::kOKBtn:
      if (Save()) Unload();
      break;
    case ids::kCancelBtn:
      Unload();
      break;
    case ids::kClrNever:
    case ids::kClrInterval:
      // Either button reports the state of kClrNever, so a click on the interval button passes
      // false.
      if (code == BN_CLICKED) model_.NeverChosen(Checked(ids::kClrNever));
      break;
    case ids::kConnectOpt:
      if (code == BN_CLICKED) model_.ConnectedChanged(Checked(id));
      break;
    case ids::kBackOpt:
      if (code == BN_CLICKED) model_.BlackBackgroundChanged(Checked(id));
      break;
    case ids::kCompList:
      if (code == CBN_SELCHANGE) {
        model_.VarietyChosen(
            static_cast<int>(SendMessageW(Item(ids::kCompList), CB_GETCURSEL, 0, 0)));
      }
      break;
    default:
      break;
  }
}

INT_PTR Win32ConfigDialog::LabelColours(HDC dc, HWND label) {
  const bool highlighted = (label == Item(ids::kSpeedLbl) && speedFocus_) ||
                           (label == Item(ids::kLinesLbl) && countFocus_);
  const int back = highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int text = highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  SetTextColor(dc, GetSysColor(text));
  SetBkColor(dc, GetSysColor(back));
  // For this message a dialog procedure returns the brush itself as its result. The brush belongs
  // to the system and must not be deleted; it has the same colour as the text background, so the
  // label shows one even field.
  return reinterpret_cast<INT_PTR>(GetSysColorBrush(back));
}

LRESULT CALLBACK Win32ConfigDialog::BarProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                            DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32ConfigDialog*>(data);
  const bool speed = id == static_cast<UINT_PTR>(ids::kSpeedScrl);
  switch (msg) {
    // Without DLGC_WANTCHARS the dialog manager would keep typed characters for its access keys,
    // and WM_CHAR would not reach the bar.
    case WM_GETDLGCODE:
      // The speed bar takes the digits as they are typed.
      return DefSubclassProc(w, msg, wp, lp) | (speed ? DLGC_WANTCHARS : 0);
    case WM_CHAR:
      if (speed) self->model_.SpeedKey(static_cast<int>(wp));
      break;  // the key goes on to the bar
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      self->model_.BarFocus(speed ? DialogBar::Speed : DialogBar::Count, msg == WM_SETFOCUS);
      break;
    case WM_NCDESTROY:
      // The subclass must come off before the window is gone, and this is the window's last
      // message; it is still passed on below.
      RemoveWindowSubclass(w, BarProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(w, msg, wp, lp);
}

INT_PTR Win32ConfigDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      // OnTimer refuses a timer with another id, which then falls through to the default handling.
      if (drawing_ && drawing_->OnTimer(dialog_, wp)) return TRUE;
      break;
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_VSCROLL:
      // The high word is a thumb position only for the two thumb codes, and OnScroll reads it only
      // there.
      OnScroll(reinterpret_cast<HWND>(lp), LOWORD(wp), static_cast<short>(HIWORD(wp)));
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lp);
      if (control == Item(ids::kSpeedLbl) || control == Item(ids::kLinesLbl)) {
        return LabelColours(reinterpret_cast<HDC>(wp), control);
      }
      break;
    }
    case WM_DPICHANGED: {
      // LayOut sizes the window to its refitted controls, so only the corner of the suggested
      // rectangle is used and its size is ignored.
      LayOut(HIWORD(wp));
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_CLOSE:
      // The close box: as Cancel.
      Unload();
      return TRUE;
    case WM_DESTROY:
      // Also when something else than OK or Cancel ends the dialog.
      if (drawing_) drawing_->Stop();
      EnablePanelAgain();
      unloaded_ = true;
      break;
    default:
      break;
  }
  return FALSE;
}

int RunConfigureDialog(HINSTANCE instance, EngineServices& services, HWND owner) {
  // A handle that names no window is as none; one of a child names its top-level window.
  owner = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
  // Declared before the dialog so that it is destroyed after it: the dialog's destructor may still
  // enable the panel through it.
  Win32PanelWindows panel(owner);
  Win32ConfigDialog dialog(instance, services, panel, FromHwnd(owner));
  // Cancel and OK both give 0; 1 means that no dialog came up.
  return dialog.Run() ? 0 : 1;
}

}  // namespace orvi

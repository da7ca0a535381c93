// SPDX-License-Identifier: MIT
#include "host/config_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <cmath>
#include <memory>

#include "figures/figure_table.h"
#include "host/program.h"
#include "host/step_timer.h"
#include "host/surface_view.h"
#include "posix/settings_file.h"
#include "rules/dialog_layout.h"
#include "rules/dialog_values.h"
#include "rules/layout_fit.h"
#include "rules/titles.h"
#include "session/single_instance.h"
#include "settings/settings.h"
#include "toolkit/qt_platform.h"

namespace orvi {

namespace {

using dialog_layout::kClientHeight;
using dialog_layout::kClientWidth;
using dialog_layout::kHomeLeft;
using dialog_layout::kHomeTop;

// Builds the settings dialog and ties its controls to the model, which decides what each change
// means. The constructor makes the controls, grows them to the real fonts and then connects their
// signals; Load later fills in the stored settings, places the window and shows it. A change by
// the user goes from the control to the model, and the model moves controls back through Bindings.
// The first show or activation queues the start of the preview. OK, Cancel, Esc and the close box
// all lead to Unload, which takes effect once and ends with the handler given to OnUnload.
QRect Twips(const TwipRect& r) {
  return {PixelsFromTwips(r.left), PixelsFromTwips(r.top), PixelsFromTwips(r.width),
          PixelsFromTwips(r.height)};
}

Color ColorOf(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

QLabel* BoxedLabel(QWidget* parent, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setLineWidth(1);
  label->setAlignment(alignment);
  label->setAutoFillBackground(true);
  // The colours of a text field, like the values shown beside the bars.
  label->setBackgroundRole(QPalette::Base);
  label->setForegroundRole(QPalette::Text);
  return label;
}

Box BoxOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect RectOf(const Box& b) { return {b.left, b.top, b.width, b.height}; }

// A boxed value label wide enough for its widest value.
QSize ValueLabelNeeds(const QLabel* label, const QString& widest) {
  // The frame is 1 pixel wide on the labels from BoxedLabel, so 2 * 1 + 2 adds 4 pixels to the
  // text both across and down.
  const QFontMetrics m(label->font());
  const int frame = 2 * label->frameWidth() + 2;
  return {m.horizontalAdvance(widest) + frame, m.height() + frame};
}

QSize BarNeeds(QWidget* bar) {
  const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
  // The least height is two extents: a bar 16 pixels wide asks for 16 by 32.
  return {extent, 2 * extent};
}

// Moves and grows the widgets, each from its place as drawn to what it needs, so
// that none overlaps another; returns what holds them, no smaller than atLeast.
QSize Separate(const std::vector<std::pair<QWidget*, QSize>>& needs, QSize atLeast, int top) {
  constexpr int kGap = 1;
  std::vector<Box> boxes;
  std::vector<Needs> sizes;
  for (const auto& [w, size] : needs) {
    // boxes and sizes run parallel to needs, index by index; FitGroup moves the boxes in place and
    // the last loop hands each one back to its widget, so the order must stay the same in all
    // three.
    boxes.push_back(BoxOf(w->geometry()));
    sizes.push_back({size.width(), size.height()});
  }
  const Box all = FitGroup(boxes, sizes, top, kGap, PixelsFromTwips(kFitMarginTwips),
                           {0, 0, atLeast.width(), atLeast.height()});
  for (std::size_t i = 0; i < needs.size(); ++i) needs[i].first->setGeometry(RectOf(boxes[i]));
  return {all.width, all.height};
}

QString TextOf(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Each call moves a control to the model's value; a control that raises its event
// on the change hands the same value back, which the model takes as none.
class QtConfigDialog::Bindings final : public DialogControls {
 public:
  // The controls do not exist yet at this point: c_ is still all null pointers. Holding a
  // reference to it, not a copy, lets these methods see the widgets that Build stores there
  // afterwards.
  explicit Bindings(QtConfigDialog& dialog) : c_(dialog.c_) {}

  void ShowSpeed(int speed) override { c_.SpeedScrl->SetValue(speed); }
  void ShowSpeedLabel(std::string_view text) override { c_.SpeedLbl->setText(TextOf(text)); }
  void ShowCount(int count) override { c_.LinesScrl->SetValue(count); }
  void ShowCountLabel(std::string_view text) override { c_.LinesLbl->setText(TextOf(text)); }
  // Only the button to be turned on is touched. The two share Frame1 as parent, so Qt turns the
  // other one off by itself.
  void ShowNever(bool never) override { (never ? c_.ClrNever : c_.ClrInterval)->setChecked(true); }
  void EnableCount(bool enabled) override {
    c_.LinesLbl->setEnabled(enabled);
    c_.LinesScrl->setEnabled(enabled);
  }
  void ShowConnected(bool connected) override { c_.ConnectOpt->setChecked(connected); }
  void ShowBlackBackground(bool black) override { c_.BackOpt->setChecked(black); }
  void ShowVariety(int position) override { c_.CompList->setCurrentIndex(position); }
  void HighlightLabel(DialogBar bar, bool highlighted) override {
    QLabel* label = bar == DialogBar::Speed ? c_.SpeedLbl : c_.LinesLbl;
    // Palette roles are switched, not fixed colours, so the label follows the desktop's theme in
    // both states.
    label->setBackgroundRole(highlighted ? QPalette::Highlight : QPalette::Base);
    label->setForegroundRole(highlighted ? QPalette::HighlightedText : QPalette::Text);
  }
  void SetPreviewBackColor(Color color) override { c_.PreviewPic->surface().SetBackColor(color); }
  void ClearPreview() override { c_.PreviewPic->surface().Cls(); }

 private:
  Controls& c_;
};

// Bindings is made from c_, and the model from the bindings, so the members must stay declared in
// that order. Build runs before Connect so that the starting values it sets on the controls do not
// reach the model as changes.
QtConfigDialog::QtConfigDialog(const EngineServices& services, PanelWindows& panel)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      panel_(panel),
      bindings_(std::make_unique<Bindings>(*this)),
      model_(*bindings_, services_.state, services_.random) {
  Build();
  Connect();
}

QtConfigDialog::~QtConfigDialog() {
  // Whatever way the dialog goes, the drawing must not outlive the preview.
  if (c_.PreviewPic) c_.PreviewPic->Unregister();
  // Unload clears the flag, so this enables the panel only when the dialog is destroyed without
  // having been unloaded.
  if (panelDisabled_) panel_.Enable(panelWindow_, true);
}

void QtConfigDialog::Build() {
  setWindowTitle(QString::fromUtf8(kDialogTitle.data(), kDialogTitle.size()));
  // FitToFonts later reads this size as the least the client area may have; it must be set before
  // the controls are fitted.
  setFixedSize(PixelsFromTwips(kClientWidth), PixelsFromTwips(kClientHeight));
  // Small and narrow, like the dialog fonts the layout was drawn for.
  QFont f = font();
  f.setPixelSize(11);
  f.setStretch(QFont::SemiCondensed);
  // Set before the children are made, since they inherit it and FitToFonts measures with their
  // fonts.
  setFont(f);

  c_.PreviewPic = new SurfaceView(this);
  c_.PreviewPic->setGeometry(Twips(dialog_layout::kPreviewPic));
  c_.PreviewPic->surface().SetForeColor(ColorOf(palette().color(QPalette::Text)));

  c_.OKBtn = new QPushButton(tr("OK"), this);
  c_.OKBtn->setGeometry(Twips(dialog_layout::kOKBtn));
  c_.OKBtn->setDefault(true);
  c_.CancelBtn = new QPushButton(tr("Cancel"), this);
  c_.CancelBtn->setGeometry(Twips(dialog_layout::kCancelBtn));

  c_.Label1 = new QLabel(tr("&Draw Speed:"), this);
  c_.Label1->setGeometry(Twips(dialog_layout::kLabel1));
  c_.SpeedLbl = BoxedLabel(this, Qt::AlignCenter);
  c_.SpeedLbl->setGeometry(Twips(dialog_layout::kSpeedLbl));
  c_.SpeedLbl->setText(QString::number(kInitialSpeed));
  c_.SpeedScrl = new LevelBar(kSpeedBar, this);
  c_.SpeedScrl->setGeometry(Twips(dialog_layout::kSpeedScrl));
  c_.SpeedScrl->SetValue(kInitialSpeed);
  // The buddy makes the label's mnemonic work: Alt+D puts the focus on the bar, as a label cannot
  // take it itself.
  c_.Label1->setBuddy(c_.SpeedScrl);

  c_.Label2 = new QLabel(tr("&Variety:"), this);
  c_.Label2->setGeometry(Twips(dialog_layout::kLabel2));
  c_.CompList = new QComboBox(this);
  c_.CompList->setEditable(false);
  c_.CompList->setGeometry(Twips(dialog_layout::kCompList));
  c_.Label2->setBuddy(c_.CompList);

  c_.BackOpt = new QCheckBox(tr("&Black Background"), this);
  c_.BackOpt->setGeometry(Twips(dialog_layout::kBackOpt));
  c_.ConnectOpt = new QCheckBox(tr("&Connected Lines"), this);
  c_.ConnectOpt->setGeometry(Twips(dialog_layout::kConnectOpt));
  c_.ConnectOpt->setChecked(true);

  // The controls made with Frame1 as parent have their places relative to the frame, not to the
  // dialog.
  c_.Frame1 = new QGroupBox(tr("Clear Screen"), this);
  c_.Frame1->setGeometry(Twips(dialog_layout::kFrame1));
  c_.ClrInterval = new QRadioButton(tr("&After"), c_.Frame1);
  c_.ClrInterval->setGeometry(Twips(dialog_layout::kClrInterval));
  c_.ClrInterval->setChecked(true);
  c_.LinesLbl = BoxedLabel(c_.Frame1, Qt::AlignRight | Qt::AlignVCenter);
  c_.LinesLbl->setGeometry(Twips(dialog_layout::kLinesLbl));
  c_.LinesScrl = new LevelBar(kCountBar, c_.Frame1);
  c_.LinesScrl->setGeometry(Twips(dialog_layout::kLinesScrl));
  c_.LinesScrl->SetValue(kInitialCount);
  c_.Label3 = new QLabel(tr("Lines"), c_.Frame1);
  c_.Label3->setGeometry(Twips(dialog_layout::kLabel3));
  c_.ClrNever = new QRadioButton(tr("&Never"), c_.Frame1);
  c_.ClrNever->setGeometry(Twips(dialog_layout::kClrNever));

  c_.Credits = new QLabel(this);
  c_.Credits->setGeometry(Twips(dialog_layout::kCredits));
  c_.Credits->setFrameStyle(QFrame::Box | QFrame::Plain);
  c_.Credits->setLineWidth(1);
  c_.Credits->setWordWrap(true);
  c_.Credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  c_.Credits->setMargin(2);

  // Runs only now because it needs every control in place, with its drawn geometry and font.
  FitToFonts();

  // Each call starts from the widget the one before it ended with; a pair out of sequence would
  // break the chain.
  setTabOrder(c_.OKBtn, c_.CancelBtn);
  setTabOrder(c_.CancelBtn, c_.SpeedScrl);
  setTabOrder(c_.SpeedScrl, c_.CompList);
  setTabOrder(c_.CompList, c_.BackOpt);
  setTabOrder(c_.BackOpt, c_.ConnectOpt);
  setTabOrder(c_.ConnectOpt, c_.ClrInterval);
  setTabOrder(c_.ClrInterval, c_.LinesScrl);
  setTabOrder(c_.LinesScrl, c_.ClrNever);

  // The filter lets the dialog see the focus changes and key presses of both bars before the bars
  // handle them.
  c_.SpeedScrl->installEventFilter(this);
  c_.LinesScrl->installEventFilter(this);
}

void QtConfigDialog::FitToFonts() {
  // The layout was drawn for a small dialog font; real fonts are wider and taller.
  // Each control grows to what it needs, and those in the way move right or down.
  QComboBox widestList;
  // A widget without a parent does not inherit the dialog's font, so it is copied. The real list
  // is still empty here, as Load fills it, and would give too small a size hint.
  widestList.setFont(c_.CompList->font());
  for (const std::string_view name : kStyleNames) {
    widestList.addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
  // Measured on a scratch label as well, because the real one gets its text only in Load. Font,
  // frame, margin and wrapping must match the real label, or the height would be wrong.
  QLabel credits;
  credits.setFont(c_.Credits->font());
  credits.setFrameStyle(c_.Credits->frameStyle());
  credits.setMargin(c_.Credits->margin());
  credits.setWordWrap(true);
  credits.setText(QString::fromUtf8(kCreditsText.data(), static_cast<int>(kCreditsText.size())));
  // The width stays as drawn and the wrapped text decides the height.
  const int creditsHeight = credits.heightForWidth(c_.Credits->width());

  const QString widestCount = QString::fromStdString(WidestCountLabel());
  const QString widestSpeed = QString::fromStdString(WidestSpeedLabel());
  // The frame's own contents are fitted first, since their extent gives the size the frame takes
  // in the second pass. Starting at the top of the contents area keeps them clear of the frame's
  // title.
  const QSize frameSize = Separate({{c_.ClrInterval, c_.ClrInterval->sizeHint()},
                                    {c_.LinesLbl, ValueLabelNeeds(c_.LinesLbl, widestCount)},
                                    {c_.LinesScrl, BarNeeds(c_.LinesScrl)},
                                    {c_.Label3, c_.Label3->sizeHint()},
                                    {c_.ClrNever, c_.ClrNever->sizeHint()}},
                                   c_.Frame1->size(), c_.Frame1->contentsRect().top());
  // Must come before the second pass, which reads the frame's geometry to move its neighbours out
  // of the way.
  c_.Frame1->resize(frameSize);

  // An empty QSize is -1 by -1, so the preview and the already fitted frame ask for no growth. The
  // credits ask only for height.
  const QSize client = Separate({{c_.PreviewPic, QSize()},
                                 {c_.OKBtn, c_.OKBtn->sizeHint()},
                                 {c_.CancelBtn, c_.CancelBtn->sizeHint()},
                                 {c_.Label2, c_.Label2->sizeHint()},
                                 {c_.CompList, widestList.sizeHint()},
                                 {c_.Label1, c_.Label1->sizeHint()},
                                 {c_.SpeedLbl, ValueLabelNeeds(c_.SpeedLbl, widestSpeed)},
                                 {c_.SpeedScrl, BarNeeds(c_.SpeedScrl)},
                                 {c_.BackOpt, c_.BackOpt->sizeHint()},
                                 {c_.ConnectOpt, c_.ConnectOpt->sizeHint()},
                                 {c_.Frame1, QSize()},
                                 {c_.Credits, QSize(0, creditsHeight)}},
                                size(), 0);
  setFixedSize(client);
}

void QtConfigDialog::Connect() {
  // A failed save leaves the dialog open with its choices; only a kept one unloads it.
  connect(c_.OKBtn, &QPushButton::clicked, this, [this] {
    if (Save()) Unload();
  });
  connect(c_.CancelBtn, &QPushButton::clicked, this, [this] { Unload(); });

  c_.SpeedScrl->OnChange([this](int speed) { model_.SpeedChanged(speed); });
  c_.LinesScrl->OnChange([this](int count) { model_.CountChanged(count); });
  // Each option button reports its selection; the one turned off says nothing new.
  connect(c_.ClrNever, &QRadioButton::toggled, this, [this](bool on) {
    if (on) model_.NeverChosen(true);
  });
  connect(c_.ClrInterval, &QRadioButton::toggled, this, [this](bool on) {
    if (on) model_.NeverChosen(false);
  });
  connect(c_.ConnectOpt, &QCheckBox::toggled, this,
          [this](bool on) { model_.ConnectedChanged(on); });
  connect(c_.BackOpt, &QCheckBox::toggled, this,
          [this](bool on) { model_.BlackBackgroundChanged(on); });
  connect(c_.CompList, &QComboBox::currentIndexChanged, this,
          [this](int pos) { model_.VarietyChosen(pos); });
}

void QtConfigDialog::Load() {
  c_.Credits->setText(QString::fromUtf8(kCreditsText.data(), kCreditsText.size()));
  {
    // Filled with nothing chosen, so that choosing the stored entry below always
    // counts as a change, the first entry included.
    const QSignalBlocker quiet(c_.CompList);
    for (std::string_view name : kStyleNames) {
      c_.CompList->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    c_.CompList->setCurrentIndex(-1);
  }

  SettingsAccess settings(services_.store);
  // The list has to be filled by now: choosing an index in an empty combo box selects nothing. The
  // signals are already connected, so controls moved here report back to the model.
  model_.Load(settings);

  // The home place stands unless the panel yields another one below.
  move(PixelsFromTwips(kHomeLeft), PixelsFromTwips(kHomeTop));
  const QSize screen = (this->screen() ? this->screen()->geometry().size() : QSize());
  const PanelOutcome panel = TakePlaceOverPanel(
      panel_, DialogOnScreenInPixels(frameGeometry().width(), frameGeometry().height(),
                                     screen.width(), screen.height()));
  // Kept so that Unload or the destructor can enable the same panel window again.
  panelWindow_ = panel.panel;
  panelDisabled_ = panel.panelDisabled;
  if (panel.place) {
    const PixelPoint place = PixelsOf(*panel.place);
    move(place.left, place.top);
  }
  show();
  activateWindow();
}

bool QtConfigDialog::Save() {
  // The choices are already in the module state by now; this writes them to the store.
  SettingsAccess settings(services_.store);
  const WriteResult saved = model_.Save(settings);
  if (saved.kept) return true;
  // Window-modal and not waited for: the preview goes on behind it, and the dialog
  // stays with the choices for another OK or for Cancel.
  auto* box =
      new QMessageBox(QMessageBox::Warning, windowTitle(),
                      QString::fromStdString(NotSavedMessage(saved)), QMessageBox::Ok, this);
  box->setObjectName("notSaved");
  // open() returns at once, so nobody waits here to delete the box; it frees itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  return false;
}

void QtConfigDialog::Unload() {
  // Several ways out can meet here, and the second finds nothing left to do. The flag is set
  // before anything else, so a preview start still in the queue and a late BringToFront both see
  // it.
  if (unloaded_) return;
  unloaded_ = true;
  if (panelDisabled_) {
    panel_.Enable(panelWindow_, true);
    panelDisabled_ = false;
  }
  c_.PreviewPic->Unregister();
  hide();
  // Called last, when the dialog is hidden and the preview is unregistered, because the handler
  // may end the event loop. Without a handler the check is needed, as calling an empty
  // std::function throws.
  if (onUnload_) onUnload_();
}

// QDialog's close handling calls this too and lets the close go through only if the dialog is then
// hidden, which Unload sees to.
void QtConfigDialog::reject() { Unload(); }

void QtConfigDialog::BringToFront() {
  // Showing it again after Unload would bring back a dialog whose preview has ended.
  if (unloaded_) return;
  show();
  // Only the minimized bit is cleared, so any other window state survives; raising alone would not
  // restore a minimized window.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

bool QtConfigDialog::event(QEvent* e) {
  // The engine starts as the dialog first becomes active. On X11 it goes once the
  // show has been handled, whether or not a window manager ever activates it:
  // started from within the activation there, the dialog's repaints stalled.
  const bool activation = e->type() == QEvent::WindowActivate || e->type() == QEvent::Show;
  // Show and activation can both arrive, and activation again and again; the flag lets only the
  // first one start the engine.
  if (activation && !engineStarted_ && !unloaded_) {
    engineStarted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RunPreview(); }, Qt::QueuedConnection);
  }
  return QDialog::event(e);
}

void QtConfigDialog::RunPreview() {
  // The call was queued, so the dialog may have been unloaded between the event and this point.
  if (unloaded_) return;
  preview_ = std::make_unique<StepTimer>(*c_.PreviewPic, kPreviewDivisor, services_);
  preview_->Start();
}

bool QtConfigDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched != c_.SpeedScrl && watched != c_.LinesScrl) return QDialog::eventFilter(watched, e);
  const DialogBar bar = watched == c_.SpeedScrl ? DialogBar::Speed : DialogBar::Count;
  switch (e->type()) {
    case QEvent::FocusIn:
      model_.BarFocus(bar, true);
      break;
    case QEvent::FocusOut:
      model_.BarFocus(bar, false);
      break;
    case QEvent::KeyPress:
      if (bar == DialogBar::Speed) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        const bool chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Keys such as the arrows carry no text and are left to the bar, and so are Ctrl and Alt
        // chords, among them the mnemonics. Typing 5 passes on its character code, 53.
        if (!chord && text.size() == 1) model_.SpeedKey(text[0].unicode());
      }
      break;
    default:
      break;
  }
  return false;  // the bars still see every event
}

}  // namespace orvi
